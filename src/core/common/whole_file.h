#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "common/byte_vector.h"

namespace varnel {

// Reads a small binary file whole, at most limit bytes; nothing when the path is not a readable
// regular file.  A FIFO or a device under the path is refused without waiting on it.
std::optional<ByteVector> readWholeFile(const std::filesystem::path& path,
                                        std::size_t limit = static_cast<std::size_t>(-1));
// Reads an open descriptor from where it stands to its end: nothing when that is more than
// limit bytes or a read fails.
std::optional<ByteVector> readToEnd(int fd, std::size_t limit);
// Why something is there under the path but cannot be read as a file ("Permission denied", "Is
// a directory"); empty when nothing is there or it can be read.
std::string unreadableReason(const std::filesystem::path& path);

}  // namespace varnel
