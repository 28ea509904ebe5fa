#include "common/in_place_rewrite.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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
    if (bytes.size() > kLargestRecoverableContent) {
        return refused(shown, whyNotReplaced, "it is too large for a recovery copy");
    }
    // Neither a link put in its place nor a FIFO is followed or waited on.
    const int fd =
        calls.open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return writeFailure(shown, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        calls.close(fd);
        return refused(shown, whyNotReplaced, "it is no regular file");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    // One in-place save of a file at a time: a second waits until the first is done.
    ::flock(fd, LOCK_EX);
    const std::optional<ByteVector> now =
        static_cast<std::uint64_t>(st.st_size) <= kLargestRecoverableContent
            ? readToEnd(fd, kLargestRecoverableContent)
            : std::nullopt;
    if (!now) {
        calls.close(fd);
        return refused(shown, whyNotReplaced,
                       static_cast<std::uint64_t>(st.st_size) > kLargestRecoverableContent
                           ? "it is too large for a recovery copy"
                           : "what it holds cannot be read for a recovery copy");
    }
    const PrivateFolder folder = openRecoveryFolder();
    if (!folder.ok()) {
        calls.close(fd);
        return refused(shown, whyNotReplaced,
                       "no recovery copy of it can be kept: " + folder.problem());
    }
    RecoveryCopy copy;
    copy.target = target;
    copy.earlier = *now;
    copy.savedSize = bytes.size();
    copy.savedChecksum = contentChecksum(bytes);
    copy.owner = ::geteuid();
    copy.device = st.st_dev;
    copy.inode = st.st_ino;
    copy.savedAt = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();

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
    std::string problem;
    std::optional<HeldRecoveryCopy> held = keepRecoveryCopy(folder, copy, problem);
    if (!held) {
        calls.close(fd);
        return refused(
            shown, whyNotReplaced,
            "no recovery copy of it can be kept in " + folder.path().string() + ": " + problem);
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
        // What this save found goes back, never what another copy holds; when it cannot be
        // written back either, the copy stays for the editor's next start.
        keepCopy = rewrite(fd, copy.earlier, calls) != 0;
        result = keepCopy
                     ? writeFailure(shown, ErrorKind::IoError,
                                    std::generic_category().message(error) +
                                        "; what it held before is kept in " + held->file().string())
                     : writeFailure(shown, error);
    }
    if (!keepCopy) {
        held->remove();
    }
    held.reset();
    calls.close(fd);
    if (!result) {
        // The file is whole: what cut-short saves of it left is done with.
        releaseRecoveryCopies(target);
    }
    return result;
}

}  // namespace varnel
