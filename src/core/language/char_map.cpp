/*
 * Converts between clicks on the character map, its cells and character codes. In double-byte
 * mode, page p starts at 0xA100 + 256 p, a cell's code is that base + 16 row + column + 1, and
 * charCodeBytes splits a code into lead and trail bytes. The Language overloads wrap these
 * functions; under English and Russian they switch to a single page holding the bytes 0x80 to
 * 0xFF. charMapCodeBytes checks such a byte against the language's code page before returning it.
 */
#include "language/char_map.h"

#include <algorithm>
#include <cstdio>

#include "codec/code_page_codec.h"

namespace varnel {

int charMapPageBase(int page) {
    return page * 256 + kCharMapFirstBase;
}

std::uint16_t charMapCellCode(int page, int row, int column) {
    // The sum is cut to 16 bits: page 0, row 0, column 0 gives 0xA101, but page 95, row 0, column
    // 0 gives 0x10001, which becomes 0x0001.
    return static_cast<std::uint16_t>(charMapPageBase(page) + 16 * row + column + 1);
}

CharMapCell charMapCellAt(int x, int y) {
    // Division truncates toward zero: x = 0 gives (−1)/16 = 0, x = 17 gives 1, and x = 300 gives
    // 18, which is clamped to 15.
    int row = (y - 1) / kCharMapCellPixels;
    int column = (x - 1) / kCharMapCellPixels;
    return {std::clamp(row, 0, kCharMapCells - 1), std::clamp(column, 0, kCharMapCells - 1)};
}

std::uint16_t charMapCodeAt(int page, int x, int y) {
    CharMapCell cell = charMapCellAt(x, y);
    return charMapCellCode(page, cell.row, cell.column);
}

std::string charCodeBytes(std::uint16_t code) {
    std::string out;
    // 0xA1B2 gives the bytes A1 B2, 0xA100 gives A1 alone, and any code below 0x100 gives nothing.
    auto lead = static_cast<char>(code >> 8);
    auto trail = static_cast<char>(code & 0xFF);
    if (lead == 0) {
        return out;
    }
    out.push_back(lead);
    if (trail != 0) {
        out.push_back(trail);
    }
    return out;
}

std::string charMapAddressText(int page) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X",
                  static_cast<unsigned>(charMapPageBase(page)) & 0xFFFFu);
    return text;
}

bool charMapShowsSingleBytes(Language language) {
    return language == Language::English || language == Language::Russian;
}

namespace {
constexpr int kSingleByteRows = 8;
constexpr std::uint16_t kFirstSingleByte = 0x80;
}  // namespace

std::uint16_t charMapCellCode(Language language, int page, int row, int column) {
    if (!charMapShowsSingleBytes(language)) {
        return charMapCellCode(page, row, column);
    }
    // Rows 8 to 15 and out-of-range cells give 0, which charMapCodeBytes turns into nothing.
    if (row < 0 || row >= kSingleByteRows || column < 0 || column >= kCharMapCells) {
        return 0;
    }
    // Row 2, column 3 gives 0x80 + 32 + 3 = 0xA3.
    return static_cast<std::uint16_t>(kFirstSingleByte + kCharMapCells * row + column);
}

std::uint16_t charMapCodeAt(Language language, int page, int x, int y) {
    const CharMapCell cell = charMapCellAt(x, y);
    return charMapCellCode(language, page, cell.row, cell.column);
}

std::string charMapAddressText(Language language, int page) {
    return charMapShowsSingleBytes(language) ? std::string("0080") : charMapAddressText(page);
}

std::string charMapCodeBytes(Language language, std::uint16_t code) {
    // A code above 0xFF goes down the double-byte path even under English or Russian.
    if (!charMapShowsSingleBytes(language) || code > 0xFF) {
        return charCodeBytes(code);
    }
    // Codes below 0x80, including the 0 of an empty row, stand for no byte.
    if (code < kFirstSingleByte) {
        return {};
    }
    const std::string byte(1, static_cast<char>(code));
    const std::u16string shown = CodePageCodec::forLanguage(language).decodeLossless(byte);
    // A byte counts as defined only if it decodes to a single UTF-16 unit of at least 0xA0 that
    // lies outside kEscapeBase to 0xDFFF.
    const bool defined = shown.size() == 1 && shown[0] >= 0xA0 &&
                         !(shown[0] >= CodePageCodec::kEscapeBase && shown[0] <= 0xDFFF);
    return defined ? byte : std::string();
}

}  // namespace varnel
