/*
 * Reads a path or an open descriptor into a byte vector under a byte limit, and words why a path
 * cannot be read. readWholeFile opens through InputFile, so a FIFO or a device is refused before
 * any read, and it stops quietly at the limit. readToEnd instead gives nothing when the data runs
 * past the limit. unreadableReason checks with stat first and opens without blocking only to learn
 * whether the open succeeds.
 */
#include "common/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "common/input_file.h"

namespace varnel {

std::optional<ByteVector> readWholeFile(const std::filesystem::path& path, std::size_t limit) {
    // Opened without waiting: a FIFO or a device in the file's place is refused, not read.
    InputFile input = InputFile::open(path);
    if (!input.ok()) {
        return std::nullopt;
    }
    ByteVector bytes;
    std::uint8_t chunk[65536];
    // Reaching the limit is not an error: a longer file comes back cut to its first limit bytes.
    // With limit 100000 the reads ask for 65536, then 34464.
    while (bytes.size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
        const ssize_t n = ::read(input.descriptor(), chunk, want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::optional<ByteVector> readToEnd(int fd, std::size_t limit) {
    ByteVector bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return bytes;
        }
        // bytes never grows past limit, so limit - bytes.size() cannot wrap. With limit 10 and 8
        // bytes held, a read of 3 gives nothing.
        if (static_cast<std::size_t>(n) > limit - bytes.size()) {
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

std::string unreadableReason(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A path that is not there, or that runs through something that is no folder, gives empty,
        // as a readable file does.
        return errno == ENOENT || errno == ENOTDIR ? std::string()
                                                   : std::generic_category().message(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return std::generic_category().message(EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        return "not a regular file";
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::generic_category().message(errno);
    }
    ::close(fd);
    return {};
}
}  // namespace varnel
