/*
 * Maps Windows GDI character-set bytes to their names, ANSI code pages and scripts through one
 * fixed table, and picks the code page used to decode text shown in a font. The lookups are
 * layered: charSetInfo scans the table, supportedCodePageOf keeps only code pages that
 * CodePageCodec::isSupported accepts, and codePageForCharSet falls back to the language's own code
 * page. charSetOf goes the other way, from a language to its set's byte.
 */
#include "codec/windows_char_set.h"

#include <array>

#include "codec/code_page_codec.h"

namespace varnel {

namespace {

// Each charSet byte appears once, so a scan stops at the only possible match; a code page of 0
// marks a set with no ANSI code page of its own.
constexpr std::array<CharSetInfo, 19> kCharSets{{
    {0, "ANSI_CHARSET", 1252, WritingSystem::Latin},
    {1, "DEFAULT_CHARSET", 0, WritingSystem::Any},
    {2, "SYMBOL_CHARSET", 0, WritingSystem::Symbol},
    {77, "MAC_CHARSET", 0, WritingSystem::Latin},
    {128, "SHIFTJIS_CHARSET", 932, WritingSystem::Japanese},
    {129, "HANGUL_CHARSET", 949, WritingSystem::Korean},
    {130, "JOHAB_CHARSET", 1361, WritingSystem::Korean},
    {134, "GB2312_CHARSET", 936, WritingSystem::SimplifiedChinese},
    {136, "CHINESEBIG5_CHARSET", 950, WritingSystem::TraditionalChinese},
    {161, "GREEK_CHARSET", 1253, WritingSystem::Greek},
    {162, "TURKISH_CHARSET", 1254, WritingSystem::Latin},
    {163, "VIETNAMESE_CHARSET", 1258, WritingSystem::Vietnamese},
    {177, "HEBREW_CHARSET", 1255, WritingSystem::Hebrew},
    {178, "ARABIC_CHARSET", 1256, WritingSystem::Arabic},
    {186, "BALTIC_CHARSET", 1257, WritingSystem::Latin},
    {204, "RUSSIAN_CHARSET", 1251, WritingSystem::Cyrillic},
    {222, "THAI_CHARSET", 874, WritingSystem::Thai},
    {238, "EASTEUROPE_CHARSET", 1250, WritingSystem::Latin},
    {255, "OEM_CHARSET", 0, WritingSystem::Any},
}};

// Indexed by languageIndex(language), so the order of the entries must follow that index: index 0
// gets 128, index 4 gets 0 (ANSI_CHARSET).
constexpr std::array<std::uint8_t, kLanguageCount> kLanguageCharSets = {128, 129, 134, 136, 0, 204};

}  // namespace

std::optional<CharSetInfo> charSetInfo(std::uint8_t charSet) {
    // A linear scan over the table; a byte Windows does not define, such as 3, matches no entry
    // and gives nothing.
    for (const CharSetInfo& info : kCharSets) {
        if (info.charSet == charSet) {
            return info;
        }
    }
    return std::nullopt;
}

std::optional<int> supportedCodePageOf(std::uint8_t charSet) {
    const std::optional<CharSetInfo> info = charSetInfo(charSet);
    if (info && CodePageCodec::isSupported(info->codePage)) {
        return info->codePage;
    }
    return std::nullopt;
}

int codePageForCharSet(std::uint8_t charSet, Language language) {
    // codePageOf(language) is evaluated even when the set's own code page is used; an undefined
    // byte such as 3 yields the language's code page.
    return supportedCodePageOf(charSet).value_or(codePageOf(language));
}

std::uint8_t charSetOf(Language language) {
    return kLanguageCharSets[static_cast<std::size_t>(languageIndex(language))];
}

}  // namespace varnel
