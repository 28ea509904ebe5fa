#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "project/badge_project.h"

namespace varnel::cli {

// The exit status of every verb.  One fault has one answer, whichever verb meets it.
enum ExitStatus : int {
    // Done.
    kStatusDone = 0,
    // A file was not read as written or could not be written, or the badge was not reached.
    kStatusFailed = 1,
    // Nothing was done: the command line is wrong, the document was refused, or the size
    // question was answered Cancel.
    kStatusNotDone = 2,
    // A transfer stopped with Ctrl+C (128 + SIGINT, as a shell reports a program it interrupted);
    // another stop signal gives 128 + its number.
    kStatusStopped = 130,
};

// The table of statuses that "varnel-cli help" shows.
void printExitStatuses(std::ostream& out);

// Lets a verb go on with what a damaged document held, as the editor does.
inline constexpr const char* kPartialOption = "--partial";
inline constexpr const char* kPartialUsage =
    "--partial (every verb that reads a document): go on with what a document cut short or with\n"
    "  a bad picture block held; the reader's message is still told";

// The document a verb works on.  Any message of the reader (not there, unreadable, a folder, cut
// short, a bad header or picture block) means the document was not read as written: the message
// goes to the error stream as "varnel-cli VERB: message" and nothing comes back, so the verb
// ends with kStatusFailed and does nothing else.  With `partial`, a document of which the reader
// kept a part comes back with that part (the message is told all the same).
std::optional<BadgeProject> readDocumentArgument(const std::string& verb, const std::string& path,
                                                 bool partial);

}  // namespace varnel::cli
