#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace varnel {

// The badge's resident font as its file lays it out: 256 characters in code page order, 12 bytes
// each, one byte per pixel row from the top, bit 7 the leftmost pixel.  The badge draws ASCII
// header entries with it; the preview draws them the same way, each character 6 columns wide
// (bits 7 to 2 of its rows) with its 12 rows on rows 2 to 13 of the 16-row strip.
class ResidentFont {
  public:
    static constexpr int kCharacters = 256;
    static constexpr int kRowsPerCharacter = 12;
    static constexpr std::size_t kFileSize = kCharacters * kRowsPerCharacter;  // 3072
    static constexpr int kColumns = 6;
    static constexpr int kTopRow = 2;

    ResidentFont() = default;
    // A file shorter than 3072 bytes leaves the characters it lacks blank.
    explicit ResidentFont(std::span<const std::uint8_t> fileBytes);

    // The strip columns of a character, left to right (bit r = strip row r).
    std::array<std::uint16_t, kColumns> columns(std::uint8_t character) const;

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace varnel
