#pragma once

#include <cstdint>
#include <vector>

namespace varnel {

// The bytes of a file or of a record, as read or about to be written.
using ByteVector = std::vector<std::uint8_t>;

}  // namespace varnel
