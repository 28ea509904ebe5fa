#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/system_calls.h"

namespace varnel {

using ByteVector = std::vector<std::uint8_t>;

// Whole-file helpers for the program's small binary files.  Reads at most limit bytes; nothing
// when the path is not a readable regular file.
std::optional<ByteVector> readWholeFile(const std::filesystem::path& path,
                                        std::size_t limit = static_cast<std::size_t>(-1));
// Why something is there under the path but cannot be read as a file ("Permission denied", "Is
// a directory"); empty when nothing is there or it can be read.
std::string unreadableReason(const std::filesystem::path& path);

// How a write treats what it finds.
struct WriteOptions {
    // A regular file whose own permissions forbid this user to write it (none of its write
    // bits set, or none that applies to the user) is refused with ErrorKind::ReadOnly, although
    // a rename in its folder could replace it; true writes it all the same, keeping its
    // permissions, as when the user was asked and said so.
    bool evenReadOnly = false;
    // False: a file that cannot be replaced through a temporary file is not written in place
    // either (what the recovery copies themselves are written with).
    bool inPlaceFallback = true;
};

// Writes the bytes to what the path names, in the way that is safe for it:
// - a regular file, a file not there yet, or a link to either: through a temporary file in the
//   same folder, flushed to disk and renamed over the file, so the file holds either its old or
//   its new content; a link stays a link and the file it leads to is replaced.
// - When no temporary file can be made there (a folder the user may not write to, no free
//   inode, a quota) or it cannot be renamed over the file, but the file itself is writable, the
//   file is rewritten in place: the room for the new length is reserved before a byte changes,
//   a recovery copy of what the file held is kept in the user's cache folder (recovery_copy.h)
//   until the new content is on the disk, and a write that fails midway puts the old content
//   back.  Without room or without a recovery copy nothing is written.
// - a character or block device, a FIFO or a socket, directly or through links: written in
//   place, never replaced.  A descriptor the program holds (/dev/stdout, /dev/fd/N) is written
//   through that descriptor.
// A failure's explanation names the path and the system's reason ("cannot write /home/a/x.bge:
// Permission denied"); a read-only file is refused with "cannot write /home/a/x.bge: the file is
// read-only".
Error writeFileSafely(const std::filesystem::path& path, const ByteVector& bytes,
                      WriteOptions options = {}, SystemCalls& calls = systemCalls());

// The same write, for callers that only need to know whether it worked.
bool writeFileAtomically(const std::filesystem::path& path, const ByteVector& bytes);

// An output named on a command line: "-" is standard output, anything else a path written as
// writeFileSafely writes it.
inline constexpr const char* kStandardOutputName = "-";
Error writeOutput(const std::string& name, const ByteVector& bytes);
// Whether an output name lands on this program's standard output: "-", or a path that names the
// same file (/dev/stdout, /proc/self/fd/1, the terminal or pipe standard output goes to).  What
// a command would print there besides goes to the error stream instead.
bool isStandardOutput(const std::string& name);

// Little-endian appenders and a bounded reader for the fixed byte layouts.
void appendU8(ByteVector& out, std::uint8_t v);
void appendI32(ByteVector& out, std::int32_t v);
void appendBytes(ByteVector& out, const std::string& bytes);

class ByteReader {
  public:
    explicit ByteReader(const ByteVector& bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    void seek(std::size_t pos) { pos_ = pos < bytes_.size() ? pos : bytes_.size(); }

    std::optional<std::uint8_t> u8();
    std::optional<std::int32_t> i32();
    // Exactly n bytes, or nothing (the position then stands at the end).
    std::optional<std::string> bytes(std::size_t n);

  private:
    const ByteVector& bytes_;
    std::size_t pos_ = 0;
};

}  // namespace varnel
