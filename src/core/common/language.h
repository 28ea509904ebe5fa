#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varnel {

// The six Windows editions the editor works in, in the order of the "Windows Version" box.  The
// language decides the code page the message texts are held in, how the encoder reads their
// bytes 0x80 and above, the UI texts and the display font.
enum class Language : std::uint8_t {
    Japanese,
    Korean,
    Chinese,
    TraditionalChinese,
    English,
    Russian,
};

inline constexpr int kLanguageCount = 6;

inline constexpr std::array<Language, kLanguageCount> kAllLanguages = {
    Language::Japanese,           Language::Korean,  Language::Chinese,
    Language::TraditionalChinese, Language::English, Language::Russian,
};

// The item index of the language in the "Windows Version" box, 0..5.
constexpr int languageIndex(Language language) {
    return static_cast<int>(language);
}

// The language of an item index 0..5; nothing for any other index.
constexpr std::optional<Language> languageAt(int index) {
    if (index < 0 || index >= kLanguageCount) {
        return std::nullopt;
    }
    return static_cast<Language>(index);
}

// The language of an item index where the box may have none chosen: every index outside 0..5
// reads as simplified Chinese, the way the encoder has always treated an unknown edition.
constexpr Language languageOrFallback(int index) {
    return languageAt(index).value_or(Language::Chinese);
}

// The plural form of a count in a language, as the window's texts name their forms: "one",
// "few" or "many".  English has "one" (1) and "many"; Russian "one" (1, 21, 31...), "few"
// (2-4, 22-24...) and "many"; the four East Asian languages "many" only.
constexpr std::string_view pluralForm(int count, Language language) {
    const int n = count < 0 ? -count : count;
    switch (language) {
        case Language::English:
            return n == 1 ? "one" : "many";
        case Language::Russian:
            if (n % 10 == 1 && n % 100 != 11) {
                return "one";
            }
            if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) {
                return "few";
            }
            return "many";
        default:
            return "many";
    }
}

}  // namespace varnel
