/*
 * Sends a command's output either to the process's standard output descriptor or, for any other
 * name, through writeFileSafely, and tells whether a name ends up on standard output.
 */
#include "common/standard_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/descriptor_write.h"
#include "common/safe_save.h"

namespace varnel {

Error writeOutput(const std::string& name, const ByteVector& bytes) {
    if (name == kStandardOutputName) {
        return writeToDescriptor("standard output", STDOUT_FILENO, bytes);
    }
    return writeFileSafely(name, bytes);
}

bool isStandardOutput(const std::string& name) {
    if (name == kStandardOutputName) {
        return true;
    }
    struct stat named {};
    struct stat output {};
    // Two names count as the same when device and inode match, so /dev/stdout or the terminal
    // itself qualifies; a name stat cannot reach counts as not standard output.
    return ::stat(name.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 &&
           named.st_dev == output.st_dev && named.st_ino == output.st_ino;
}

}  // namespace varnel
