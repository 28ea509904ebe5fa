#include "common/recovery_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/byte_reader.h"
#include "common/descriptor_write.h"
#include "common/safe_save.h"
#include "common/user_folders.h"
#include "common/whole_file.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "VARNEL RECOVERY COPY 2\n";
constexpr std::string_view kSuffix = ".recovery";
// The target's own name goes into the copy's name for people who look into the folder; a long
// one is cut, the checksum of the whole path tells the targets apart.
constexpr std::size_t kNameBytes = 80;
constexpr std::size_t kLongestPath = 4096;
// The longest copy: its fixed fields, the longest path and the largest content.
constexpr std::size_t kLargestCopy = 256 + kLongestPath + kLargestRecoverableContent;
// A save that was cut short wrote its target last after it began, and within this time: a file
// written at another time was changed by something else since, and its copy is no longer the
// content to go back to.
constexpr std::int64_t kClockSlackUs = std::int64_t{2} * 1000 * 1000;
constexpr std::int64_t kLongestSaveUs = std::int64_t{10} * 60 * 1000 * 1000;

std::int64_t microsecondsOf(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// Where the target of a copy stands, beyond the states a caller needs.
enum class Standing {
    Earlier,
    Saved,
    Damaged,
    Missing,   // cannot be read now
    Replaced,  // another file stands there now (a link, another inode, no regular file)
    Stale,     // damaged, but written at another time than the save's
};

Standing standingOf(const RecoveryCopy& copy) {
    const int fd =
        ::open(copy.target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ELOOP ? Standing::Replaced : Standing::Missing;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Standing::Missing;
    }
    if (!S_ISREG(st.st_mode) || st.st_dev != copy.device || st.st_ino != copy.inode) {
        ::close(fd);
        return Standing::Replaced;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::optional<ByteVector> now;
    if (size == copy.earlier.size() || size == copy.savedSize) {
        // Only a file of one of the two lengths can be one of the two contents.
        now = readToEnd(fd, static_cast<std::size_t>(size));
    }
    ::close(fd);
    if (now && *now == copy.earlier) {
        return Standing::Earlier;
    }
    if (now && now->size() == copy.savedSize && contentChecksum(*now) == copy.savedChecksum) {
        return Standing::Saved;
    }
    const std::int64_t written = microsecondsOf(st.st_mtim);
    if (written < copy.savedAt - kClockSlackUs || written > copy.savedAt + kLongestSaveUs) {
        return Standing::Stale;
    }
    return Standing::Damaged;
}

// Reads a copy of the folder that no save holds now, locked for as long as fd stays open; fd
// is -1 when the file is not one to read (held, not the user's, too large, a link...).
struct LockedCopy {
    int fd = -1;
    std::optional<RecoveryCopy> copy;
};

LockedCopy readUnheldCopy(const PrivateFolder& folder, const std::string& name) {
    LockedCopy locked;
    locked.fd = folder.openOwnFile(name, static_cast<off_t>(kLargestCopy));
    if (locked.fd < 0) {
        return locked;
    }
    if (::flock(locked.fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(locked.fd);
        locked.fd = -1;
        return locked;
    }
    if (std::optional<ByteVector> bytes = readToEnd(locked.fd, kLargestCopy)) {
        locked.copy = parseRecoveryCopy(*bytes, folder.path() / name);
    }
    // Only the user's own copy under the name of its target counts.
    if (locked.copy && (locked.copy->owner != ::geteuid() ||
                        name.rfind(recoveryCopyPrefix(locked.copy->target), 0) != 0)) {
        locked.copy.reset();
    }
    return locked;
}

}  // namespace

std::vector<fs::path> recoveryFolders() {
    std::vector<fs::path> folders;
    if (std::optional<fs::path> cache = userCacheFolder()) {
        folders.push_back(*cache);
    }
    folders.push_back(userTemporaryFolder());
    return folders;
}

PrivateFolder openRecoveryFolder() {
    return PrivateFolder::openFirst(recoveryFolders());
}

std::uint64_t contentChecksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string recoveryCopyPrefix(const fs::path& target) {
    const std::string& whole = target.native();
    std::string name = target.filename().string().substr(0, kNameBytes);
    char checksum[17];
    std::snprintf(checksum, sizeof checksum, "%016llx",
                  static_cast<unsigned long long>(contentChecksum(std::span(
                      reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size()))));
    return name + "." + checksum + ".";
}

ByteVector recoveryCopyBytes(const RecoveryCopy& copy) {
    ByteVector out(kMagic.begin(), kMagic.end());
    const std::string& target = copy.target.native();
    appendLittleEndian(out, target.size(), 4);
    appendBytes(out, target);
    appendLittleEndian(out, copy.owner, 4);
    appendLittleEndian(out, copy.device, 8);
    appendLittleEndian(out, copy.inode, 8);
    appendLittleEndian(out, static_cast<std::uint64_t>(copy.savedAt), 8);
    appendLittleEndian(out, copy.savedSize, 8);
    appendLittleEndian(out, copy.savedChecksum, 8);
    appendLittleEndian(out, copy.earlier.size(), 8);
    appendLittleEndian(out, contentChecksum(copy.earlier), 8);
    out.insert(out.end(), copy.earlier.begin(), copy.earlier.end());
    return out;
}

std::optional<RecoveryCopy> parseRecoveryCopy(const ByteVector& bytes, const fs::path& file) {
    if (bytes.size() > kLargestCopy) {
        return std::nullopt;
    }
    ByteReader in(bytes);
    auto magic = in.bytes(kMagic.size());
    if (!magic || *magic != kMagic) {
        return std::nullopt;
    }
    auto pathLength = in.littleEndian(4);
    auto target = pathLength && *pathLength <= kLongestPath ? in.bytes(*pathLength) : std::nullopt;
    auto owner = in.littleEndian(4);
    auto device = in.littleEndian(8);
    auto inode = in.littleEndian(8);
    auto savedAt = in.littleEndian(8);
    auto savedSize = in.littleEndian(8);
    auto savedChecksum = in.littleEndian(8);
    auto earlierSize = in.littleEndian(8);
    auto earlierChecksum = in.littleEndian(8);
    if (!target || target->empty() || (*target)[0] != '/' || !earlierChecksum ||
        in.remaining() != *earlierSize || *savedSize > kLargestRecoverableContent) {
        return std::nullopt;
    }
    RecoveryCopy copy;
    copy.file = file;
    copy.target = *target;
    copy.earlier.assign(bytes.begin() + static_cast<std::ptrdiff_t>(in.position()), bytes.end());
    copy.savedSize = *savedSize;
    copy.savedChecksum = *savedChecksum;
    copy.owner = static_cast<std::uint32_t>(*owner);
    copy.device = *device;
    copy.inode = *inode;
    copy.savedAt = static_cast<std::int64_t>(*savedAt);
    if (contentChecksum(copy.earlier) != *earlierChecksum) {
        return std::nullopt;
    }
    return copy;
}

HeldRecoveryCopy::HeldRecoveryCopy(const PrivateFolder& folder, std::string name, int fd)
    : folderFd_(::fcntl(folder.descriptor(), F_DUPFD_CLOEXEC, 0)),
      name_(std::move(name)),
      file_(folder.path() / name_),
      fd_(fd) {}

HeldRecoveryCopy::HeldRecoveryCopy(HeldRecoveryCopy&& other) noexcept
    : folderFd_(std::exchange(other.folderFd_, -1)),
      name_(std::move(other.name_)),
      file_(std::move(other.file_)),
      fd_(std::exchange(other.fd_, -1)) {}

HeldRecoveryCopy::~HeldRecoveryCopy() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (folderFd_ >= 0) {
        ::close(folderFd_);
    }
}

void HeldRecoveryCopy::remove() {
    if (folderFd_ >= 0 && !name_.empty() && ::unlinkat(folderFd_, name_.c_str(), 0) == 0) {
        ::fsync(folderFd_);
    }
    name_.clear();
}

std::optional<HeldRecoveryCopy> keepRecoveryCopy(const PrivateFolder& folder,
                                                 const RecoveryCopy& copy, std::string& problem) {
    const std::string prefix = recoveryCopyPrefix(copy.target);
    std::string name;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        name = randomFileName(prefix, std::string(kSuffix));
        fd = folder.createNew(name);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        problem = std::generic_category().message(errno);
        return std::nullopt;
    }
    // Locked before a byte is in it: a scan passes it by while the save runs.
    ::flock(fd, LOCK_EX);
    int error = writeAll(fd, recoveryCopyBytes(copy));
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error != 0) {
        folder.remove(name);
        ::close(fd);
        problem = std::generic_category().message(error);
        return std::nullopt;
    }
    folder.sync();
    return HeldRecoveryCopy(folder, name, fd);
}

