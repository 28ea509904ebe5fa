#pragma once

#include <filesystem>

#include "common/byte_vector.h"
#include "common/error.h"
#include "common/system_calls.h"

namespace varnel {

// How a write treats what it finds.
struct WriteOptions {
    // A regular file whose own permissions forbid this user to write it (none of its write
    // bits set, or none that applies to the user) is refused with ErrorKind::ReadOnly, although
    // a rename in its folder could replace it; true writes it all the same, keeping its
    // permissions, as when the user was asked and said so.
    bool evenReadOnly = false;
    // True for the program's settings files: anything but a regular file in the file's place
    // (a FIFO, a device, a socket, a descriptor) is refused instead of written to, since it may
    // have nobody reading and would hold the program.
    bool regularFileOnly = false;
};

// Writes the bytes to what the path names, in the way that is safe for it:
// - a regular file, a file not there yet, or a link to either: through a temporary file in the
//   same folder, flushed to disk and renamed over the file, so the file holds either its old or
//   its new content; a link stays a link and the file it leads to is replaced.
// - When no temporary file can be made there (a folder the user may not write to, no free
//   inode, a quota) or it cannot be renamed over the file, but the file itself is writable, the
//   file is rewritten in place: the room for the new length is reserved before a byte changes,
//   a recovery copy of what the file held is kept in a private folder of the program
//   (recovery_copy.h) until the new content is on the disk, and a write that fails midway puts the
//   old content back.  Without room or without a recovery copy nothing is written.
// - a character or block device, a FIFO or a socket, directly or through links: written in
//   place, never replaced.  A descriptor the program holds (/dev/stdout, /dev/fd/N) is written
//   through that descriptor.
// A failure's explanation names the path and the system's reason ("cannot write /home/a/x.bge:
// Permission denied"); a read-only file is refused with "cannot write /home/a/x.bge: the file is
// read-only".
Error writeFileSafely(const std::filesystem::path& path, const ByteVector& bytes,
                      WriteOptions options = {}, SystemCalls& calls = systemCalls());

// A settings file written as writeFileSafely writes it, with regularFileOnly.
Error writeSettingsFile(const std::filesystem::path& path, const ByteVector& bytes);

// Whether a regular file's own permissions keep this user from writing it (as writeFileSafely
// refuses it without evenReadOnly): none of its write bits is set, or none that applies.
bool isReadOnlyFile(const std::filesystem::path& path);

}  // namespace varnel
