#include "common/descriptor_write.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/write_failure.h"

namespace varnel {

namespace {

// Flushes a regular file; other kinds (terminals, pipes) have nothing to flush.
int syncIfRegular(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0) {
        return errno;
    }
    return 0;
}

}  // namespace

int writeAll(int fd, const ByteVector& bytes, SystemCalls& calls) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A descriptor handed over non-blocking: wait until it takes more.
                pollfd ready{fd, POLLOUT, 0};
                ::poll(&ready, 1, -1);
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

Error writeToDescriptor(const std::string& shown, int fd, const ByteVector& bytes) {
    // What the program printed before comes first.
    std::fflush(nullptr);
    int error = writeAll(fd, bytes);
    if (error == 0) {
        error = syncIfRegular(fd);
    }
    return error == 0 ? Error{} : writeFailure(shown, error);
}

}  // namespace varnel
