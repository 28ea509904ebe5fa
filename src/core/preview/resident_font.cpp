/*
 * Turns the resident font's file bytes into strip columns. The constructor keeps at most 3072
 * bytes. columns() transposes a character's 12 row bytes into 6 column bitmasks placed on strip
 * rows 2 to 13.
 */
#include "preview/resident_font.h"

#include <algorithm>

namespace varnel {

ResidentFont::ResidentFont(std::span<const std::uint8_t> fileBytes)
    : bytes_(fileBytes.begin(), fileBytes.begin() + static_cast<std::ptrdiff_t>(
                                                        std::min(fileBytes.size(), kFileSize))) {}

std::array<std::uint16_t, ResidentFont::kColumns> ResidentFont::columns(
    std::uint8_t character) const {
    std::array<std::uint16_t, kColumns> out{};
    // Each character takes 12 consecutive bytes, so character 0x41 starts at byte 780.
    const std::size_t first = std::size_t{character} * kRowsPerCharacter;
    for (int row = 0; row < kRowsPerCharacter; ++row) {
        const std::size_t at = first + static_cast<std::size_t>(row);
        // Rows past the end of a short file read as empty.
        const unsigned bits = at < bytes_.size() ? bytes_[at] : 0U;
        for (int column = 0; column < kColumns; ++column) {
            // Bit 7 is column 0 and only bits 7 to 2 are used; font row r sets strip bit r + 2.
            if ((bits & (0x80U >> column)) != 0) {
                out[static_cast<std::size_t>(column)] |=
                    static_cast<std::uint16_t>(1U << (row + kTopRow));
            }
        }
    }
    return out;
}

}  // namespace varnel
