/*
 * Opens the program's own folder through a descriptor and does all later work on files relative to
 * it. open checks what stands at the path without following a link, refuses a link, another kind
 * of file or a folder owned by another effective user, and narrows the mode to 0700. openFirst
 * tries candidate folders in order. The member functions list, open, create and remove files
 * through that one descriptor. randomFileName supplies fresh names for createNew.
 */
#include "common/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

namespace varnel {

namespace fs = std::filesystem;

PrivateFolder PrivateFolder::open(const fs::path& path, bool make) {
    PrivateFolder folder;
    folder.path_ = path;
    auto refuse = [&folder](Refusal refusal, const std::string& why) {
        folder.refusal_ = refusal;
        folder.problem_ = folder.path_.string() + " " + why;
        return std::move(folder);
    };
    const fs::path parent = path.parent_path();
    const std::string name = path.filename().string();
    // A bare name or the root has no parent/name pair to open relative to.
    if (parent.empty() || name.empty()) {
        return refuse(Refusal::CannotMake, "is no absolute folder name");
    }
    std::error_code ec;
    if (make) {
        fs::create_directories(parent, ec);
    }
    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        const int error = errno;
        // Without `make`, a missing parent is Missing; with it, create_directories already failed,
        // so the parent cannot be made.
        return refuse(error == ENOENT && !make ? Refusal::Missing : Refusal::CannotMake,
                      "cannot be made: " + std::generic_category().message(error));
    }
    int made = 0;
    // EEXIST is no failure: the openat below decides whether what is there will serve. Another
    // error is kept for the message should the open fail.
    if (make && ::mkdirat(parentFd, name.c_str(), 0700) != 0 && errno != EEXIST) {
        made = errno;
    }
    const int fd =
        ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Saved at once, since fstatat below may overwrite errno.
    const int openError = errno;
    struct stat st {};
    // Looked at without following a link, so the refusal can name what stands there: a link,
    // another kind of file, or nothing.
    const bool there = ::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(parentFd);
    if (fd < 0) {
        if (there && S_ISLNK(st.st_mode)) {
            return refuse(Refusal::Link, "is a symbolic link, not a folder of the program's own");
        }
        if (there && !S_ISDIR(st.st_mode)) {
            return refuse(Refusal::NotAFolder, "is no folder");
        }
        if (!there && !make) {
            return refuse(Refusal::Missing, "is not there");
        }
        return refuse(Refusal::CannotMake, "cannot be made: " + std::generic_category().message(
                                                                    made != 0 ? made : openError));
    }
    // Ownership is checked on the opened descriptor, against the effective user id.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        return refuse(Refusal::Foreign, "belongs to another user");
    }
    // For the user's eyes only; changed through the descriptor, so never on a link's target.
    if ((st.st_mode & 07777) != 0700) {
        ::fchmod(fd, 0700);
    }
    folder.fd_ = fd;
    return folder;
}

// Stops at the first folder that opens, or at a Link or Foreign refusal. Any other refusal only
// moves on, and the first one is kept for the report. With [cache, tmp], a cache that cannot be
// made and a tmp that opens gives tmp; when both fail, the cache's refusal is returned.
PrivateFolder PrivateFolder::openFirst(const std::vector<fs::path>& paths) {
    std::optional<PrivateFolder> first;
    for (const fs::path& path : paths) {
        PrivateFolder folder = open(path, true);
        if (folder.ok() || folder.refusal() == Refusal::Link ||
            folder.refusal() == Refusal::Foreign) {
            // Someone else's folder, or a link to anywhere, where the program's own should be:
            // nothing goes there, nor elsewhere in its stead without the user knowing.
            return folder;
        }
        if (!first) {
            first = std::move(folder);
        }
    }
    // Reached only with an empty list.
    if (!first) {
        PrivateFolder none;
        none.refusal_ = Refusal::CannotMake;
        none.problem_ = "there is no folder to make";
        return none;
    }
    return std::move(*first);
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      refusal_(other.refusal_),
      problem_(std::move(other.problem_)) {}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        refusal_ = other.refusal_;
        problem_ = std::move(other.problem_);
    }
    return *this;
}

PrivateFolder::~PrivateFolder() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::vector<std::string> PrivateFolder::names(const std::string& suffix) const {
    std::vector<std::string> found;
    if (fd_ < 0) {
        return found;
    }
    // A descriptor of its own: readdir moves the position of the one it reads.
    const int listed = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return found;
    }
    DIR* dir = ::fdopendir(listed);
    if (dir == nullptr) {
        ::close(listed);
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Matches by name only: kept when strictly longer than the suffix and ending with it. With
        // ".recovery", "a.1.recovery" is kept, but ".recovery" alone, "." and ".." are not.
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            found.push_back(name);
        }
    }
    ::closedir(dir);
    return found;
}

int PrivateFolder::openOwnFile(const std::string& name, off_t limit) const {
    if (fd_ < 0) {
        return -1;
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer. The fstat below then refuses
    // it, since only a regular file is accepted.
    const int fd =
        ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_size > limit) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

int PrivateFolder::createNew(const std::string& name) const {
    if (fd_ < 0) {
        // Set so that a caller reading errno after -1 sees a reason even when the folder never
        // opened.
        errno = EBADF;
        return -1;
    }
    // O_EXCL with O_NOFOLLOW fails with EEXIST on any entry of that name, a link included, so a
    // file already there is never opened.
    return ::openat(fd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void PrivateFolder::remove(const std::string& name) const {
    if (fd_ >= 0 && ::unlinkat(fd_, name.c_str(), 0) == 0) {
        // The folder is flushed only after a removal succeeded, so that the removal reaches the
        // disk.
        sync();
    }
}

void PrivateFolder::sync() const {
    if (fd_ >= 0) {
        ::fsync(fd_);
    }
}

std::string randomFileName(const std::string& prefix, const std::string& suffix) {
    unsigned char bytes[8] = {};
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked; the loop gathers the rest and stops on an
    // error.
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got < sizeof bytes) {
        // No random source: the process and the clock still tell two writers apart, and the
        // file is made only when the name is new.
        static std::atomic<unsigned long long> count{0};
        // The process id, the clock's seconds and a per-process counter are XORed; the counter
        // separates two calls within one second.
        const unsigned long long stamp = (static_cast<unsigned long long>(::getpid()) << 40) ^
                                         static_cast<unsigned long long>(::time(nullptr)) ^
                                         (++count << 20);
        for (std::size_t i = 0; i < sizeof bytes; ++i) {
            bytes[i] = static_cast<unsigned char>(stamp >> (8 * i));
        }
    }
    char hex[17];
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        // The size 3 leaves room for two digits and their terminator, so the last call ends the
        // string at hex[16].
        std::snprintf(hex + 2 * i, 3, "%02x", bytes[i]);
    }
    return prefix + hex + suffix;
}

}  // namespace varnel
