#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/byte_vector.h"
#include "common/error.h"

namespace varnel {

// A save that has to rewrite a file in place (no temporary file can be made beside it) first
// keeps what the file held in a recovery copy in the user's cache folder, and removes the copy
// once the new content is on the disk.  A copy that is still there tells of a save that was cut
// short (killed, power lost): the next save of that file keeps it as the content to go back to,
// and the editor offers it at its next start.
struct RecoveryCopy {
    std::filesystem::path file;    // the copy itself
    std::filesystem::path target;  // the file the save rewrote (absolute, links followed)
    ByteVector earlier;            // what the target held before the save
    // The length and checksum of what the save was writing.
    std::uint64_t savedSize = 0;
    std::uint64_t savedChecksum = 0;
};

// What the target of a copy holds now.
enum class RecoveryState {
    Earlier,  // its earlier content: the save had not begun to write
    Saved,    // what the save wrote: it ended, only the copy was left
    Damaged,  // neither: the save was cut short
    Missing,  // nothing readable is there any more
};

// Where the copies are kept: $XDG_CACHE_HOME/varnel (~/.cache/varnel); nothing without a home.
std::optional<std::filesystem::path> recoveryFolder();

// The checksum the copies keep of a save's content (64-bit FNV-1a).
std::uint64_t contentChecksum(std::span<const std::uint8_t> bytes);

// The copy's file for a target: "<name>.<checksum of the path>.recovery" in the folder.
std::filesystem::path recoveryCopyPath(const std::filesystem::path& folder,
                                       const std::filesystem::path& target);

// A copy's bytes: "VARNEL RECOVERY COPY\n", the target's path (32-bit length and bytes), the
// saved length and checksum, the earlier content's length and checksum (64-bit each, all
// little-endian), then the earlier content.
ByteVector recoveryCopyBytes(const RecoveryCopy& copy);
// Nothing when the bytes are not a whole copy (cut short, a wrong checksum).
std::optional<RecoveryCopy> parseRecoveryCopy(const ByteVector& bytes,
                                              const std::filesystem::path& file);

// The copy a target has in the folder, if there is a whole one.
std::optional<RecoveryCopy> recoveryCopyFor(const std::filesystem::path& folder,
                                            const std::filesystem::path& target);

RecoveryState recoveryState(const RecoveryCopy& copy);
// The same for a target known to hold `now` (nothing: it cannot be read).
RecoveryState recoveryState(const RecoveryCopy& copy, const std::optional<ByteVector>& now);

// Keeps a copy in the folder (made when missing), flushed to the disk, before a save rewrites
// its target.
Error keepRecoveryCopy(const std::filesystem::path& folder, const RecoveryCopy& copy);
// Locks a kept copy for the save that made it, so a scan passes it by: the locked descriptor,
// or -1 when the copy is gone.  Closing the descriptor ends the lock.
int holdRecoveryCopy(const std::filesystem::path& file);
void removeRecoveryCopy(const std::filesystem::path& file);
// Removes the copy a target has, after a save made it whole through a temporary file; a copy
// that another save holds right now stays.
void releaseRecoveryCopy(const std::filesystem::path& target);

// The copies left by saves that were cut short, each with its target damaged.  A copy whose
// target holds its earlier or its saved content has done its work and is removed on the way; one
// whose target cannot be read now (a drive not mounted) stays for later, and one that a save is
// using right now is passed by.
std::vector<RecoveryCopy> interruptedSaves();

// Puts a copy's earlier content back into its target, which then holds it whole; the copy is
// removed when that worked.
Error restoreRecoveryCopy(const RecoveryCopy& copy);

// The editor's question at start for a save that was cut short.
std::string recoveryQuestion(const RecoveryCopy& copy);

}  // namespace varnel
