#include "common/byte_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace varnel {

std::optional<ByteVector> readWholeFile(const std::filesystem::path& path, std::size_t limit) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    ByteVector bytes;
    char chunk[65536];
    while (bytes.size() < limit && in) {
        const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
        in.read(chunk, static_cast<std::streamsize>(want));
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

namespace {

// The temporary files of a save are named ".NAME.varnel-XXXXXX" beside the target, and their
// writer holds a lock on them until it has renamed or removed them.  One that nobody holds was
// left by a save that was killed or lost its power: it goes before the next save of that target.
std::string temporaryPrefix(const std::string& name) {
    return "." + name + ".varnel-";
}

void removeLeftTemporaries(const std::filesystem::path& folder, const std::string& name) {
    const std::string prefix = temporaryPrefix(name);
    constexpr std::size_t kRandomPart = 6;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() != prefix.size() + kRandomPart || entry.rfind(prefix, 0) != 0) {
            continue;
        }
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            S_ISREG(opened.st_mode) && ::lstat(it->path().c_str(), &named) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
            ::unlink(it->path().c_str());
        }
        ::close(fd);
    }
}

// Creates the temporary file of a save and locks it; -1 when that fails.
int createLockedTemporary(std::string& pattern) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string base = pattern;
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            return -1;
        }
        if (::flock(fd, LOCK_EX) != 0) {
            // A file system without locks: nobody can take the file for a left one either.
            return fd;
        }
        // Between creating and locking, a save that cleans up may have taken the file for a
        // left one: it is ours only while the name still leads to it.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::lstat(pattern.c_str(), &named) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
            return fd;
        }
        ::close(fd);
        pattern = base;
    }
    return -1;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& given, const ByteVector& bytes) {
    // A name that is a symbolic link stands for the file it points to: replace that file and
    // keep the link.
    std::error_code linkError;
    std::filesystem::path path = given;
    if (std::filesystem::is_symlink(given, linkError)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(given, linkError);
        if (!linkError) {
            path = resolved;
        }
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    removeLeftTemporaries(folder, path.filename().string());
    std::string pattern =
        (folder / (temporaryPrefix(path.filename().string()) + "XXXXXX")).string();
    int fd = createLockedTemporary(pattern);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
    }
    // The lock stays until the file is renamed or removed, so no other save takes it for one
    // that was left behind.
    if (ok) {
        // A file that is replaced keeps its permissions; a new one gets the usual ones rather
        // than mkstemp's 0600.
        struct stat old {};
        if (::stat(path.c_str(), &old) == 0) {
            ::chmod(pattern.c_str(), old.st_mode & 07777);
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(pattern.c_str(), 0666 & ~mask);
        }
        ok = std::rename(pattern.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        std::remove(pattern.c_str());
    }
    if (::close(fd) != 0) {
        ok = false;
    }
    return ok;
}

void appendU8(ByteVector& out, std::uint8_t v) {
    out.push_back(v);
}

void appendI32(ByteVector& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
}

void appendBytes(ByteVector& out, const std::string& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::optional<std::uint8_t> ByteReader::u8() {
    if (pos_ >= bytes_.size()) {
        return std::nullopt;
    }
    return bytes_[pos_++];
}

std::optional<std::int32_t> ByteReader::i32() {
    if (remaining() < 4) {
        pos_ = bytes_.size();
        return std::nullopt;
    }
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += 4;
    return static_cast<std::int32_t>(u);
}

std::optional<std::string> ByteReader::bytes(std::size_t n) {
    if (remaining() < n) {
        pos_ = bytes_.size();
        return std::nullopt;
    }
    std::string out(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
}

}  // namespace varnel
