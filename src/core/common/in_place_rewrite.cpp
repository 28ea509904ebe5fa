#include "common/in_place_rewrite.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "common/recovery_copy.h"
#include "common/whole_file.h"
#include "common/write_failure.h"

namespace varnel {

namespace {

namespace fs = std::filesystem;

// Writes every byte from the file's first one; 0, or the system's error number.
int writeFromStart(int fd, const ByteVector& bytes, SystemCalls& calls) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            calls.pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Makes the file hold exactly these bytes, on the disk; 0, or the system's error number.
int rewrite(int fd, const ByteVector& bytes, SystemCalls& calls) {
    int error = writeFromStart(fd, bytes, calls);
    if (error == 0 && calls.ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        error = errno;
    }
    if (error == 0 && calls.fsync(fd) != 0) {
        error = errno;
    }
    return error;
}

// Why nothing was written although the file itself is writable: no temporary file, and no
// recovery copy either.
Error refused(const std::string& shown, int whyNotReplaced, const std::string& why) {
    return writeFailure(shown, ErrorKind::IoError,
                        std::generic_category().message(whyNotReplaced) + ", and " + why);
}

}  // namespace

Error rewriteInPlace(const std::string& shown, const fs::path& target, const ByteVector& bytes,
                     int whyNotReplaced, SystemCalls& calls) {
    const std::optional<fs::path> folder = recoveryFolder();
    if (!folder) {
        return refused(shown, whyNotReplaced, "there is no home folder for a recovery copy");
    }
    const std::optional<ByteVector> now = readWholeFile(target);
    if (!now) {
        return refused(shown, whyNotReplaced, "what it holds cannot be read for a recovery copy");
    }
    RecoveryCopy copy;
    copy.file = recoveryCopyPath(*folder, target);
    copy.target = target;
    copy.earlier = *now;
    copy.savedSize = bytes.size();
    copy.savedChecksum = contentChecksum(bytes);
    // A save of this file that was cut short left it damaged: the content to go back to is still
    // the one its copy holds.
    if (std::optional<RecoveryCopy> left = recoveryCopyFor(*folder, target);
        left && recoveryState(*left, now) == RecoveryState::Damaged) {
        copy.earlier = left->earlier;
    }

    const int fd = calls.open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return writeFailure(shown, errno);
    }
    // Room for the new length first, without changing the file: a disk too full for it fails
    // here.  A file system that cannot reserve that way gets posix_fallocate once the copy is
    // kept, since that may grow the file.
    bool reserved = true;
    if (!bytes.empty() &&
        calls.fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0) {
        const int error = errno;
        if (error != EOPNOTSUPP && error != ENOSYS) {
            calls.close(fd);
            return writeFailure(shown, error);
        }
        reserved = false;
    }
    if (const Error kept = keepRecoveryCopy(*folder, copy)) {
        calls.close(fd);
        return refused(
            shown, whyNotReplaced,
            "no recovery copy of it can be kept in " + folder->string() + ": " + kept.reason);
    }
    const int held = holdRecoveryCopy(copy.file);
    if (held < 0) {
        calls.close(fd);
        return refused(shown, whyNotReplaced,
                       "its recovery copy in " + folder->string() + " was taken away");
    }

    int error = 0;
    if (!reserved) {
        error = calls.posixFallocate(fd, 0, static_cast<off_t>(bytes.size()));
    }
    if (error == 0) {
        error = rewrite(fd, bytes, calls);
    }
    Error result;
    bool keepCopy = false;
    if (error != 0) {
        // The earlier content fits where it was; when it cannot be written back either, the
        // copy stays for the next save and the next start of the editor.
        keepCopy = rewrite(fd, copy.earlier, calls) != 0;
        result = keepCopy
                     ? writeFailure(shown, ErrorKind::IoError,
                                    std::generic_category().message(error) +
                                        "; what it held before is kept in " + copy.file.string())
                     : writeFailure(shown, error);
    }
    calls.close(fd);
    if (!keepCopy) {
        removeRecoveryCopy(copy.file);
    }
    ::close(held);
    return result;
}

}  // namespace varnel
