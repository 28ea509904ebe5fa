#pragma once

#include <filesystem>
#include <string>

#include "common/error.h"
#include "common/safe_save.h"
#include "common/system_calls.h"

namespace varnel {

// The fallback of writeFileSafely for an existing regular file that cannot be replaced through a
// temporary file (whyNotReplaced: the system's error number of that attempt), shown as `shown`:
// 1. the room for the new length is reserved (fallocate, keeping the file's size), so a disk too
//    full fails here, before anything changed;
// 2. a recovery copy of what the file holds is kept in the user's cache folder and flushed (a
//    copy that an earlier save cut short left stays the content to go back to); without one,
//    nothing is written;
// 3. the new bytes are written from the start, the file is cut to their length and flushed;
//    when any of that fails, the earlier content is written back;
// 4. the copy is removed.  It stays only when a write failed and the earlier content could not
//    be written back either (the error then says where it is), or when the program was stopped
//    midway: the next save of the file and the editor's next start then find it.
Error rewriteInPlace(const std::string& shown, const std::filesystem::path& target,
                     const ByteVector& bytes, int whyNotReplaced, SystemCalls& calls);

}  // namespace varnel