RecoveryState recoveryState(const RecoveryCopy& copy) {
    switch (standingOf(copy)) {
        case Standing::Earlier:
            return RecoveryState::Earlier;
        case Standing::Saved:
            return RecoveryState::Saved;
        case Standing::Damaged:
        case Standing::Stale:
            return RecoveryState::Damaged;
        case Standing::Missing:
        case Standing::Replaced:
            break;
    }
    return RecoveryState::Missing;
}

void releaseRecoveryCopies(const fs::path& target) {
    const std::string prefix = recoveryCopyPrefix(target);
    for (const fs::path& path : recoveryFolders()) {
        const PrivateFolder folder = PrivateFolder::open(path, false);
        for (const std::string& name : folder.names(std::string(kSuffix))) {
            if (name.rfind(prefix, 0) != 0) {
                continue;
            }
            LockedCopy locked = readUnheldCopy(folder, name);
            // A copy under the target's name that is not whole was being written when its save
            // was stopped, before the save touched the file: it goes too.
            if (locked.fd >= 0 && (!locked.copy || locked.copy->target == target)) {
                folder.remove(name);
            }
            if (locked.fd >= 0) {
                ::close(locked.fd);
            }
        }
    }
}

std::vector<RecoveryCopy> interruptedSaves() {
    std::vector<RecoveryCopy> damaged;
    for (const fs::path& path : recoveryFolders()) {
        const PrivateFolder folder = PrivateFolder::open(path, false);
        for (const std::string& name : folder.names(std::string(kSuffix))) {
            LockedCopy locked = readUnheldCopy(folder, name);
            if (locked.copy) {
                switch (standingOf(*locked.copy)) {
                    case Standing::Damaged:
                        damaged.push_back(std::move(*locked.copy));
                        break;
                    case Standing::Earlier:
                    case Standing::Saved:
                        folder.remove(name);
                        break;
                    case Standing::Missing:
                        // Perhaps on a drive that is not mounted now: kept for when it is back.
                    case Standing::Replaced:
                    case Standing::Stale:
                        // Changed by something else since: not the content to go back to, but
                        // not thrown away unasked either; the next save of the file removes it.
                        break;
                }
            }
            if (locked.fd >= 0) {
                ::close(locked.fd);
            }
        }
    }
    std::sort(damaged.begin(), damaged.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.savedAt < b.savedAt; });
    return damaged;
}

Error restoreRecoveryCopy(const RecoveryCopy& copy) {
    const Standing standing = standingOf(copy);
    if (standing == Standing::Replaced || standing == Standing::Missing) {
        return Error::make(ErrorKind::IoError, copy.target.string(),
                           "cannot write " + copy.target.string() +
                               ": it is no longer the file the recovery copy was made of",
                           "it is no longer the file the recovery copy was made of");
    }
    // A read-only file is refused as any save refuses it.  Written through a temporary file
    // where it can be, which also removes the copies of the target.
    const Error written = writeFileSafely(copy.target, copy.earlier);
    if (!written) {
        discardRecoveryCopy(copy);
    }
    return written;
}

void discardRecoveryCopy(const RecoveryCopy& copy) {
    const PrivateFolder folder = PrivateFolder::open(copy.file.parent_path(), false);
    const std::string name = copy.file.filename().string();
    LockedCopy locked = readUnheldCopy(folder, name);
    if (locked.copy && locked.copy->target == copy.target) {
        folder.remove(name);
    }
    if (locked.fd >= 0) {
        ::close(locked.fd);
    }
}

}  // namespace varnel
