#pragma once

#include <optional>
#include <string>

#include "project/badge_project.h"

namespace varnel::cli {

// Lets a verb go on with what a damaged document held, as the editor does.
inline constexpr const char* kPartialOption = "--partial";
inline constexpr const char* kPartialUsage =
    "--partial (every verb that reads a document): go on with what a document cut short or with\n"
    "  a bad picture block held; the reader's message is still told";
// The document a verb works on.  Any message of the reader (not there, unreadable, a folder, cut
// short, a bad header or picture block) means the document was not read as written: the message
// goes to the error stream as "varnel-cli VERB: message" and nothing comes back, so the verb
// ends with ExitStatus::Failed and does nothing else.  With `partial`, a document of which the
// reader kept a part comes back with that part (the message is told all the same).
std::optional<BadgeProject> readDocumentArgument(const std::string& verb, const std::string& path,
                                                 bool partial);

}  // namespace varnel::cli
