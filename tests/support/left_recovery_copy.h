#pragma once

// What an in-place save that was killed midway leaves: a recovery copy of the file's earlier
// content, made as the save makes it (in the recovery folder of the moment, recording the file
// and the time), and no longer held by anyone.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "common/recovery_copy.h"

namespace varnel::testing {

inline std::int64_t microsecondsNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The copy a save of `target` (which holds `earlier` then) leaves when it dies while writing
// `saved`; its file, or an empty path when the target is not there or no copy could be kept.
inline std::filesystem::path leaveRecoveryCopy(const std::filesystem::path& target,
                                               const ByteVector& earlier, const ByteVector& saved,
                                               std::int64_t savedAt = microsecondsNow()) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        return {};
    }
    RecoveryCopy copy;
    copy.target = target;
    copy.earlier = earlier;
    copy.savedSize = saved.size();
    copy.savedChecksum = contentChecksum(saved);
    copy.owner = ::geteuid();
    copy.device = st.st_dev;
    copy.inode = st.st_ino;
    copy.savedAt = savedAt;
    const PrivateFolder folder = openRecoveryFolder();
    std::string problem;
    std::optional<HeldRecoveryCopy> held = keepRecoveryCopy(folder, copy, problem);
    // The save dies: its lock goes, the copy stays.
    return held ? held->file() : std::filesystem::path();
}

}  // namespace varnel::testing
