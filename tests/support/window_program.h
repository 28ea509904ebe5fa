#pragma once

// A program folder for a window test: a parameter file (so no start is a first start), the
// build's glyph files, UI texts and action pictures linked in, and optionally every port number
// pinned to nothing, so the machine's own serial devices stay out.

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <string>

namespace varnel::testing {

// The parameter file: English texts and port AUTO, or Japanese texts.
inline constexpr char kEnglishSetup[] = "  badge40      \x10\0\0\0\0END";
inline constexpr std::size_t kSetupSize = 23;

inline void makeWindowProgramFolder(const std::filesystem::path& program, bool pinEveryPort) {
    namespace fs = std::filesystem;
    fs::create_directories(program);
    std::ofstream(program / "setup.ini", std::ios::binary).write(kEnglishSetup, kSetupSize);
    fs::create_directory_symlink(fs::path(VARNEL_PROGRAM_DIR) / "system16", program / "system16");
    for (const char* shipped : {"a1.dat", "a2.dat", "a4.dat", "a5.dat", "a6.dat"}) {
        fs::create_symlink(fs::path(VARNEL_PROGRAM_DIR) / shipped, program / shipped);
    }
    if (pinEveryPort) {
        fs::create_directories(program / "ports");
        for (int n = 1; n <= 20; ++n) {
            std::ofstream(program / "ports" / ("COM" + std::to_string(n)));
        }
    }
}

// A button's picture as the user sees it, to compare with a picture file.
inline QImage iconImage(const QPushButton* button) {
    return button->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace varnel::testing
