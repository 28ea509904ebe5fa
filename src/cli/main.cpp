// varnel-cli: works on badge documents and talks to badges without the editor window.

#include <iostream>
#include <string>
#include <vector>

#include "cli_document.h"
#include "cli_language.h"
#include "cli_verbs.h"
#include "exit_status.h"

namespace {

// Lists each registered verb's usage in the registry's name order, then the --partial and --lang
// notes and the status table. It returns NotDone, so a misuse exits with 2.
varnel::cli::ExitStatus usage(std::ostream& out) {
    out << "usage: varnel-cli VERB [ARGS...]\n";
    for (const auto& [name, verb] : varnel::cli::verbRegistry()) {
        out << "  " << verb.usage << "\n";
    }
    out << "\n" << varnel::cli::kPartialUsage << "\n" << varnel::cli::kLangUsage << "\n\n";
    varnel::cli::printExitStatuses(out);
    return varnel::cli::ExitStatus::NotDone;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return static_cast<int>(usage(std::cerr));
    }
    std::string verb = argv[1];
    if (verb == "help" || verb == "--help" || verb == "-h") {
        // Help that was asked for goes to standard output and exits with 0, while usage shown
        // after a mistake goes to the error stream with status 2.
        usage(std::cout);
        return static_cast<int>(varnel::cli::ExitStatus::Done);
    }
    auto& registry = varnel::cli::verbRegistry();
    auto it = registry.find(verb);
    if (it == registry.end()) {
        std::cerr << "varnel-cli: unknown verb '" << verb << "'\n";
        return static_cast<int>(usage(std::cerr));
    }
    // The verb sees only the arguments that follow its name.
    std::vector<std::string> args(argv + 2, argv + argc);
    return static_cast<int>(it->second.run(args));
}
