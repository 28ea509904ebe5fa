/*
 * Prints the exit status table and reads the document a verb names. printExitStatuses walks a
 * fixed table of numbers and meanings in order. readDocumentArgument loads the file with a prompt
 * that bears the verb's name, and turns the load result into a project or into nothing.
 */
#include "cli_status.h"

#include "cli_common.h"
#include "files/document_file.h"

namespace varnel::cli {

namespace {

struct StatusLine {
    int status;
    const char* meaning;
};

constexpr StatusLine kStatuses[] = {
    {kStatusDone, "done"},
    {kStatusFailed,
     "a file was not read as written (not there, unreadable, a folder, cut short, a bad header\n"
     "     or picture block) or could not be written; no port opened, no badge found, or a\n"
     "     write to the badge failed"},
    {kStatusNotDone,
     "nothing done: the command line is wrong (an unknown verb or option, an option given\n"
     "     twice, a value missing or out of range), the document was refused (it does not fit\n"
     "     the badge, or holds a character the badge cannot show), or the size question was\n"
     "     answered Cancel"},
    {kStatusStopped,
     "stopped with Ctrl+C during a transfer (send, upload-font): the packet being written went\n"
     "     out whole and the port was closed"},
};

}  // namespace

void printExitStatuses(std::ostream& out) {
    out << "exit status:\n";
    for (const StatusLine& line : kStatuses) {
        // Statuses below 10 get two spaces after them and others get one. So status 2 starts as '
        // 2  ', five characters, and the five-space continuation lines of the meanings line up
        // under it.
        out << "  " << line.status << (line.status < 10 ? "  " : " ") << line.meaning << "\n";
    }
}

std::optional<BadgeProject> readDocumentArgument(const std::string& verb, const std::string& path,
                                                 bool partial) {
    StderrPrompt prompt(verb);
    BadgeProject project;
    switch (loadDocFile(path, project, prompt)) {
        case DocumentLoad::Complete:
            return project;
        case DocumentLoad::MissingEnd:
        case DocumentLoad::BadPicture:
            // A cut-short document or a bad picture block still leaves a part in `project`; only
            // --partial hands that part on.
            if (partial) {
                return project;
            }
            return std::nullopt;
        case DocumentLoad::NotRead:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace varnel::cli
