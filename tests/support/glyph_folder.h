#pragma once

// A program folder for the command-line tool whose glyph files can be taken away one by one:
// the tool copied in, each shipped glyph file linked on its own.

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace varnel::testing {

// How a glyph file is spoilt.
enum class GlyphFileFault {
    Missing,  // removed
    Fifo,     // a FIFO with nobody writing to it: opening it to read would wait for ever
    Folder,   // a folder of that name
};

inline const char* glyphFileFaultName(GlyphFileFault fault) {
    switch (fault) {
        case GlyphFileFault::Missing:
            return "missing";
        case GlyphFileFault::Fifo:
            return "FIFO";
        case GlyphFileFault::Folder:
            return "folder";
    }
    return "?";
}

// What the tool says of a spoilt file after its path.
inline std::string glyphFileFaultReason(GlyphFileFault fault) {
    switch (fault) {
        case GlyphFileFault::Missing:
            return "No such file or directory";
        case GlyphFileFault::Fifo:
            return "it is a FIFO (named pipe), not a file";
        case GlyphFileFault::Folder:
            return "it is a folder";
    }
    return "?";
}

// Links each of the build's glyph files into a program folder's system16/_system on its own.
inline void linkEachGlyphFile(const std::filesystem::path& programFolder) {
    namespace fs = std::filesystem;
    const fs::path glyphs = fs::path(VARNEL_PROGRAM_DIR) / "system16/_system";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(glyphs)) {
        const fs::path target =
            programFolder / "system16/_system" / fs::relative(entry.path(), glyphs);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
}

class GlyphProgramFolder {
  public:
    explicit GlyphProgramFolder(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(std::filesystem::path(VARNEL_PROGRAM_DIR) / "varnel-cli",
                                   folder_ / "varnel-cli");
        linkEachGlyphFile(folder_);
    }

    const std::filesystem::path& path() const { return folder_; }
    std::filesystem::path cli() const { return folder_ / "varnel-cli"; }
    // A glyph file by its name under system16/_system ("JAPANESE/ms1.bin").
    std::filesystem::path glyphFile(const std::string& name) const {
        return folder_ / "system16/_system" / name;
    }

    void spoil(const std::string& name, GlyphFileFault fault) const {
        const std::filesystem::path file = glyphFile(name);
        std::filesystem::remove(file);
        if (fault == GlyphFileFault::Fifo) {
            ::mkfifo(file.c_str(), 0644);
        } else if (fault == GlyphFileFault::Folder) {
            std::filesystem::create_directory(file);
        }
    }

  private:
    std::filesystem::path folder_;
};

}  // namespace varnel::testing
