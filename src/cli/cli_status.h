#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "exit_status.h"
#include "project/badge_project.h"

namespace varnel::cli {

// The table of statuses that "varnel-cli help" shows.
void printExitStatuses(std::ostream& out);

// Lets a verb go on with what a damaged document held, as the editor does.
inline constexpr const char* kPartialOption = "--partial";
inline constexpr const char* kPartialUsage =
    "--partial (every verb that reads a document): go on with what a document cut short or with\n"
    "  a bad picture block held; the reader's message is still told";
inline constexpr const char* kLangUsage =
    "--lang (encode, send, preview, show): the edition, that is the code page, the texts are\n"
    "  held in; without it, the one the document records (make --lang records it)";

// The document a verb works on.  Any message of the reader (not there, unreadable, a folder, cut
// short, a bad header or picture block) means the document was not read as written: the message
// goes to the error stream as "varnel-cli VERB: message" and nothing comes back, so the verb
// ends with ExitStatus::Failed and does nothing else.  With `partial`, a document of which the
// reader kept a part comes back with that part (the message is told all the same).
std::optional<BadgeProject> readDocumentArgument(const std::string& verb, const std::string& path,
                                                 bool partial);

}  // namespace varnel::cli
