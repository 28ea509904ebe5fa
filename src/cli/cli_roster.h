#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/language.h"
#include "exit_status.h"
#include "roster/roster.h"

namespace varnel::cli {

// What `varnel-cli roster` works on: the template, the list (a file, or standard input for
// "-") and the record beside the list.
struct RosterInput {
    std::string templatePath;
    std::string listPath;
    std::optional<Language> edition;  // --lang
    bool partial = false;
    std::optional<std::filesystem::path> record;  // where the record is kept; none: nowhere
};

// The input a roster verb's command line names: the template, the list, --partial, --lang and
// --record (by default the record beside the list).  Nothing, with `error` set, for an unknown
// language.
std::optional<RosterInput> rosterInputOf(const std::string& templatePath,
                                         const std::string& listPath, bool partial,
                                         const std::optional<std::string>& lang,
                                         const std::optional<std::string>& recordFile,
                                         std::string& error);

// Reads the template and the list and checks every row.  A template or list that cannot be read
// is told on the error stream and gives Failed; a template with a brace out of place, without
// fields, or naming a column the list lacks gives NotDone.
std::unique_ptr<Roster> openRoster(const RosterInput& input, ExitStatus& failed);

// A file name pattern (--name): the list's columns in braces, "{#}" for the row number, "{{" and
// "}}" for braces.  Nothing, with `problem` set, when it names a column the list lacks or has a
// brace out of place.
std::optional<std::string> fileNameOf(const std::string& pattern, const Roster& roster,
                                      std::size_t row, std::string& problem);

// The pattern used without --name: the row number (as wide as the largest) and the first field
// the template names.
std::string defaultNamePattern(const Roster& roster);

// A name made safe for a file of its own in one folder: no '/', no control characters, no
// leading dot or dash, not empty, at most 200 bytes (whole UTF-8 characters); ".bge" appended;
// " (2)", " (3)"... before it when `taken` (lower-cased) already holds the name.
std::string safeUniqueFileName(const std::string& name, std::set<std::string>& taken);

}  // namespace varnel::cli
