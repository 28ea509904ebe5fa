#include "common/recovery_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <system_error>

#include "common/byte_reader.h"
#include "common/safe_save.h"
#include "common/user_folders.h"
#include "common/whole_file.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "VARNEL RECOVERY COPY\n";
constexpr std::string_view kSuffix = ".recovery";
// The target's own name goes into the copy's name for people who look into the folder; a long
// one is cut, the checksum of the whole path tells the copies apart.
constexpr std::size_t kNameBytes = 80;

void appendU32(ByteVector& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void appendU64(ByteVector& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

std::optional<std::uint64_t> readUnsigned(ByteReader& in, int bytes) {
    auto raw = in.bytes(static_cast<std::size_t>(bytes));
    if (!raw) {
        return std::nullopt;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v |= static_cast<std::uint64_t>(
                 static_cast<unsigned char>((*raw)[static_cast<std::size_t>(i)]))
             << (8 * i);
    }
    return v;
}

bool sameFile(int fd, const fs::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

}  // namespace

std::optional<fs::path> recoveryFolder() {
    return userCacheFolder();
}

std::uint64_t contentChecksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

fs::path recoveryCopyPath(const fs::path& folder, const fs::path& target) {
    const std::string& whole = target.native();
    std::string name = target.filename().string().substr(0, kNameBytes);
    char checksum[17];
    std::snprintf(checksum, sizeof checksum, "%016llx",
                  static_cast<unsigned long long>(contentChecksum(std::span(
                      reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size()))));
    return folder / (name + "." + checksum + std::string(kSuffix));
}

ByteVector recoveryCopyBytes(const RecoveryCopy& copy) {
    ByteVector out(kMagic.begin(), kMagic.end());
    const std::string& target = copy.target.native();
    appendU32(out, static_cast<std::uint32_t>(target.size()));
    appendBytes(out, target);
    appendU64(out, copy.savedSize);
    appendU64(out, copy.savedChecksum);
    appendU64(out, copy.earlier.size());
    appendU64(out, contentChecksum(copy.earlier));
    out.insert(out.end(), copy.earlier.begin(), copy.earlier.end());
    return out;
}

std::optional<RecoveryCopy> parseRecoveryCopy(const ByteVector& bytes, const fs::path& file) {
    ByteReader in(bytes);
    auto magic = in.bytes(kMagic.size());
    if (!magic || *magic != kMagic) {
        return std::nullopt;
    }
    auto pathLength = readUnsigned(in, 4);
    auto target = pathLength ? in.bytes(*pathLength) : std::nullopt;
    auto savedSize = readUnsigned(in, 8);
    auto savedChecksum = readUnsigned(in, 8);
    auto earlierSize = readUnsigned(in, 8);
    auto earlierChecksum = readUnsigned(in, 8);
    if (!target || target->empty() || !earlierChecksum || in.remaining() != *earlierSize) {
        return std::nullopt;
    }
    RecoveryCopy copy;
    copy.file = file;
    copy.target = *target;
    copy.earlier.assign(bytes.begin() + static_cast<std::ptrdiff_t>(in.position()), bytes.end());
    copy.savedSize = *savedSize;
    copy.savedChecksum = *savedChecksum;
    if (contentChecksum(copy.earlier) != *earlierChecksum) {
        return std::nullopt;
    }
    return copy;
}

std::optional<RecoveryCopy> recoveryCopyFor(const fs::path& folder, const fs::path& target) {
    const fs::path file = recoveryCopyPath(folder, target);
    std::optional<ByteVector> bytes = readWholeFile(file);
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<RecoveryCopy> copy = parseRecoveryCopy(*bytes, file);
    if (!copy || copy->target != target) {
        return std::nullopt;
    }
    return copy;
}

RecoveryState recoveryState(const RecoveryCopy& copy) {
    return recoveryState(copy, readWholeFile(copy.target));
}

RecoveryState recoveryState(const RecoveryCopy& copy, const std::optional<ByteVector>& now) {
    if (!now) {
        return RecoveryState::Missing;
    }
    if (*now == copy.earlier) {
        return RecoveryState::Earlier;
    }
    if (now->size() == copy.savedSize && contentChecksum(*now) == copy.savedChecksum) {
        return RecoveryState::Saved;
    }
    return RecoveryState::Damaged;
}

Error keepRecoveryCopy(const fs::path& folder, const RecoveryCopy& copy) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) {
        // The copies hold the user's documents: for the user's eyes only.
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
    WriteOptions options;
    options.inPlaceFallback = false;
    return writeFileSafely(recoveryCopyPath(folder, copy.target), recoveryCopyBytes(copy), options);
}

int holdRecoveryCopy(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX) != 0 || !sameFile(fd, file)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void removeRecoveryCopy(const fs::path& file) {
    if (::unlink(file.c_str()) == 0) {
        const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
}

void releaseRecoveryCopy(const fs::path& target) {
    const std::optional<fs::path> folder = recoveryFolder();
    if (!folder) {
        return;
    }
    const fs::path file = recoveryCopyPath(*folder, target);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, file)) {
        removeRecoveryCopy(file);
    }
    ::close(fd);
}

std::vector<RecoveryCopy> interruptedSaves() {
    std::vector<RecoveryCopy> damaged;
    const std::optional<fs::path> folder = recoveryFolder();
    if (!folder) {
        return damaged;
    }
    std::error_code ec;
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path file = it->path();
        const std::string name = file.filename().string();
        if (name.size() <= kSuffix.size() ||
            name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
            continue;
        }
        // A save holds its copy locked until it has removed it.
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, file)) {
            std::optional<ByteVector> bytes = readWholeFile(file);
            std::optional<RecoveryCopy> copy =
                bytes ? parseRecoveryCopy(*bytes, file) : std::nullopt;
            // A file that is no whole copy, or one under a name that is not its target's, is not
            // the program's: it stays as it is.
            if (copy && recoveryCopyPath(*folder, copy->target) == file) {
                switch (recoveryState(*copy)) {
                    case RecoveryState::Damaged:
                        damaged.push_back(std::move(*copy));
                        break;
                    case RecoveryState::Earlier:
                    case RecoveryState::Saved:
                        removeRecoveryCopy(file);
                        break;
                    case RecoveryState::Missing:
                        // Perhaps on a drive that is not mounted now: kept for when it is back.
                        break;
                }
            }
        }
        ::close(fd);
    }
    return damaged;
}

Error restoreRecoveryCopy(const RecoveryCopy& copy) {
    WriteOptions options;
    options.evenReadOnly = true;
    // A successful write of the target removes its copy.
    return writeFileSafely(copy.target, copy.earlier, options);
}

std::string recoveryQuestion(const RecoveryCopy& copy) {
    return "A save of " + copy.target.string() +
           " was cut short, so the file may be damaged.\nIts earlier content was kept in " +
           copy.file.string() + ".\nPut the earlier content back?";
}

}  // namespace varnel
