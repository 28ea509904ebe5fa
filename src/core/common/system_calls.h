#pragma once

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>

namespace varnel {

// The one seam between the program and the system for serial ports and file writes: each call
// behaves as the system call of the same name (result and errno; posixFallocate, like
// posix_fallocate, returns the error number).  Tests derive from it to inject faults.
class SystemCalls {
  public:
    virtual ~SystemCalls() = default;

    virtual int open(const char* path, int flags);
    virtual int close(int fd);
    virtual ssize_t read(int fd, void* buffer, std::size_t count);
    virtual ssize_t write(int fd, const void* buffer, std::size_t count);
    virtual int poll(pollfd* fds, nfds_t count, int timeoutMs);
    virtual int ioctl(int fd, unsigned long request, void* argument);
    virtual int flock(int fd, int operation);
    virtual int isatty(int fd);
    virtual int tcgetattr(int fd, termios* settings);
    virtual int tcsetattr(int fd, int when, const termios* settings);
    virtual int tcflush(int fd, int queue);
    virtual int stat(const char* path, struct stat* status);

    // Files.
    virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset);
    virtual int fsync(int fd);
    virtual int ftruncate(int fd, off_t length);
    virtual int fallocate(int fd, int mode, off_t offset, off_t length);
    virtual int posixFallocate(int fd, off_t offset, off_t length);
    virtual int mkostemp(char* pattern, int flags);
    virtual int rename(const char* from, const char* to);
};

// The real calls.
SystemCalls& systemCalls();

}  // namespace varnel
