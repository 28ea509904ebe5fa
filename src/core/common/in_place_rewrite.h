#pragma once

#include <filesystem>
#include <string>

#include "common/error.h"
#include "common/safe_save.h"
#include "common/system_calls.h"

namespace varnel {

// The fallback of writeFileSafely for an existing regular file that cannot be replaced through a
// temporary file (whyNotReplaced: the system's error number of that attempt), shown as `shown`.
// Neither the file nor its content may be larger than kLargestRecoverableContent.
// 1. the file is opened without following a link and locked, so that a second in-place save of
//    it waits for the first;
// 2. the room for the new length is reserved (fallocate, keeping the file's size), so a disk too
//    full fails here, before anything changed;
// 3. a recovery copy of what the file holds is kept, as a new file of the program's private
//    folder (recovery_copy.h), and flushed; without one, nothing is written;
// 4. the new bytes are written from the start, the file is cut to their length and flushed;
//    when any of that fails, what this save found in the file is written back;
// 5. the copy is removed, and with the file whole again, so are the copies that saves of it
//    which were cut short left.  This save's copy stays only when a write failed and the earlier
//    content could not be written back either (the error then says where it is), or when the
//    program was stopped midway: the editor's next start then finds it.
Error rewriteInPlace(const std::string& shown, const std::filesystem::path& target,
                     const ByteVector& bytes, int whyNotReplaced, SystemCalls& calls);

}  // namespace varnel
