#include "cli_common.h"

#include <iostream>

#include "language/language_id.h"

namespace varnel::cli {

// Blanks are trimmed only from the two ends of the whole text, not from each line, and a text of
// blanks alone is printed unchanged.
void StderrPrompt::message(const std::string& text) {
    auto first = text.find_first_not_of(' ');
    auto last = text.find_last_not_of(' ');
    std::cerr << "varnel-cli " << verb_ << ": "
              << (first == std::string::npos ? text : text.substr(first, last - first + 1)) << "\n";
}

bool StderrPrompt::confirm(const std::string& text) {
    message(text);
    return false;
}

std::optional<Language> parseLanguage(const std::string& s) {
    if (auto language = languageFromSuffix(s)) {
        return language;
    }
    if (s.size() == 1) {
        // A single character becomes a number by its distance from '0' and is handed to
        // languageAt.
        return languageAt(s[0] - '0');
    }
    return std::nullopt;
}

}  // namespace varnel::cli
