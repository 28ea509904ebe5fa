#include "language/language_id.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "language/display_font.h"
#include "language/ui_text_file.h"

namespace varnel {
namespace {

// Each language reads its own caption and display-font files from the program folder as the
// build ships them, and each way of naming it (its suffix, its place in the box) leads back to it.
TEST(LanguageId, EachLanguageFindsItsFilesAndItsNames) {
    std::set<std::string> files;
    for (Language language : kAllLanguages) {
        const LanguageInfo& info = languageInfo(language);
        SCOPED_TRACE(std::string(info.suffix));
        EXPECT_TRUE(readUiTextFile(VARNEL_PROGRAM_DIR, language).has_value());
        EXPECT_TRUE(readDisplayFontFile(VARNEL_PROGRAM_DIR, language).has_value());
        EXPECT_TRUE(files.insert(std::string(info.uiTextFile)).second);
        EXPECT_TRUE(files.insert(std::string(info.displayFontFile)).second);
        EXPECT_EQ(languageFromSuffix(info.suffix), language);
        EXPECT_EQ(languageAt(languageIndex(language)), language);
    }
    // The box lists the editions in the order the parameter file's bits and the documents'
    // records name them.
    EXPECT_EQ(languageAt(0), Language::Japanese);
    EXPECT_EQ(languageAt(4), Language::English);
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
