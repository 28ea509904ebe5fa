#pragma once

#include <iosfwd>

namespace varnel::cli {

// The exit status of every verb.  One fault has one answer, whichever verb meets it.
enum class ExitStatus : int {
    // Done.
    Done = 0,
    // A file was not read as written or could not be written (a document, a picture, a glyph
    // file the messages need, standard output), or the badge was not reached.
    Failed = 1,
    // Nothing was done: the command line is wrong, the document was refused, or the size
    // question was answered Cancel.
    NotDone = 2,
    // A transfer stopped with Ctrl+C (128 + SIGINT, as a shell reports a program it interrupted);
    // another stop signal gives 128 + its number (stoppedBySignal).
    Stopped = 130,
};

// The status of a transfer stopped by a signal: 128 + its number.
ExitStatus stoppedBySignal(int signal);

// The table of statuses that "varnel-cli help" shows.
void printExitStatuses(std::ostream& out);

}  // namespace varnel::cli
