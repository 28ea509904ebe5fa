#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace varnel::testing {

// A program folder of its own for the command-line tool: the tool copied in (it finds its data
// beside itself) and the glyph files linked.  With pinnedPorts, every port number COM1 to COM20
// is pinned to nothing, so the machine's own serial devices stay out; a test pins the ones it
// gives a badge.
inline void makeCliProgramFolder(const std::filesystem::path& program, bool pinnedPorts = true) {
    namespace fs = std::filesystem;
    fs::create_directories(program / "ports");
    fs::copy_file(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli", program / "varnel-cli");
    fs::create_directory_symlink(fs::path(VARNEL_PROGRAM_DIR) / "system16", program / "system16");
    if (pinnedPorts) {
        for (int n = 1; n <= 20; ++n) {
            std::ofstream(program / "ports" / ("COM" + std::to_string(n)));
        }
    }
}

}  // namespace varnel::testing
