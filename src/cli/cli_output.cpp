#include "cli_output.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace varnel::cli {

ExitStatus printToStandardOutput(const std::string& verb, std::string_view text) {
    // Whatever went through the stream before comes first.
    std::cout.flush();
    // A reader that has gone away is a reason to tell like any other, not a signal that ends
    // the program without a word.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous);
    ExitStatus status = ExitStatus::Done;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            std::cerr << "varnel-cli " << verb
                      << ": cannot write to standard output: " << std::strerror(error) << "\n";
            status = ExitStatus::Failed;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    sigaction(SIGPIPE, &previous, nullptr);
    return status;
}

}  // namespace varnel::cli
