/*
 * Prints a prompt's messages on the error stream, with one prefix for the whole text, and answers
 * every question with Cancel.
 */
#include "cli_prompt.h"

#include <iostream>

namespace varnel::cli {

void StderrPrompt::message(const std::string& text) {
    // Each line without the padding blanks; a box's added lines ("PATH: reason") follow its text.
    std::string trimmed;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // With no newline left, npos as the length takes the rest of the text, and a line of
        // blanks alone is kept as it is. For example, "  Cannot open  \nPATH: reason" prints as
        // "Cannot open\nPATH: reason".
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        const auto first = line.find_first_not_of(' ');
        const auto last = line.find_last_not_of(' ');
        trimmed += first == std::string::npos ? line : line.substr(first, last - first + 1);
        if (end == std::string::npos) {
            break;
        }
        trimmed += '\n';
        start = end + 1;
    }
    std::cerr << "varnel-cli " << verb_ << ": " << trimmed << "\n";
}

bool StderrPrompt::confirm(const std::string& text) {
    message(text);
    return false;
}

}  // namespace varnel::cli
