#include "common/safe_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "common/descriptor_write.h"
#include "common/in_place_rewrite.h"
#include "common/input_file.h"
#include "common/recovery_copy.h"
#include "common/write_failure.h"

namespace varnel {

namespace {

namespace fs = std::filesystem;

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
int createLockedTemporary(std::string& pattern, SystemCalls& calls) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string base = pattern;
        const int fd = calls.mkostemp(pattern.data(), O_CLOEXEC);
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

// Links followed before a path counts as a loop, as the kernel counts them.
constexpr int kMaxLinkHops = 40;

bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The descriptor number when an absolute, link-free path names one of this process's open
// descriptors: /proc/<pid>/fd/N or /proc/<pid>/task/<tid>/fd/N.
std::optional<int> ownDescriptor(const fs::path& path) {
    std::vector<std::string> parts;
    for (const fs::path& part : path.relative_path()) {
        parts.push_back(part.string());
    }
    if (parts.size() == 6 && parts[2] == "task") {
        parts.erase(parts.begin() + 2, parts.begin() + 4);
    }
    if (parts.size() != 4 || parts[0] != "proc" || parts[2] != "fd" || !allDigits(parts[1]) ||
        !allDigits(parts[3]) || parts[1] != std::to_string(::getpid()) || parts[3].size() > 9) {
        return std::nullopt;
    }
    return std::stoi(parts[3]);
}

struct ResolvedPath {
    fs::path path;                  // absolute, without links (as far as it exists)
    std::optional<int> descriptor;  // the path names this open descriptor of the process
};

// Follows the links of a path one part at a time, as the kernel does, so a link to a file is
// replaced at the file it leads to.  It stops at a link to one of the process's own descriptors,
// where /dev/stdout and /dev/fd/N lead, because that link names an open file, not a path.
ResolvedPath resolveLinks(const fs::path& given) {
    std::error_code ec;
    fs::path absolute = fs::absolute(given, ec);
    if (ec) {
        return {given, std::nullopt};
    }
    const fs::path relative = absolute.relative_path();
    std::vector<fs::path> pending(relative.begin(), relative.end());
    std::reverse(pending.begin(), pending.end());  // the next part is at the back
    fs::path done = "/";
    int hops = 0;
    while (!pending.empty()) {
        const fs::path part = pending.back();
        pending.pop_back();
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            done = done.parent_path();
            continue;
        }
        const fs::path candidate = done / part;
        if (pending.empty()) {
            if (auto fd = ownDescriptor(candidate)) {
                return {candidate, fd};
            }
        }
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            done = candidate;
            continue;
        }
        fs::path target = fs::read_symlink(candidate, ec);
        if (ec || ++hops > kMaxLinkHops) {
            // Left to the open, which reports the loop or the unreadable link itself.
            return {absolute, std::nullopt};
        }
        if (target.is_absolute()) {
            done = "/";
        }
        const fs::path targetParts = target.relative_path();
        std::vector<fs::path> parts(targetParts.begin(), targetParts.end());
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    }
    return {done, std::nullopt};
}

// Opens a device or a FIFO and writes to it as it is.
Error writeToDevice(const std::string& shown, const fs::path& target, const ByteVector& bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return writeFailure(shown, errno);
    }
    int error = writeAll(fd, bytes);
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? Error{} : writeFailure(shown, error);
}

// A socket file takes the bytes over a stream connection.
Error writeToSocket(const std::string& shown, const fs::path& target, const ByteVector& bytes) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& name = target.native();
    if (name.size() >= sizeof address.sun_path) {
        return writeFailure(shown, ENAMETOOLONG);
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return writeFailure(shown, errno);
    }
    int error = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = errno;
    }
    std::size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR) {
            error = errno;
        } else if (n > 0) {
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return error == 0 ? Error{} : writeFailure(shown, error);
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Whether a file's own permissions keep this user from writing it: none of its write bits is
// set (which holds the superuser back too, as editors do), or none that applies to the user.
bool forbidsWriting(const fs::path& path, const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return true;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// The temporary-file route for a regular file (old holds what is there) or a new one.  When the
// temporary file cannot be made or renamed over an existing file, that file is rewritten in
// place.
Error replaceAtomically(const std::string& shown, const fs::path& target, const ByteVector& bytes,
                        const struct stat* old, SystemCalls& calls) {
    const bool inPlace = old != nullptr;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    removeLeftTemporaries(folder, name);
    std::string temporary = (folder / (temporaryPrefix(name) + "XXXXXX")).string();
    const int fd = createLockedTemporary(temporary, calls);
    if (fd < 0) {
        const int error = errno;
        return inPlace ? rewriteInPlace(shown, target, bytes, error, calls)
                       : writeFailure(shown, error);
    }
    int error = writeAll(fd, bytes, calls);
    if (error == 0 && calls.fsync(fd) != 0) {
        error = errno;
    }
    if (error == 0) {
        // A file that is replaced keeps its permissions and, where allowed, its owner; a new one
        // gets the usual permissions rather than those of a temporary file.
        if (old != nullptr) {
            ::fchmod(fd, old->st_mode & 07777);
            [[maybe_unused]] int owned = ::fchown(fd, old->st_uid, old->st_gid);
        } else {
            ::fchmod(fd, newFileMode());
        }
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        ::close(fd);
        return writeFailure(shown, error);
    }
    // The lock stays until the file is renamed or removed, so no other save takes it for one
    // that was left behind.  What it holds is on the disk already (fsync above).
    if (calls.rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        ::close(fd);
        return inPlace ? rewriteInPlace(shown, target, bytes, error, calls)
                       : writeFailure(shown, error);
    }
    ::close(fd);
    syncFolder(folder);
    // The file is whole again: a copy that a save cut short left of it is done with.
    releaseRecoveryCopies(target);
    return {};
}

}  // namespace

Error writeFileSafely(const std::filesystem::path& path, const ByteVector& bytes,
                      WriteOptions options, SystemCalls& calls) {
    const std::string shown = path.string();
    const ResolvedPath target = resolveLinks(path);
    if (target.descriptor) {
        if (options.regularFileOnly) {
            return writeFailure(shown, ErrorKind::IoError, "it is an open descriptor, not a file");
        }
        return writeToDescriptor(shown, *target.descriptor, bytes);
    }
    struct stat st {};
    if (::stat(target.path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            return writeFailure(shown, errno);
        }
        return replaceAtomically(shown, target.path, bytes, nullptr, calls);
    }
    if (options.regularFileOnly && !S_ISREG(st.st_mode)) {
        return writeFailure(shown, ErrorKind::IoError, notAFileReason(st.st_mode));
    }
    if (S_ISREG(st.st_mode)) {
        if (!options.evenReadOnly && forbidsWriting(target.path, st)) {
            return writeFailure(shown, ErrorKind::ReadOnly, kReadOnlyReason);
        }
        return replaceAtomically(shown, target.path, bytes, &st, calls);
    }
    if (S_ISDIR(st.st_mode)) {
        return writeFailure(shown, EISDIR);
    }
    if (S_ISSOCK(st.st_mode)) {
        return writeToSocket(shown, target.path, bytes);
    }
    return writeToDevice(shown, target.path, bytes);
}

Error writeSettingsFile(const std::filesystem::path& path, const ByteVector& bytes) {
    WriteOptions options;
    options.regularFileOnly = true;
    return writeFileSafely(path, bytes, options);
}

bool isReadOnlyFile(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && forbidsWriting(path, st);
}

}  // namespace varnel
