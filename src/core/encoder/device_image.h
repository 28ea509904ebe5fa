/*
 * Holds the program's own copy of the badge memory as one fixed-size byte array, zeroed at
 * construction. It turns message and cell numbers into pointers through the offsets of
 * badge_memory. The header and cell accessors do no range check, so callers keep k and c within
 * the counts.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/badge_memory.h"

namespace varnel {

// The program's copy of the badge memory (layout in common/badge_memory.h).
class DeviceImage {
  public:
    static constexpr std::size_t kSize = badge_memory::kSize;
    static constexpr std::size_t kHeaderSize = badge_memory::kHeaderSize;
    static constexpr int kMaxMessages = badge_memory::kMaxMessages;
    static constexpr std::size_t kCellSize = badge_memory::kCellSize;
    static constexpr int kCellCapacity = badge_memory::kCellCapacity;

    static constexpr std::size_t headerOffset(int k) { return badge_memory::headerOffset(k); }
    static constexpr std::size_t cellOffset(int c) { return badge_memory::cellOffset(c); }

    const std::uint8_t* data() const { return bytes_.data(); }
    std::uint8_t* data() { return bytes_.data(); }
    std::uint8_t operator[](std::size_t offset) const { return bytes_[offset]; }

    // Zeroes the whole image, headers and cells alike; the encoding pass calls it before writing
    // any message.
    void clear() { bytes_.fill(0); }

    // Message header k (0..7), 256 bytes.
    std::uint8_t* header(int k) { return bytes_.data() + headerOffset(k); }
    const std::uint8_t* header(int k) const { return bytes_.data() + headerOffset(k); }
    // Bitmap cell c (0..911), 32 bytes.
    std::uint8_t* cell(int c) { return bytes_.data() + cellOffset(c); }
    const std::uint8_t* cell(int c) const { return bytes_.data() + cellOffset(c); }

  private:
    std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace varnel
