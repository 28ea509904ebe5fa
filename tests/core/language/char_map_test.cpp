#include "language/char_map.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(CharMap, CellsOfAPage) {
    EXPECT_EQ(charMapPageBase(0), 0xA100);
    EXPECT_EQ(charMapCellCode(0, 0, 0), 0xA101);
    EXPECT_EQ(charMapCellCode(0, 0, 1), 0xA102);
    EXPECT_EQ(charMapCellCode(0, 1, 0), 0xA111);
    EXPECT_EQ(charMapCellCode(0, 15, 15), 0xA200);
    EXPECT_EQ(charCodeBytes(0xA101), "\xA1\x01");
    EXPECT_EQ(charCodeBytes(0xA200), "\xA2");  // trail byte 0 leaves the lead byte alone
    EXPECT_EQ(charMapAddressText(0), "A100");
    EXPECT_EQ(charMapAddressText(1), "A200");

    // Page 94 starts at 0xFF00; its last cell is 0x10000, whose low 16 bits are 0.
    EXPECT_EQ(charMapPageBase(94), 0xFF00);
    EXPECT_EQ(charMapAddressText(94), "FF00");
    EXPECT_EQ(charMapCellCode(94, 15, 15), 0);
    EXPECT_EQ(charCodeBytes(charMapCellCode(94, 15, 15)), "");
    // Later pages wrap around: page 95 shows 0x0000 and its codes start at 0x0001.
    EXPECT_EQ(charMapAddressText(95), "0000");
    EXPECT_EQ(charMapCellCode(95, 0, 0), 0x0001);
    EXPECT_EQ(charCodeBytes(0x0001), "");
    EXPECT_EQ(charMapAddressText(100), "0500");
}

TEST(CharMap, ClicksPickTheCellUnderThePointer) {
    struct Case {
        int x, y, row, column;
    };
    const Case cases[] = {
        {1, 1, 0, 0},  {16, 16, 0, 0},     {17, 1, 0, 1},  {0, 0, 0, 0},
        {1, 17, 1, 0}, {256, 256, 15, 15}, {32, 33, 2, 1},
    };
    for (const Case& c : cases) {
        CharMapCell cell = charMapCellAt(c.x, c.y);
        EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(cell.column, c.column) << c.x << "," << c.y;
    }
    EXPECT_EQ(charMapCodeAt(0, 1, 1), 0xA101);
    EXPECT_EQ(charMapCodeAt(0, 16, 16), 0xA101);
    EXPECT_EQ(charMapCodeAt(0, 17, 1), 0xA102);
    EXPECT_EQ(charMapCodeAt(3, 17, 1), 0xA402);
}

// Under English and Russian the map is the upper half of the code page on one page, one byte
// per cell; the double-byte editions keep the pages of pairs.
TEST(CharMap, SingleByteCodePagesShowTheirUpperHalf) {
    for (Language language : {Language::English, Language::Russian}) {
        EXPECT_TRUE(charMapShowsSingleBytes(language));
        EXPECT_EQ(charMapCellCode(language, 0, 0, 0), 0x80);
        EXPECT_EQ(charMapCellCode(language, 7, 7, 15), 0xFF);  // the page does not matter
        EXPECT_EQ(charMapCellCode(language, 0, 8, 0), 0);      // rows under the upper half
        EXPECT_EQ(charMapCodeAt(language, 0, 9 * 16 + 1, 6 * 16 + 1), 0xE9);
        EXPECT_EQ(charMapAddressText(language, 3), "0080");
        EXPECT_EQ(charMapCodeBytes(language, 0xE9), "\xE9");
        EXPECT_EQ(charMapCodeBytes(language, 0), "");
        // A pick of another edition's map is read as before.
        EXPECT_EQ(charMapCodeBytes(language, 0xA1A2), "\xA1\xA2");
    }
    // Bytes the code page leaves undefined give nothing to insert.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(charMapCodeBytes(Language::English, static_cast<std::uint16_t>(b)), "") << b;
    }
    EXPECT_EQ(charMapCodeBytes(Language::Russian, 0x98), "");
    EXPECT_EQ(charMapCodeBytes(Language::Russian, 0x81), "\x81");  // Ѓ

    for (Language language :
         {Language::Japanese, Language::Korean, Language::Chinese, Language::TraditionalChinese}) {
        EXPECT_FALSE(charMapShowsSingleBytes(language));
        EXPECT_EQ(charMapCellCode(language, 1, 0, 0), 0xA201);
        EXPECT_EQ(charMapAddressText(language, 1), "A200");
        EXPECT_EQ(charMapCodeBytes(language, 0xA1A2), "\xA1\xA2");
        EXPECT_EQ(charMapCodeBytes(language, 0x00E9), "");  // a lead byte of 0
    }
}

}  // namespace
}  // namespace varnel
