/*
 * Builds the letters a run of text is measured with from glyph data. Each setter turns rows of
 * bits into one bitmask per column (bit r for row r), trims the dark columns at both ends through
 * trimmed, and stores the result in one of three 128-entry tables. letter then picks the table by
 * the byte and the language.
 */
#include "project/run_letters.h"

namespace varnel {

namespace {

// The resident font's 12 rows are moved down by kResidentTopRow, so they land on rows 2 to 13 of
// the 16 rows.
constexpr int kResidentRows = 12;
constexpr int kResidentColumns = 6;
constexpr int kResidentTopRow = 2;
constexpr int kCellRows = 16;

}  // namespace

// Bytes below 0x80 share one table for every language. Above it, any language other than Russian
// reads the western table, Japanese included, at index byte - 0x80, so 0xC1 is entry 0x41.
const RunLetters::Letter& RunLetters::letter(Language language, std::uint8_t byte) const {
    if (byte < 0x80) {
        return resident_[byte];
    }
    return (language == Language::Russian ? cyrillic_ : western_)[byte - 0x80U];
}

// Example: {0,0,5,0,7,0,0,0} gives first = 2 and last = 4, so columns {5,0,7,0,...} and ink 3. All
// zero gives first = 8 and last = 7, so nothing is copied and ink is 0.
RunLetters::Letter RunLetters::trimmed(const std::array<std::uint16_t, kMaxInk>& columns) {
    int first = 0;
    while (first < kMaxInk && columns[static_cast<std::size_t>(first)] == 0) {
        ++first;
    }
    int last = kMaxInk - 1;
    while (last >= first && columns[static_cast<std::size_t>(last)] == 0) {
        --last;
    }
    Letter letter;
    for (int column = first; column <= last; ++column) {
        letter.columns[static_cast<std::size_t>(column - first)] =
            columns[static_cast<std::size_t>(column)];
    }
    letter.ink = static_cast<std::uint8_t>(last >= first ? last - first + 1 : 0);
    return letter;
}

// Bytes from 0x80 are ignored. Rows past 12 are ignored, and missing rows stay dark. Column c
// tests 0x80 >> c, so bit 7 is column 0, and a row-0 byte of 0x80 lights column 0 at row 2.
void RunLetters::setResident(std::uint8_t byte, std::span<const std::uint8_t> rows) {
    if (byte >= 0x80) {
        return;
    }
    std::array<std::uint16_t, kMaxInk> columns{};
    for (int row = 0; row < kResidentRows && row < static_cast<int>(rows.size()); ++row) {
        const unsigned bits = rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < kResidentColumns; ++column) {
            if ((bits & (0x80U >> column)) != 0) {
                columns[static_cast<std::size_t>(column)] |=
                    static_cast<std::uint16_t>(1U << (row + kResidentTopRow));
            }
        }
    }
    resident_[byte] = trimmed(columns);
}

// The cell holds two bytes per row. Only the even ones are read, giving the left 8 columns. A
// short cell leaves its missing rows dark.
void RunLetters::setSingleByte(Language language, std::uint8_t byte,
                               std::span<const std::uint8_t> cell) {
    if (byte < 0x80 || (language != Language::English && language != Language::Russian)) {
        return;
    }
    std::array<std::uint16_t, kMaxInk> columns{};
    for (int row = 0; row < kCellRows && 2 * row < static_cast<int>(cell.size()); ++row) {
        const unsigned bits = cell[static_cast<std::size_t>(2 * row)];
        for (int column = 0; column < kMaxInk; ++column) {
            if ((bits & (0x80U >> column)) != 0) {
                columns[static_cast<std::size_t>(column)] |= static_cast<std::uint16_t>(1U << row);
            }
        }
    }
    (language == Language::Russian ? cyrillic_ : western_)[byte - 0x80U] = trimmed(columns);
}

}  // namespace varnel
