/*
 * Maps a stopping signal to an exit status and prints the status table for help. The table pairs
 * each ExitStatus with its meaning in rising order. printExitStatuses prints each status as its
 * number, padded so that the multi-line meanings line up.
 */
#include "exit_status.h"

#include <ostream>

namespace varnel::cli {

namespace {

struct StatusLine {
    ExitStatus status;
    const char* meaning;
};

constexpr StatusLine kStatuses[] = {
    {ExitStatus::Done, "done"},
    {ExitStatus::Failed,
     "a file was not read as written (not there, unreadable, a folder or other non-file, cut\n"
     "     short, a bad header or picture block: a document, a picture or a glyph file the\n"
     "     messages need) or could not be written (a read-only file too, and standard output);\n"
     "     no port opened, no badge found, or a write to the badge failed"},
    {ExitStatus::NotDone,
     "nothing done: the command line is wrong (an unknown verb or option, an option given\n"
     "     twice, a value missing or out of range), the document was refused (it does not fit\n"
     "     the badge, or holds a character the badge cannot show), or the size question was\n"
     "     answered Cancel"},
    {ExitStatus::Stopped,
     "stopped with Ctrl+C during a transfer (send, upload-font): the packet being written went\n"
     "     out whole and the port was closed; another stop signal gives 128 + its number"},
};

}  // namespace

ExitStatus stoppedBySignal(int signal) {
    // A positive signal gives 128 plus its number, so signal 15 gives 143; zero or a negative
    // number falls back to Stopped, which is 130.
    return signal > 0 ? static_cast<ExitStatus>(128 + signal) : ExitStatus::Stopped;
}

void printExitStatuses(std::ostream& out) {
    out << "exit status:\n";
    for (const StatusLine& line : kStatuses) {
        const int status = static_cast<int>(line.status);
        // A one-digit status with its indent and padding takes five characters, which matches the
        // five-space continuation lines of the meanings.
        out << "  " << status << (status < 10 ? "  " : " ") << line.meaning << "\n";
    }
}

}  // namespace varnel::cli
