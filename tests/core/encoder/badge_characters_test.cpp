// The one rule of how the badge reads a message text: which bytes form which unit, and which
// characters a person may type because the badge shows them as typed.

#include "project/badge_characters.h"
#include "project/badge_runs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "codec/code_page_codec.h"
#include "language/language_id.h"

namespace varnel {
namespace {

using Kind = BadgeUnit::Kind;

// Every character of a code page as its bytes and its code point: single bytes, then pairs.
struct CodePageCharacter {
    std::string bytes;
    char32_t c;
};

std::vector<CodePageCharacter> everyCharacter(const CodePageCodec& codec) {
    std::vector<CodePageCharacter> characters;
    auto keep = [&](const std::string& bytes) {
        const std::u16string text = codec.decodeLossless(bytes);
        const bool escaped = !text.empty() && text[0] >= 0xDC80 && text[0] <= 0xDCFF;
        if (!escaped && codec.characterStarts(bytes).size() == 2 && text.size() == 1) {
            characters.push_back({bytes, text[0]});
        }
    };
    for (int b = 1; b < 256; ++b) {
        keep(std::string(1, static_cast<char>(b)));
    }
    for (int lead = 0x81; lead < 256; ++lead) {
        for (int trail = 0x30; trail < 256; ++trail) {
            keep(std::string{static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    return characters;
}

bool isUserDefined(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}
bool isC1Control(char32_t c) {
    return c >= 0x80 && c < 0xA0;
}

std::string hex(const std::string& bytes) {
    std::string out;
    char two[4];
    for (char b : bytes) {
        std::snprintf(two, sizeof two, "%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(b)));
        out += two;
    }
    return out;
}

// Every character of every edition's code page that stands for something (neither a control
// nor a user-defined character) goes on the badge as typed: as one unit over exactly its bytes
// that draws a glyph, or as an ASCII byte.  Nothing else is typable.
TEST(BadgeCharacters, EveryGraphicCharacterOfEveryEditionIsShown) {
    for (Language language : kAllLanguages) {
        const CodePageCodec& codec = CodePageCodec::forLanguage(language);
        int shown = 0;
        for (const CodePageCharacter& ch : everyCharacter(codec)) {
            const bool graphic = !isUserDefined(ch.c) && !isC1Control(ch.c);
            const bool typable = badgeShowsAsTyped(ch.bytes, language);
            ASSERT_EQ(typable, graphic) << languageInfo(language).suffix << " " << hex(ch.bytes)
                                        << " U+" << std::hex << static_cast<unsigned>(ch.c);
            const BadgeUnit unit = badgeUnitAt(ch.bytes, 0, language);
            if (typable) {
                ++shown;
                EXPECT_EQ(unit.length, ch.bytes.size()) << hex(ch.bytes);
                EXPECT_TRUE(unit.kind == Kind::kAscii || unit.glyph >= 0) << hex(ch.bytes);
            }
        }
        std::printf("%s: %d characters shown as typed\n",
                    std::string(languageInfo(language).suffix).c_str(), shown);
    }
}

// Typed text -> the units the badge reads, per edition.  Letters: A ASCII, D double-byte,
// d double-byte left blank, H half-width, h half-width left blank, P picture, F flash, N a code
// that writes nothing (font set, bold, rotate, "~0").
TEST(BadgeCharacters, UnitsOfTypedTextPerEdition) {
    struct Case {
        Language language;
        std::string bytes;
        std::string units;
    };
    const Case cases[] = {
        {Language::Japanese, "\x93\xFA\xB1", "DH"},             // 日ｱ
        {Language::Japanese, "\xFA\x67\xFA\x43", "DD"},         // 彅ⅳ: one cell each
        {Language::Japanese, "\xED\x40\xEE\xFC", "DD"},         // NEC-selected IBM extensions
        {Language::Japanese, "\xF0\x40", "d"},                  // user-defined: one blank cell
        {Language::Japanese, "\xA0\xFD\x85", "HHH"},            // single bytes of no character
        {Language::Korean, "\x8C\x63\x81\x41\xC7\xD1", "DDD"},  // 똠 갂 한
        {Language::Korean, "\x80x\xFF", "hAh"},                 // never lead bytes
        {Language::Chinese, "\x80\x41\x81\x40", "HAD"},         // € A 丂
        {Language::Chinese, "\xFF\x41", "hA"},
        {Language::TraditionalChinese, "\xA4\xA4\x8A\x40\x80", "Ddh"},  // 中, user-defined
        {Language::English, "Zo\xEB Bront\xEB", "AAHAAAAAAH"},
        {Language::English, "\x81\x80\xFF", "hHH"},       // undefined, €, ÿ
        {Language::Russian, "\xC0\xED\xED\xE0", "HHHH"},  // Анна
        {Language::Russian, "\x98\xB8", "hH"},            // undefined, ё
        {Language::English, "a~bc", "AAAA"},
        {Language::English, "50~ off", "AAAAAAA"},
        {Language::English, "~~H~", "APA"},
        {Language::Russian, "~B~R~1~0~f~x", "NNNNFP"},
    };
    for (const Case& c : cases) {
        std::string units;
        std::size_t bytes = 0;
        forEachBadgeUnit(c.bytes, c.language, [&](const BadgeUnit& unit) {
            bytes += unit.length;
            switch (unit.kind) {
                case Kind::kAscii:
                    units += 'A';
                    break;
                case Kind::kDoubleByte:
                    units += unit.glyph >= 0 ? 'D' : 'd';
                    break;
                case Kind::kHalfWidth:
                    units += unit.glyph >= 0 ? 'H' : 'h';
                    break;
                case Kind::kPicture:
                    units += 'P';
                    break;
                case Kind::kFlash:
                    units += 'F';
                    break;
                default:
                    units += 'N';
                    break;
            }
        });
        EXPECT_EQ(units, c.units) << languageInfo(c.language).suffix << " " << hex(c.bytes);
        EXPECT_EQ(bytes, c.bytes.size()) << hex(c.bytes);
    }
}

TEST(BadgeCharacters, GlyphsComeFromTheFileOfTheEdition) {
    struct Case {
        Language language;
        std::string bytes;
        GlyphFile file;
        int glyph;
    };
    const Case cases[] = {
        {Language::Japanese, "\xFC\x4B", GlyphFile::kJapanese, (0xFC - 0x81) * 192 + 0x0B},
        {Language::Japanese, "\xB1", GlyphFile::kJapaneseSingleByte, 0x31},
        {Language::Korean, "\x81\x41", GlyphFile::kKorean, 1},
        {Language::Chinese, "\x80", GlyphFile::kWesternSingleByte, 0},  // the euro of 1252
        {Language::TraditionalChinese, "\xA4\x40", GlyphFile::kTraditionalChinese, 35 * 192},
        {Language::English, "\xE9", GlyphFile::kWesternSingleByte, 0x69},
        {Language::Russian, "\xE9", GlyphFile::kCyrillicSingleByte, 0x69},
    };
    for (const Case& c : cases) {
        const BadgeUnit unit = badgeUnitAt(c.bytes, 0, c.language);
        EXPECT_EQ(unit.file, c.file) << hex(c.bytes);
        EXPECT_EQ(unit.glyph, c.glyph) << hex(c.bytes);
    }
}

TEST(BadgeCharacters, HeaderBytesAndTheFirstCharacterNotShown) {
    EXPECT_EQ(headerEntryBytes("~H~B~f a~", Language::English, RunLetters{}), 7);
    EXPECT_EQ(headerEntryBytes("\x93\xFA\xB1", Language::Japanese, RunLetters{}), 4);

    EXPECT_EQ(firstCharacterNotShown("\x93\xFA\xF0\x40x", Language::Japanese), 2u);
    EXPECT_EQ(firstCharacterNotShown("abc ~H \x93\xFA\xFA\x67", Language::Japanese), std::nullopt);
    EXPECT_EQ(firstCharacterNotShown("Hi \xCF\xF0\x98", Language::Russian), 5u);
    EXPECT_EQ(firstCharacterNotShown("", Language::English), std::nullopt);
    EXPECT_EQ(firstCharacterNotShown(std::string("a\0", 2), Language::English), 1u);
    // A byte that forms no character counts as one, and is not shown.
    EXPECT_EQ(firstCharacterNotShown("a\x81", Language::Japanese), 1u);
    EXPECT_EQ(firstCharacterNotShown("\x80x\xFF", Language::Chinese), 2u);
}

}  // namespace
}  // namespace varnel
