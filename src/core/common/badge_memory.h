#pragma once

#include <cstddef>

// The badge's memory as the program fills and writes it.  Every offset is a badge address.
namespace varnel::badge_memory {

inline constexpr std::size_t kSize = 32768;

// Message header k (0..7) of the send sequence: 256 bytes at kHeaderBase + kHeaderSize * k.
inline constexpr std::size_t kHeaderBase = 0x0600;
inline constexpr std::size_t kHeaderSize = 0x100;
inline constexpr int kMaxMessages = 8;

// Bitmap cell c: 32 bytes (16 rows of 16 pixels) at kCellBase + kCellSize * c.
inline constexpr std::size_t kCellBase = 0x0E00;
inline constexpr std::size_t kCellSize = 32;
inline constexpr int kCellCapacity = 912;

constexpr std::size_t headerOffset(int k) {
    return kHeaderBase + kHeaderSize * static_cast<std::size_t>(k);
}
constexpr std::size_t cellOffset(int c) {
    return kCellBase + kCellSize * static_cast<std::size_t>(c);
}

static_assert(cellOffset(kCellCapacity) == kSize);
static_assert(headerOffset(kMaxMessages) == kCellBase);

}  // namespace varnel::badge_memory
