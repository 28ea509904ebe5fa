#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/byte_vector.h"
#include "common/error.h"
#include "common/private_folder.h"

namespace varnel {

// A save that has to rewrite a file in place (no temporary file can be made beside it) first
// keeps what the file held in a recovery copy, a new file of its own in a private folder of the
// program (private_folder.h), and removes the copy once the new content is on the disk.  A copy
// that is still there tells of a save that was cut short (killed, power lost): the editor offers
// it at its next start.
//
// A copy is trusted only as the program's own: a regular file of the user's in the private
// folder, no larger than the largest file a copy is made of, whole (its checksum), recording the
// user who made it and the file it was made of (path, device and inode), and when; the file must
// still be that file, last written while that save ran.
struct RecoveryCopy {
    std::filesystem::path file;    // the copy itself
    std::filesystem::path target;  // the file the save rewrote (absolute, links followed)
    ByteVector earlier;            // what the target held before the save
    // The length and checksum of what the save was writing.
    std::uint64_t savedSize = 0;
    std::uint64_t savedChecksum = 0;
    // Who made it, of which file, and when the save began (microseconds since 1970, UTC).
    std::uint32_t owner = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t savedAt = 0;
};

// The largest content a copy is made of: more than the largest document the format allows.
// A larger file is not rewritten in place.
constexpr std::size_t kLargestRecoverableContent = std::size_t{4} << 20;

// What the target of a copy holds now.
enum class RecoveryState {
    Earlier,  // its earlier content: the save had not begun to write
    Saved,    // what the save wrote: it ended, only the copy was left
    Damaged,  // neither: the save was cut short
    Missing,  // nothing readable is there any more
};

// The folders copies are kept in, in turn: $XDG_CACHE_HOME/varnel (~/.cache/varnel), and when
// that cannot be made (no home folder, a system account), ${TMPDIR:-/var/tmp}/varnel-<uid>.
std::vector<std::filesystem::path> recoveryFolders();

// The folder a save keeps its copy in: the first of recoveryFolders() that can be made
// (PrivateFolder::openFirst).
PrivateFolder openRecoveryFolder();

// The checksum the copies keep of a save's content (64-bit FNV-1a).
std::uint64_t contentChecksum(std::span<const std::uint8_t> bytes);

// The copies of a target are named "<name>.<checksum of the path>.<random>.recovery".
std::string recoveryCopyPrefix(const std::filesystem::path& target);

// A copy's bytes: "VARNEL RECOVERY COPY 2\n", the target's path (32-bit length and bytes), the
// owner (32 bits), the target's device and inode, the time of the save, the saved length and
// checksum, the earlier content's length and checksum (64 bits each, all little-endian), then the
// earlier content.
ByteVector recoveryCopyBytes(const RecoveryCopy& copy);
// Nothing when the bytes are not a whole copy (cut short, a wrong checksum, too large).
std::optional<RecoveryCopy> parseRecoveryCopy(const ByteVector& bytes,
                                              const std::filesystem::path& file);

// A copy kept for a save that runs now, locked so that no scan takes it; the lock goes with it.
class HeldRecoveryCopy {
  public:
    HeldRecoveryCopy(HeldRecoveryCopy&& other) noexcept;
    HeldRecoveryCopy& operator=(HeldRecoveryCopy&&) = delete;
    HeldRecoveryCopy(const HeldRecoveryCopy&) = delete;
    HeldRecoveryCopy& operator=(const HeldRecoveryCopy&) = delete;
    ~HeldRecoveryCopy();

    const std::filesystem::path& file() const { return file_; }
    // The save is done with it.
    void remove();

  private:
    friend std::optional<HeldRecoveryCopy> keepRecoveryCopy(const PrivateFolder&,
                                                            const RecoveryCopy&, std::string&);
    HeldRecoveryCopy(const PrivateFolder& folder, std::string name, int fd);

    int folderFd_ = -1;  // a descriptor of the folder of its own
    std::string name_;
    std::filesystem::path file_;
    int fd_ = -1;
};

// Writes a copy as a new file of the folder, flushed to the disk and locked; nothing, with the
// reason in `problem`, when that cannot be done.
std::optional<HeldRecoveryCopy> keepRecoveryCopy(const PrivateFolder& folder,
                                                 const RecoveryCopy& copy, std::string& problem);

RecoveryState recoveryState(const RecoveryCopy& copy);

// Removes the copies of a target that cut-short saves left, once a save has made it whole again,
// and those that were cut short themselves; a copy another save holds right now stays.
void releaseRecoveryCopies(const std::filesystem::path& target);

// The copies left by saves that were cut short, each with its target damaged, oldest first.  A
// copy whose target holds its earlier or its saved content, or is another file now, has done its
// work and is removed on the way; one whose target cannot be read now (a drive not mounted)
// stays for later, and one that a save is using right now is passed by.  Copies that are not the
// program's own are left alone and never offered.
std::vector<RecoveryCopy> interruptedSaves();

// Puts a copy's earlier content back into its target, which then holds it whole; the copy is
// removed when that worked.  A target that is read-only, or is no longer the file the copy was
// made of, is not written.
Error restoreRecoveryCopy(const RecoveryCopy& copy);
// Lets a copy go without writing anything else.
void discardRecoveryCopy(const RecoveryCopy& copy);

}  // namespace varnel
