/*
 * Forwards each virtual SystemCalls member straight to the system call of the same name, adding
 * nothing, so a derived test class can override any one call while the others stay real.
 */
#include "common/system_calls.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace varnel {

int SystemCalls::open(const char* path, int flags) {
    return ::open(path, flags);
}
int SystemCalls::close(int fd) {
    return ::close(fd);
}
ssize_t SystemCalls::read(int fd, void* buffer, std::size_t count) {
    return ::read(fd, buffer, count);
}
ssize_t SystemCalls::write(int fd, const void* buffer, std::size_t count) {
    return ::write(fd, buffer, count);
}
int SystemCalls::poll(pollfd* fds, nfds_t count, int timeoutMs) {
    return ::poll(fds, count, timeoutMs);
}
int SystemCalls::ioctl(int fd, unsigned long request, void* argument) {
    return ::ioctl(fd, request, argument);
}
int SystemCalls::flock(int fd, int operation) {
    return ::flock(fd, operation);
}
int SystemCalls::isatty(int fd) {
    return ::isatty(fd);
}
int SystemCalls::tcgetattr(int fd, termios* settings) {
    return ::tcgetattr(fd, settings);
}
int SystemCalls::tcsetattr(int fd, int when, const termios* settings) {
    return ::tcsetattr(fd, when, settings);
}
int SystemCalls::tcflush(int fd, int queue) {
    return ::tcflush(fd, queue);
}
int SystemCalls::stat(const char* path, struct stat* status) {
    return ::stat(path, status);
}

ssize_t SystemCalls::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
    return ::pwrite(fd, buffer, count, offset);
}
int SystemCalls::fsync(int fd) {
    return ::fsync(fd);
}
int SystemCalls::ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}
int SystemCalls::fallocate(int fd, int mode, off_t offset, off_t length) {
    return ::fallocate(fd, mode, offset, length);
}
// posix_fallocate returns its error number rather than setting errno, and that number is passed on
// unchanged.
int SystemCalls::posixFallocate(int fd, off_t offset, off_t length) {
    return ::posix_fallocate(fd, offset, length);
}
// mkostemp fills in the trailing XXXXXX of the pattern in place, so the caller reads the created
// name back from the same buffer.
int SystemCalls::mkostemp(char* pattern, int flags) {
    return ::mkostemp(pattern, flags);
}
int SystemCalls::rename(const char* from, const char* to) {
    // std::rename maps to the POSIX rename, which replaces an existing target in one step.
    return std::rename(from, to);
}

SystemCalls& systemCalls() {
    // A single function-local instance, built on first use, is what every defaulted SystemCalls&
    // argument refers to.
    static SystemCalls calls;
    return calls;
}

}  // namespace varnel
