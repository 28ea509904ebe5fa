#pragma once

#include <string>

#include "common/byte_vector.h"
#include "common/error.h"

namespace varnel {

// An output named on a command line: "-" is standard output, anything else a path written as
// writeFileSafely writes it.
inline constexpr const char* kStandardOutputName = "-";
Error writeOutput(const std::string& name, const ByteVector& bytes);
// Whether an output name lands on this program's standard output: "-", or a path that names the
// same file (/dev/stdout, /proc/self/fd/1, the terminal or pipe standard output goes to).  What
// a command would print there besides goes to the error stream instead.
bool isStandardOutput(const std::string& name);

}  // namespace varnel
