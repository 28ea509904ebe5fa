/*
 * Reads a verb's language option and settles which edition a document's texts are read in.
 */
#include "cli_language.h"

#include <iostream>

#include "language/language_id.h"

namespace varnel::cli {

std::optional<Language> parseLanguage(const std::string& s) {
    if (auto language = languageFromSuffix(s)) {
        return language;
    }
    if (s.size() == 1) {
        return languageAt(s[0] - '0');
    }
    return std::nullopt;
}

// An explicit --lang wins even over the edition the document records, and the verb is stopped only
// when both are missing.
std::optional<Language> editionToRead(const std::string& verb, std::optional<Language> given,
                                      const BadgeProject& project, const std::string& path) {
    if (given) {
        return given;
    }
    if (project.edition) {
        return project.edition;
    }
    std::cerr << "varnel-cli " << verb << ": " << path
              << " does not record its edition; give --lang jp|kr|cn|tr|en|ru\n";
    return std::nullopt;
}

}  // namespace varnel::cli
