/*
 * Holds one fixed table of the six languages' captions, suffixes and file names, and looks a row
 * up either by language, through languageIndex, or by suffix, through a linear scan.
 */
#include "language/language_id.h"

#include <array>

namespace varnel {

namespace {

constexpr std::array<LanguageInfo, kLanguageCount> kLanguages{{
    {Language::Japanese, "Japanese XP", "Japanese", "JAPANESE", "jp", "system16\\_config\\mjp.dat",
     "system16\\_config\\fontjp.dat", "日本語"},
    {Language::Korean, "Korean XP", "Korean", "KOREAN", "kr", "system16\\_config\\mkr.dat",
     "system16\\_config\\fontkr.dat", "한국어"},
    {Language::Chinese, "Chinese XP", "Chinese", "CHINESE", "cn", "system16\\_config\\mcn.dat",
     "system16\\_config\\fontcn.dat", "简体中文"},
    {Language::TraditionalChinese, "T-Chinese XP", "Traditional Chinese", "TRADITIONAL CHINESE",
     "tr", "system16\\_config\\mtr.dat", "system16\\_config\\fonttr.dat", "繁體中文"},
    {Language::English, "English XP", "English", "ENGLISH", "en", "system16\\_config\\men.dat",
     "system16\\_config\\fonten.dat", "English"},
    {Language::Russian, "Russian XP", "Russian", "RUSSIAN", "ru", "system16\\_config\\mru.dat",
     "system16\\_config\\fontru.dat", "Русский"},
}};

// Checked at compile time: each row must sit at the index languageIndex gives its language,
// because languageInfo indexes the table directly and a reordered row would hand back another
// language's files.
static_assert([] {
    for (int i = 0; i < kLanguageCount; ++i) {
        if (languageIndex(kLanguages[static_cast<std::size_t>(i)].language) != i) {
            return false;
        }
    }
    return true;
}());

}  // namespace

const LanguageInfo& languageInfo(Language language) {
    return kLanguages[static_cast<std::size_t>(languageIndex(language))];
}

// Compares the suffix exactly, case included, with each row in table order, so "JP" or "jp " finds
// nothing.
std::optional<Language> languageFromSuffix(std::string_view suffix) {
    for (const LanguageInfo& info : kLanguages) {
        if (info.suffix == suffix) {
            return info.language;
        }
    }
    return std::nullopt;
}

}  // namespace varnel
