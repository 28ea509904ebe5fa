// varnel-cli --version: the version of the program.

#include <iostream>
#include <string>
#include <vector>

#include "cli_verbs.h"
#include "common/program_version.h"

namespace varnel::cli {
namespace {

// Prints "varnel-cli" and the program version to standard output and returns Done, or refuses any
// argument with NotDone; the namespace-scope VerbRegistration lists it under "--version".
ExitStatus runVersion(const std::vector<std::string>& argv) {
    if (!argv.empty()) {
        std::cerr << "varnel-cli --version takes no arguments\n";
        return ExitStatus::NotDone;
    }
    std::cout << "varnel-cli " << programVersion() << "\n";
    return ExitStatus::Done;
}

const VerbRegistration registration("--version", {"--version", runVersion});

}  // namespace
}  // namespace varnel::cli
