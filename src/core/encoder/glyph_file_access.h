#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace varnel {

// The file system as the glyph reader sees it: one call opens a file, positions it, reads and
// closes it again.  Tests put their own implementation in its place to inject faults.
class GlyphFileAccess {
  public:
    virtual ~GlyphFileAccess() = default;

    // Reads up to dest.size() bytes from the given offset into dest and returns how many
    // arrived (fewer at the end of the file, 0 when the file cannot be read there), or nothing
    // when no file exists at path.
    virtual std::optional<std::size_t> readAt(const std::filesystem::path& path,
                                              std::int64_t offset,
                                              std::span<std::uint8_t> dest) = 0;

    // Why the file at path cannot serve glyphs at all, for the user ("No such file or
    // directory", "it is a FIFO (named pipe), not a file", "Permission denied"); nothing when it
    // can be read (a file too short for a glyph is told glyph by glyph).  By default a file is
    // there when a read of nothing at its start finds it.
    virtual std::optional<std::string> problem(const std::filesystem::path& path) {
        std::uint8_t none = 0;
        if (!readAt(path, 0, std::span<std::uint8_t>(&none, 0))) {
            return std::string("No such file or directory");
        }
        return std::nullopt;
    }

    // The access one encoding pass reads through: it may hold each file open from its first
    // read until it is destroyed at the end of the pass.  Nothing (the default) when the pass
    // reads through this access itself.
    virtual std::unique_ptr<GlyphFileAccess> forOnePass() { return nullptr; }
};

// The real file system: open, read, close for every call, nothing cached between calls; a pass
// opens each file once and reads its glyphs from the open file.  Only a regular file is read: a
// FIFO, a device or a folder counts as no file, and opening one never waits.
GlyphFileAccess& systemGlyphFiles();

}  // namespace varnel
