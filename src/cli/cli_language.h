#pragma once

#include <optional>
#include <string>

#include "common/language.h"
#include "project/badge_project.h"

namespace varnel::cli {

inline constexpr const char* kLangUsage =
    "--lang (encode, send, preview, show): the edition, that is the code page, the texts are\n"
    "  held in; without it, the one the document records (make --lang records it)";

// A language given as jp kr cn tr en ru, or as its number 0..5.
std::optional<Language> parseLanguage(const std::string& s);

// The edition a verb reads a document's texts in: the --lang given, otherwise the one the
// document records.  When neither says, tells "varnel-cli VERB: DOC does not record its
// edition; give --lang jp|kr|cn|tr|en|ru" and gives nothing (the verb ends with NotDone).
std::optional<Language> editionToRead(const std::string& verb, std::optional<Language> given,
                                      const BadgeProject& project, const std::string& path);

}  // namespace varnel::cli
