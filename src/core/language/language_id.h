#pragma once

#include <optional>
#include <string_view>

#include "common/language.h"

namespace varnel {

// What belongs to each language: the captions it is chosen by and the files of its UI texts
// and display font (stored names, relative to the program folder).
struct LanguageInfo {
    Language language;
    std::string_view langBoxItem;      // "Japanese XP"
    std::string_view selectorButton;   // "Japanese"
    std::string_view selectorName;     // "JAPANESE"
    std::string_view suffix;           // "jp"
    std::string_view uiTextFile;       // "system16\\_config\\mjp.dat"
    std::string_view displayFontFile;  // "system16\\_config\\fontjp.dat"
    std::string_view nativeName;       // "日本語": the language named in its own script (UTF-8)
};

const LanguageInfo& languageInfo(Language language);

// "jp", "kr", "cn", "tr", "en", "ru".
std::optional<Language> languageFromSuffix(std::string_view suffix);

}  // namespace varnel
