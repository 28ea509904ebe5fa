#include "common/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace varnel {

InputFile InputFile::open(const std::filesystem::path& path) {
    InputFile file;
    auto refuse = [&file](int error) {
        file.missing_ = error == ENOENT || error == ENOTDIR;
        file.reason_ = std::strerror(error);
        return std::move(file);
    };
    // What stands there is looked at first, so that no device is opened (a terminal would raise
    // its modem lines).  O_NONBLOCK: should a FIFO or a device take the file's place meanwhile,
    // the open does not wait for a writer or a carrier; the descriptor is looked at again.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return refuse(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        file.notAFile_ = true;
        file.reason_ = notAFileReason(status.st_mode);
        return file;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return refuse(errno);
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        ::close(fd);
        if (S_ISREG(status.st_mode)) {
            return refuse(error);
        }
        file.notAFile_ = true;
        file.reason_ = notAFileReason(status.st_mode);
        return file;
    }
    // A regular file never blocks; the flag is taken off so that reads behave as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    file.fd_ = fd;
    return file;
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      missing_(other.missing_),
      notAFile_(other.notAFile_),
      reason_(std::move(other.reason_)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        missing_ = other.missing_;
        notAFile_ = other.notAFile_;
        reason_ = std::move(other.reason_);
    }
    return *this;
}

InputFile::~InputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int InputFile::release() {
    return std::exchange(fd_, -1);
}

std::string fileKindName(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO (named pipe)";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISREG(mode)) {
        return "a regular file";
    }
    return "no file";
}

std::string notAFileReason(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    return "it is " + fileKindName(mode) + ", not a file";
}

}  // namespace varnel
