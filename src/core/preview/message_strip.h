#pragma once

#include <cstdint>
#include <vector>

namespace varnel {

// What the badge shows of one message: a strip 16 LEDs high and as many columns wide as its
// header entries draw, with the header fields beside it.
struct MessageStrip {
    static constexpr int kRows = 16;

    int position = 0;             // place in the send sequence, 0 for the first
    char slot = '0';              // the slot character of the send sequence
    std::uint8_t speed = 0;       // header byte 0: '1' + SpeedLevel
    std::uint8_t action = 0;      // header byte 2: 'A' + ActionCode
    std::uint8_t lengthByte = 0;  // header byte 3

    // One entry per column, left to right: bit r set = row r lit, row 0 at the top.
    std::vector<std::uint16_t> columns;
    // One entry per column: non-zero where the column comes after a flash mark.
    std::vector<std::uint8_t> flashing;
    // The first column of every glyph, cell or cell half the strip is made of, ascending.
    std::vector<int> cellStarts;

    // Header bytes read: from byte 4 up to the 0x00 that ends the message (or byte 255).
    int entryBytes = 0;
    // Non-zero header bytes behind that end, up to byte 255: entries the badge never reads.
    int hiddenBytes = 0;
    // The highest bitmap cell an entry names, -1 when none does.
    int highestCell = -1;

    int width() const { return static_cast<int>(columns.size()); }
    bool lit(int row, int column) const {
        return column >= 0 && column < width() && row >= 0 && row < kRows &&
               (unsigned{columns[static_cast<std::size_t>(column)]} >> row & 1U) != 0;
    }
    bool flashes(int column) const {
        return column >= 0 && column < width() && flashing[static_cast<std::size_t>(column)] != 0;
    }
};

}  // namespace varnel
