#include "encoder/glyph_file_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "common/input_file.h"

namespace varnel {

namespace {

// What a read finds in a file as InputFile::open left it.
std::optional<std::size_t> readFrom(const InputFile& file, std::int64_t offset,
                                    std::span<std::uint8_t> dest) {
    if (!file.ok()) {
        // Nothing there, or something that is no file (a folder, a FIFO, a device): no font
        // file.  A file that is there but cannot be read gives nothing.
        if (file.missing() || file.notAFile()) {
            return std::nullopt;
        }
        return 0;
    }
    std::size_t got = 0;
    while (offset >= 0 && got < dest.size()) {
        const ssize_t n = ::pread(file.descriptor(), dest.data() + got, dest.size() - got,
                                  static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// One pass's files, each opened at its first read and closed with the pass.
class HeldGlyphFiles : public GlyphFileAccess {
  public:
    std::optional<std::size_t> readAt(const std::filesystem::path& path, std::int64_t offset,
                                      std::span<std::uint8_t> dest) override {
        auto it = open_.find(path);
        if (it == open_.end()) {
            it = open_.emplace(path, InputFile::open(path)).first;
        }
        return readFrom(it->second, offset, dest);
    }

    std::optional<std::string> problem(const std::filesystem::path& path) override {
        return systemGlyphFiles().problem(path);
    }

  private:
    std::map<std::filesystem::path, InputFile> open_;
};

class SystemGlyphFiles : public GlyphFileAccess {
  public:
    std::optional<std::size_t> readAt(const std::filesystem::path& path, std::int64_t offset,
                                      std::span<std::uint8_t> dest) override {
        return readFrom(InputFile::open(path), offset, dest);
    }

    std::optional<std::string> problem(const std::filesystem::path& path) override {
        const InputFile file = InputFile::open(path);
        if (file.ok()) {
            return std::nullopt;
        }
        return file.reason();
    }

    std::unique_ptr<GlyphFileAccess> forOnePass() override {
        return std::make_unique<HeldGlyphFiles>();
    }
};

}  // namespace

GlyphFileAccess& systemGlyphFiles() {
    static SystemGlyphFiles files;
    return files;
}

}  // namespace varnel
