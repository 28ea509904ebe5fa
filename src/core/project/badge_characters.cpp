/*
 * Splits message text into units the way the badge reads it. A tilde starts a two-byte code, bytes
 * below 0x80 are ASCII, and higher bytes become half-width cells or double-byte pairs, depending
 * on the language. badgeUnitAt reads the single unit at an offset. badgeShowsAsTyped combines it
 * with the code page codec to decide whether one typed character appears as itself.
 * firstCharacterNotShown walks the codec's character boundaries and returns the first character
 * that fails that test.
 */
#include "project/badge_characters.h"

#include <vector>

#include "codec/code_page_codec.h"

namespace varnel {

namespace {

using Kind = BadgeUnit::Kind;

// The first bytes of the pairs the badge reads as Japanese double-byte characters.
bool isJapaneseLeadByte(std::uint8_t b) {
    // High bytes outside these ranges, such as 0xA0 to 0xDF, are read as single-byte half-width
    // cells under Japanese.
    return (b >= 0x81 && b <= 0x84) || (b >= 0x87 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA) ||
           (b >= 0xED && b <= 0xEE) || (b >= 0xF0 && b <= 0xFC);
}

bool isJapaneseUserDefinedLead(std::uint8_t b) {
    // Pairs that start with these leads keep their place in the message but are not drawn.
    return b >= 0xF0 && b <= 0xF9;
}

// The bytes 0x80-0xFF that code pages 1252 and 1251 leave undefined.
bool isUndefinedSingleByte(std::uint8_t b, Language language) {
    if (language == Language::Russian) {
        return b == 0x98;
    }
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// A recognised code letter consumes the tilde and the letter. Picture letters are checked first,
// so a letter on both lists would become a picture.
BadgeUnit codeUnit(std::uint8_t letter) {
    BadgeUnit unit;
    unit.length = 2;
    const int picture = pictureNumberOfCode(letter);
    if (picture >= 0) {
        unit.kind = Kind::kPicture;
        unit.number = static_cast<std::uint8_t>(picture);
    } else if (letter >= '1' && letter <= '3') {
        unit.kind = Kind::kFontSet;
        // '1' to '3' select font sets 1 to 3.
        unit.number = static_cast<std::uint8_t>(letter - '0');
    } else if (letter == 'B') {
        unit.kind = Kind::kBold;
    } else if (letter == 'R') {
        unit.kind = Kind::kRotate;
    } else if (letter == 'f') {
        unit.kind = Kind::kFlash;
    } else if (letter == '0' || (letter >= '4' && letter <= '9')) {
        // '0' and '4' to '9' consume both bytes but have no effect.
        unit.kind = Kind::kNothing;
    } else {
        // No code: the tilde itself, and the next byte is read as usual.
        unit.kind = Kind::kAscii;
        unit.byte = '~';
        unit.length = 1;
    }
    return unit;
}

BadgeUnit halfWidthUnit(GlyphFile file, int glyph) {
    BadgeUnit unit;
    unit.kind = Kind::kHalfWidth;
    unit.file = file;
    unit.glyph = glyph;
    return unit;
}

// A pair outside the glyph grid of its file (a second byte below 0x40, or none at the end of
// the text) keeps its place in the message, but its cell stays blank.
BadgeUnit doubleByteUnit(GlyphFile file, std::string_view text, std::size_t at, bool drawn) {
    BadgeUnit unit;
    unit.kind = Kind::kDoubleByte;
    unit.file = file;
    const auto lead = static_cast<std::uint8_t>(text[at]);
    // A lead byte with no byte after it keeps the unit's default length and glyph.
    if (at + 1 < text.size()) {
        unit.length = 2;
        const auto trail = static_cast<std::uint8_t>(text[at + 1]);
        if (drawn && trail >= 0x40) {
            // There are 192 glyphs per lead byte from 0x81 and trail offsets from 0x40: the pair
            // 0x82 0x60 gives 192 + 32 = 224.
            unit.glyph = (lead - 0x81) * 192 + (trail - 0x40);
        }
    }
    return unit;
}

}  // namespace

int pictureNumberOfCode(std::uint8_t letter) {
    constexpr std::string_view kLetters = "+H><SxOoPQMn";
    const std::size_t at = kLetters.find(static_cast<char>(letter));
    // Returns the letter's index in the list: '+' gives 0 and 'n' gives 11.
    return letter != 0 && at != std::string_view::npos ? static_cast<int>(at) : -1;
}

BadgeUnit badgeUnitAt(std::string_view text, std::size_t at, Language language) {
    const auto b = static_cast<std::uint8_t>(text[at]);
    if (b == '~') {
        return codeUnit(at + 1 < text.size() ? static_cast<std::uint8_t>(text[at + 1]) : 0);
    }
    if (b < 0x80) {
        BadgeUnit unit;
        unit.kind = Kind::kAscii;
        unit.byte = b;
        return unit;
    }
    // Japanese, English and Russian decide every high byte here; the Chinese and Korean languages
    // continue below.
    switch (language) {
        case Language::Japanese:
            if (isJapaneseLeadByte(b)) {
                return doubleByteUnit(GlyphFile::kJapanese, text, at,
                                      !isJapaneseUserDefinedLead(b));
            }
            return halfWidthUnit(GlyphFile::kJapaneseSingleByte, b - 0x80);
        case Language::English:
        case Language::Russian:
            return halfWidthUnit(language == Language::English ? GlyphFile::kWesternSingleByte
                                                               : GlyphFile::kCyrillicSingleByte,
                                 isUndefinedSingleByte(b, language) ? -1 : b - 0x80);
        case Language::Chinese:
        case Language::Korean:
        case Language::TraditionalChinese:
            break;
    }
    // 0x80 and 0xFF never start a pair. Under Chinese, 0x80 takes glyph 0 of the western file; in
    // the other cases the cell is blank.
    if (b == 0x80 || b == 0xFF) {
        // Never the first byte of a pair: a cell of its own, the euro sign under Chinese.
        const bool euro = b == 0x80 && language == Language::Chinese;
        return halfWidthUnit(GlyphFile::kWesternSingleByte, euro ? 0 : -1);
    }
    switch (language) {
        case Language::Korean:
            return doubleByteUnit(GlyphFile::kKorean, text, at, true);
        case Language::TraditionalChinese:
            // Traditional Chinese draws only pairs whose lead is 0xA1 or higher.
            return doubleByteUnit(GlyphFile::kTraditionalChinese, text, at, b >= 0xA1);
        default:
            return doubleByteUnit(GlyphFile::kSimplifiedChinese, text, at, true);
    }
}

bool badgeShowsAsTyped(std::string_view characterBytes, Language language) {
    // A typed character is one or two bytes, so anything else fails at once.
    if (characterBytes.empty() || characterBytes.size() > 2) {
        return false;
    }
    const BadgeUnit unit = badgeUnitAt(characterBytes, 0, language);
    // The unit must use exactly the given bytes: "~a" yields a one-byte tilde unit and so fails.
    if (unit.length != characterBytes.size()) {
        return false;
    }
    switch (unit.kind) {
        case Kind::kAscii:
            // Only a NUL fails among ASCII bytes; code units and other kinds fall to the default
            // case.
            return unit.byte != 0;
        case Kind::kDoubleByte:
        case Kind::kHalfWidth:
            break;
        default:
            return false;
    }
    // A negative glyph marks a blank cell: undefined single bytes, user-defined Japanese leads, or
    // pairs outside the grid.
    if (unit.glyph < 0) {
        return false;
    }
    // The cells of user-defined characters and controls are blank in every glyph file.
    const std::u16string shown =
        CodePageCodec::forLanguage(language).decodeLossless(characterBytes);
    if (shown.size() != 1) {
        return false;
    }
    const char16_t c = shown[0];
    const bool control = c < 0xA0;
    const bool userDefined = c >= 0xE000 && c <= 0xF8FF;
    const bool escaped = c >= 0xDC00 && c <= 0xDFFF;
    return !control && !userDefined && !escaped;
}

std::optional<std::size_t> firstCharacterNotShown(std::string_view text, Language language) {
    // The entries of starts are used as boundaries: character i runs from starts[i] to starts[i +
    // 1], and the returned value is its byte offset. Text with fewer than two entries returns
    // nullopt.
    const std::vector<std::size_t> starts =
        CodePageCodec::forLanguage(language).characterStarts(text);
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        if (!badgeShowsAsTyped(text.substr(starts[i], starts[i + 1] - starts[i]), language)) {
            return starts[i];
        }
    }
    return std::nullopt;
}

}  // namespace varnel
