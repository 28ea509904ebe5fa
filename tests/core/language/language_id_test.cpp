#include "language/language_id.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(LanguageId, TableRowsAndSuffixLookup) {
    const char* suffixes[] = {"jp", "kr", "cn", "tr", "en", "ru"};
    const char* items[] = {"Japanese XP",  "Korean XP",  "Chinese XP",
                           "T-Chinese XP", "English XP", "Russian XP"};
    for (Language language : kAllLanguages) {
        const int i = languageIndex(language);
        const LanguageInfo& info = languageInfo(language);
        EXPECT_EQ(info.language, language);
        EXPECT_EQ(info.langBoxItem, items[i]);
        EXPECT_EQ(info.suffix, suffixes[i]);
        EXPECT_EQ(info.uiTextFile, std::string("system16\\_config\\m") + suffixes[i] + ".dat");
        EXPECT_EQ(info.displayFontFile,
                  std::string("system16\\_config\\font") + suffixes[i] + ".dat");
        EXPECT_EQ(languageFromSuffix(suffixes[i]), language);
        EXPECT_EQ(languageAt(i), language);
    }
    EXPECT_EQ(languageInfo(Language::TraditionalChinese).selectorButton, "Traditional Chinese");
    EXPECT_EQ(languageInfo(Language::TraditionalChinese).selectorName, "TRADITIONAL CHINESE");
    EXPECT_EQ(languageFromSuffix("de"), std::nullopt);
}

TEST(LanguageId, BoxIndexesOutsideTheListReadAsChinese) {
    EXPECT_EQ(languageAt(-1), std::nullopt);
    EXPECT_EQ(languageAt(6), std::nullopt);
    EXPECT_EQ(languageOrFallback(-1), Language::Chinese);
    EXPECT_EQ(languageOrFallback(6), Language::Chinese);
    EXPECT_EQ(languageOrFallback(5), Language::Russian);
}

}  // namespace
}  // namespace varnel
