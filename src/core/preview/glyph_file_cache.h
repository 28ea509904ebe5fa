#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "encoder/glyph_file_access.h"

namespace varnel {

// Glyph reads served from the files held in memory: each file is read whole at its first use
// and read again when it changed on disk (another size, time or file), which is looked at once
// per pass.  Every read returns what reading the file itself would return; files a pass did not
// use are let go at the start of the next one.
class GlyphFileCache : public GlyphFileAccess {
  public:
    // Starts a pass: the next read of each file looks whether it changed.
    void newPass();

    std::optional<std::size_t> readAt(const std::filesystem::path& path, std::int64_t offset,
                                      std::span<std::uint8_t> dest) override;

  private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::int64_t seconds = 0;
        std::int64_t nanoseconds = 0;
        std::uintmax_t device = 0;
        std::uintmax_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct File {
        Stamp stamp;
        std::vector<std::uint8_t> bytes;
        bool checked = false;
    };

    std::map<std::filesystem::path, File> files_;
};

}  // namespace varnel
