#include "encoder/glyph_file_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/input_file.h"

namespace varnel {

namespace {

class SystemGlyphFiles : public GlyphFileAccess {
  public:
    std::optional<std::size_t> readAt(const std::filesystem::path& path, std::int64_t offset,
                                      std::span<std::uint8_t> dest) override {
        const InputFile file = InputFile::open(path);
        if (!file.ok()) {
            // Nothing there, or something that is no file (a folder, a FIFO, a device): no font
            // file.  A file that is there but cannot be read gives nothing.
            if (file.missing() || file.notAFile()) {
                return std::nullopt;
            }
            return 0;
        }
        const int fd = file.descriptor();
        std::size_t got = 0;
        if (offset >= 0 && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) == offset) {
            while (got < dest.size()) {
                ssize_t n = ::read(fd, dest.data() + got, dest.size() - got);
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n <= 0) {
                    break;
                }
                got += static_cast<std::size_t>(n);
            }
        }
        return got;
    }

    std::optional<std::string> problem(const std::filesystem::path& path) override {
        const InputFile file = InputFile::open(path);
        if (file.ok()) {
            return std::nullopt;
        }
        return file.reason();
    }
};

}  // namespace

GlyphFileAccess& systemGlyphFiles() {
    static SystemGlyphFiles files;
    return files;
}

}  // namespace varnel
