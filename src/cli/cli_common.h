#pragma once

#include <optional>
#include <string>

#include "common/language.h"
#include "common/user_prompt.h"
#include "project/badge_project.h"

namespace varnel::cli {

// Message boxes become lines on the error stream, "varnel-cli VERB: text", each line trimmed of
// the padding blanks the texts carry; questions are answered Cancel.
class StderrPrompt : public UserPrompt {
  public:
    explicit StderrPrompt(std::string verb) : verb_(std::move(verb)) {}

    void message(const std::string& text) override;
    bool confirm(const std::string& text) override;

  private:
    std::string verb_;
};

// A language given as jp kr cn tr en ru, or as its number 0..5.
std::optional<Language> parseLanguage(const std::string& s);

// The edition a verb reads a document's texts in: the --lang given, otherwise the one the
// document records.  When neither says, tells "varnel-cli VERB: DOC does not record its
// edition; give --lang jp|kr|cn|tr|en|ru" and gives nothing (the verb ends with NotDone).
std::optional<Language> editionToRead(const std::string& verb, std::optional<Language> given,
                                      const BadgeProject& project, const std::string& path);

}  // namespace varnel::cli
