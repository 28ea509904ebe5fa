/*
 * Stores the window language as its suffix plus a newline in the settings folder, and reads it
 * back by matching the trimmed text against the language suffixes.
 */
#include "language/window_language.h"

#include <string>

#include "common/byte_reader.h"
#include "common/safe_save.h"
#include "common/whole_file.h"
#include "language/language_id.h"

namespace varnel {

std::optional<Language> readWindowLanguage(const SettingsFolder& settings) {
    // A few bytes are all a valid file holds.
    const std::optional<ByteVector> bytes =
        readWholeFile(settings.readPath(kWindowLanguageFile), 64);
    if (!bytes) {
        return std::nullopt;
    }
    std::string text(bytes->begin(), bytes->end());
    // Trailing CR, LF and spaces are dropped so "en\r\n" matches "en"; a leading blank is kept and
    // makes the suffix unknown.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return languageFromSuffix(text);
}

Error writeWindowLanguage(const SettingsFolder& settings, Language language) {
    ByteVector bytes;
    appendBytes(bytes, std::string(languageInfo(language).suffix) + "\n");
    return writeSettingsFile(settings.writePath(kWindowLanguageFile), bytes);
}

}  // namespace varnel
