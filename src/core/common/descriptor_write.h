#pragma once

#include <string>

#include "common/byte_vector.h"
#include "common/error.h"
#include "common/system_calls.h"

namespace varnel {

// Writes every byte to an open descriptor, waiting where a non-blocking one is full; 0, or the
// system's error number.
int writeAll(int fd, const ByteVector& bytes, SystemCalls& calls = systemCalls());

// Writes the bytes to a descriptor the program holds (standard output, /dev/fd/N) after what it
// printed before, and flushes them to the disk when it is a regular file.  A failure names
// `shown`.
Error writeToDescriptor(const std::string& shown, int fd, const ByteVector& bytes);

}  // namespace varnel
