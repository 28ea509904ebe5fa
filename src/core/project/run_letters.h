#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/language.h"

namespace varnel {

// The letters of the English and Russian editions as a run of text sets them
// (project/badge_characters.h): for every byte its ink, the lit columns from the first to the
// last, on the 16 rows of the badge.  Bytes below 0x80 are the badge's resident font, drawn on
// rows 2 to 13 as the badge draws them itself; bytes 0x80 to 0xFF are the left 8 columns of the
// edition's single-byte glyph cells, which stand on the same baseline.  Nothing read: every
// letter without ink.
class RunLetters {
  public:
    static constexpr int kMaxInk = 8;
    // A space, and a character without ink inside a run: the advance of a resident character.
    static constexpr int kSpaceColumns = 6;

    struct Letter {
        std::array<std::uint16_t, kMaxInk> columns{};  // bit r = row r, from the first lit column
        std::uint8_t ink = 0;  // columns from the first lit one to the last; 0 = no ink

        // The columns the letter takes in a run: its ink and one dark column after it.
        int advance() const { return ink > 0 ? ink + 1 : kSpaceColumns; }
    };

    const Letter& letter(Language language, std::uint8_t byte) const;

    // One resident character: 12 rows, one byte each from the top, bits 7 to 2 its 6 columns.
    void setResident(std::uint8_t byte, std::span<const std::uint8_t> rows);
    // One single-byte glyph (byte 0x80 to 0xFF) of the English or Russian file: a 32-byte cell.
    void setSingleByte(Language language, std::uint8_t byte, std::span<const std::uint8_t> cell);

  private:
    static Letter trimmed(const std::array<std::uint16_t, kMaxInk>& columns);

    std::array<Letter, 128> resident_{};
    std::array<Letter, 128> western_{};
    std::array<Letter, 128> cyrillic_{};
};

}  // namespace varnel
