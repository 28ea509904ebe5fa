// The characters the badge shows as typed, checked against the encoder's own reading of the
// bytes: for every character of each code page, the rule says "shown" exactly when the encoder
// reads its bytes as one unit that draws it.

#include "project/badge_characters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "codec/code_page_codec.h"
#include "encoder/text_units.h"
#include "language/language_id.h"

namespace varnel {
namespace {

// Every character of a code page as its bytes: single bytes, then pairs.
std::vector<std::string> everyCharacter(const CodePageCodec& codec) {
    std::vector<std::string> characters;
    auto keep = [&](const std::string& bytes) {
        const std::u16string text = codec.decodeLossless(bytes);
        const bool escaped = !text.empty() && text[0] >= 0xDC80 && text[0] <= 0xDCFF;
        if (!escaped && codec.characterStarts(bytes).size() == 2) {
            characters.push_back(bytes);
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

// The encoder's reading: exactly one unit over exactly these bytes, and one that puts the
// character on the badge.  The half-width glyph file holds the katakana 0xA1 to 0xDF.
bool encoderDrawsAsTyped(const std::string& bytes, Language language) {
    std::vector<TextUnit> units;
    forEachTextUnit(bytes, language, [&units](const TextUnit& unit) { units.push_back(unit); });
    if (units.size() != 1) {
        return false;
    }
    const TextUnit& unit = units[0];
    switch (unit.kind) {
        case TextUnit::Kind::kAscii:
            return bytes.size() == 1 && unit.byte != 0;
        case TextUnit::Kind::kHalfWidth:
            return bytes.size() == 1 && unit.byte >= 0xA1 && unit.byte <= 0xDF;
        case TextUnit::Kind::kDoubleByte:
            return bytes.size() == 2 && unit.glyph >= 0;
        default:
            return false;
    }
}

TEST(BadgeCharacters, TheRuleIsTheEncodersReadingForEveryCharacter) {
    for (Language language : kAllLanguages) {
        const CodePageCodec& codec = CodePageCodec::forLanguage(language);
        int refused = 0;
        int all = 0;
        for (const std::string& bytes : everyCharacter(codec)) {
            if (bytes == "~") {
                continue;  // the start of every code, typable on purpose
            }
            ++all;
            const bool shown = badgeShowsAsTyped(bytes, language);
            ASSERT_EQ(shown, encoderDrawsAsTyped(bytes, language))
                << languageInfo(language).suffix << " " << std::hex
                << static_cast<unsigned>(static_cast<unsigned char>(bytes[0]))
                << (bytes.size() > 1 ? " " : "")
                << (bytes.size() > 1 ? static_cast<unsigned>(static_cast<unsigned char>(bytes[1]))
                                     : 0u);
            refused += shown ? 0 : 1;
        }
        std::printf("%s: %d of %d characters not shown as typed\n",
                    std::string(languageInfo(language).suffix).c_str(), refused, all);
    }
}

TEST(BadgeCharacters, NamedCases) {
    struct Case {
        Language language;
        std::string bytes;
        bool shown;
    };
    const Case cases[] = {
        {Language::Japanese, "\xFB\x40", false},           // 涖, IBM extension
        {Language::Japanese, "\xED\x40", false},           // 纊, NEC-selected IBM extension
        {Language::Japanese, "\x93\xFA", true},            // 日
        {Language::Japanese, "\x87\x40", true},            // ①, NEC row 13
        {Language::Japanese, "\xB1", true},                // ｱ
        {Language::Korean, "\x8C\x63", false},             // 똠, extension syllable
        {Language::Korean, "\xC7\xD1", true},              // 한
        {Language::Korean, "\xA1\x41", true},              // an extension syllable with a glyph row
        {Language::Chinese, "\x80", false},                // €
        {Language::Chinese, "\x81\x40", true},             // 丂, GBK
        {Language::TraditionalChinese, "\xA4\xA4", true},  // 中
        {Language::English, "\xE9", false},                // é
        {Language::Russian, "\xC6", false},                // Ж
        {Language::Russian, "A", true},
        {Language::English, std::string(1, '\0'), false},  // would end the message
    };
    for (const Case& c : cases) {
        EXPECT_EQ(badgeShowsAsTyped(c.bytes, c.language), c.shown)
            << languageInfo(c.language).suffix << " " << c.bytes;
    }
}

TEST(BadgeCharacters, FirstCharacterNotShownInAText) {
    EXPECT_EQ(firstCharacterNotShown("\x93\xFA\xFB\x40x", Language::Japanese), 2u);
    EXPECT_EQ(firstCharacterNotShown("abc ~H \x93\xFA", Language::Japanese), std::nullopt);
    EXPECT_EQ(firstCharacterNotShown("Hi \xCF\xF0", Language::Russian), 3u);
    EXPECT_EQ(firstCharacterNotShown("", Language::English), std::nullopt);
    // A byte that forms no character counts as one, and is not shown.
    EXPECT_EQ(firstCharacterNotShown("a\x81", Language::Japanese), 1u);
}

}  // namespace
}  // namespace varnel
