/*
 * Turns raw bytes of a message text into the units the badge reads, and tells how many header
 * entry bytes and bitmap cells each unit kind takes. codeUnit reads the letter after a code mark,
 * and doubleByteUnit maps a two-byte pair to a glyph number in the file of the language.
 */
#include "encoder/text_units.h"

namespace varnel {

int pictureNumberOfCode(std::uint8_t letter) {
    constexpr std::string_view kLetters = "+H><SxOoPQMn";
    // The letter's position in the list is the picture number: 'H' gives 1, 'n' gives 11.
    std::size_t at = kLetters.find(static_cast<char>(letter));
    return letter != 0 && at != std::string_view::npos ? static_cast<int>(at) : -1;
}

// Kinds not listed, such as toggles and font switches, take no header bytes.
int TextUnit::entryBytes() const {
    switch (kind) {
        case Kind::kAscii:
        case Kind::kDropped:
            return 1;
        case Kind::kDoubleByte:
        case Kind::kHalfWidth:
        case Kind::kPicture:
        case Kind::kFlash:
            return 2;
        default:
            return 0;
    }
}

int TextUnit::cells() const {
    switch (kind) {
        case Kind::kDoubleByte:
        case Kind::kHalfWidth:
        case Kind::kDropped:
            return 1;
        case Kind::kPicture:
            return 2;
        default:
            return 0;
    }
}

namespace detail {

bool isJapaneseLeadByte(std::uint8_t b) {
    // Three ranges of lead bytes; any other byte is not a lead.
    return (b >= 0x81 && b <= 0x84) || (b >= 0x87 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA);
}

TextUnit codeUnit(std::uint8_t letter) {
    TextUnit unit;
    // Picture letters are tested first, so a letter in that list is never read as a switch.
    int picture = pictureNumberOfCode(letter);
    if (picture >= 0) {
        unit.kind = TextUnit::Kind::kPicture;
        unit.number = picture;
    } else if (letter >= '1' && letter <= '3') {
        unit.kind = TextUnit::Kind::kFontSet;
        // '1' to '3' select font sets 1 to 3.
        unit.number = letter - '0';
    } else if (letter == 'B') {
        unit.kind = TextUnit::Kind::kBold;
    } else if (letter == 'R') {
        unit.kind = TextUnit::Kind::kRotate;
    } else if (letter == 'f') {
        unit.kind = TextUnit::Kind::kFlash;
    } else {
        // "~0", "~4".."~9", and a "~" before any other byte or at the end: nothing at all.
        unit.kind = TextUnit::Kind::kNothing;
    }
    return unit;
}

TextUnit doubleByteUnit(Language language, std::uint8_t lead, std::uint8_t trail) {
    TextUnit unit;
    unit.kind = TextUnit::Kind::kDoubleByte;
    // Japanese and the default Simplified Chinese draw every pair in the grid; Korean and
    // Traditional Chinese draw only leads from 0xA1 on.
    bool drawn = true;
    switch (language) {
        case Language::Japanese:
            unit.entry = GlyphFontSet::kJapanese;
            break;
        case Language::Korean:
            unit.entry = GlyphFontSet::kKorean;
            drawn = lead >= 0xA1;
            break;
        case Language::TraditionalChinese:
            unit.entry = GlyphFontSet::kTraditionalChinese;
            drawn = lead >= 0xA1;
            break;
        default:
            unit.entry = GlyphFontSet::kSimplifiedChinese;
            break;
    }
    // A pair outside the glyph grid of the file (a lead byte below 0x81 or a second byte below
    // 0x40) keeps its place in the message but its cell stays blank.
    if (lead < 0x81 || trail < 0x40) {
        drawn = false;
    }
    if (drawn) {
        // Rows of 192 glyphs per lead byte: lead 0x82 with second byte 0x50 gives 192 + 16 = 208.
        unit.glyph = (lead - 0x81) * 192 + (trail - 0x40);
    }
    return unit;
}

}  // namespace detail

}  // namespace varnel
