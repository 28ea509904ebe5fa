#include "codec/windows_char_set.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(WindowsCharSet, CodePagesOfTheEditorsCharacterSets) {
    const std::pair<int, int> supported[] = {{0, 1252},  {128, 932}, {129, 949},
                                             {134, 936}, {136, 950}, {204, 1251}};
    for (const auto& [charSet, codePage] : supported) {
        EXPECT_EQ(supportedCodePageOf(static_cast<std::uint8_t>(charSet)), codePage) << charSet;
        EXPECT_EQ(codePageForCharSet(static_cast<std::uint8_t>(charSet), Language::Korean),
                  codePage);
    }
    // Sets with a code page of their own that the editor does not read, sets without one, and
    // values Windows does not define: the language's code page serves.
    for (int charSet : {1, 2, 130, 161, 238, 255, 3, 200}) {
        EXPECT_EQ(supportedCodePageOf(static_cast<std::uint8_t>(charSet)), std::nullopt);
        EXPECT_EQ(codePageForCharSet(static_cast<std::uint8_t>(charSet), Language::Russian), 1251);
    }
    EXPECT_EQ(charSetInfo(161)->name, "GREEK_CHARSET");
    EXPECT_EQ(charSetInfo(3), std::nullopt);
}

TEST(WindowsCharSet, EachLanguageWritesForItsCharacterSet) {
    const int charSets[] = {128, 129, 134, 136, 0, 204};
    for (Language language : kAllLanguages) {
        EXPECT_EQ(charSetOf(language), charSets[languageIndex(language)]);
    }
}

}  // namespace
}  // namespace varnel
