// The UI-text and display-font files the build writes into the program folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codec/code_page_codec.h"
#include "codec/windows_char_set.h"
#include "common/whole_file.h"
#include "language/display_font.h"
#include "language/language_id.h"
#include "language/ui_text_file.h"

namespace varnel {
namespace {

// If the source file is missing, the stream fails and an empty vector comes back; the size
// assertion in the test then stops that language.
std::vector<std::string> sourceLines(const std::string& suffix) {
    std::ifstream in(std::string(VARNEL_SOURCE_DIR) + "/data/ui-texts/" + suffix + ".txt");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

TEST(ShippedUiTexts, DecodeToTheirSources) {
    for (Language language : kAllLanguages) {
        const LanguageInfo& info = languageInfo(language);
        const CodePageCodec& codec = CodePageCodec::forLanguage(language);
        SCOPED_TRACE(std::string(info.suffix));
        std::vector<std::string> source = sourceLines(std::string(info.suffix));
        // The shipped sources must hold at least 59 lines.
        ASSERT_GE(source.size(), 59u);
        std::optional<ByteVector> raw =
            readWholeFile(std::filesystem::path(VARNEL_PROGRAM_DIR) / "system16" / "_config" /
                          ("m" + std::string(info.suffix) + ".dat"));
        ASSERT_TRUE(raw);
        std::string bytes(raw->begin(), raw->end());
        // Every LF is part of a CR LF, every CR of one.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
            }
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << i;
            }
        }
        UiTexts lines = parseUiTexts(bytes);
        for (std::size_t i = 0; i < source.size(); ++i) {
            // Each line is compared both ways, so the shipped bytes and the UTF-8 source must
            // match exactly under the language's code page.
            EXPECT_EQ(codec.toUtf8(lines[i]), source[i]) << "line " << i;
            EXPECT_EQ(codec.fromUtf8(source[i]), lines[i]) << "line " << i;
        }
        // Each line that appliedUiTextLines names must have text in every language.
        for (const UiTextLine& applied : appliedUiTextLines()) {
            EXPECT_FALSE(lines[static_cast<std::size_t>(applied.line)].empty())
                << "line " << applied.line;
        }
        EXPECT_EQ(lines[13], "----------");
        EXPECT_EQ(lines[15], "----------");
        EXPECT_EQ(lines[0].back(), ' ');  // the document name in brackets follows
    }
}

TEST(ShippedDisplayFonts, NameAFontOfTheScriptInTheLanguagesCharacterSet) {
    // These names are listed in languageIndex order: the four CJK editions, then English and
    // Russian, which share DejaVu Sans.
    const char* faces[] = {"Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC",
                           "Noto Sans CJK TC", "DejaVu Sans",      "DejaVu Sans"};
    for (Language language : kAllLanguages) {
        std::optional<DisplayFont> font =
            readDisplayFontFile(std::filesystem::path(VARNEL_PROGRAM_DIR), language);
        ASSERT_TRUE(font) << languageIndex(language);
        EXPECT_EQ(font->faceName, faces[languageIndex(language)]);
        EXPECT_LT(font->height, 0);
        EXPECT_EQ(font->charSet, charSetOf(language));
        std::optional<ByteVector> raw =
            readWholeFile(std::filesystem::path(VARNEL_PROGRAM_DIR) / "system16" / "_config" /
                          ("font" + std::string(languageInfo(language).suffix) + ".dat"));
        ASSERT_TRUE(raw);
        // Names are at most 31 bytes and are not cut here, so the file is exactly the 6 fixed
        // bytes plus the name, with nothing after the record.
        EXPECT_EQ(raw->size(), 6 + font->faceName.size());
    }
}

}  // namespace
}  // namespace varnel
