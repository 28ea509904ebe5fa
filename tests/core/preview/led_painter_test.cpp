#include "preview/led_painter.h"

#include <gtest/gtest.h>

#include "preview/preview_sheet.h"
#include "preview/strip_text.h"

namespace varnel {
namespace {

int red(std::uint32_t c) {
    return static_cast<int>(c >> 16 & 0xFF);
}
int blue(std::uint32_t c) {
    return static_cast<int>(c & 0xFF);
}

// A strip of three columns: column 0 lit at row 0, column 1 dark, column 2 lit at row 15 and
// flashing; a glyph starts at columns 0 and 2.
MessageStrip smallStrip() {
    MessageStrip strip;
    strip.columns = {0x0001, 0x0000, 0x8000};
    strip.flashing = {0, 0, 1};
    strip.cellStarts = {0, 2};
    return strip;
}

TEST(LedPainterTest, LitLedsAreBrightRedAndDarkOnesDimOnTheDarkPanel) {
    const LedPainter painter(6);
    RgbCanvas canvas(5 * 6, 16 * 6 + LedPainter::kFlashBand, rgb(0, 0, 255));
    // Display columns 0..4 show strip columns -1..3: the first and the last lie outside.
    painter.drawColumns(canvas, 0, 0, smallStrip(), -1, 5, {.flashBand = true});
    auto centre = [&](int displayColumn, int row) {
        return canvas.at(displayColumn * 6 + 3, row * 6 + 3);
    };
    EXPECT_GT(red(centre(1, 0)), 200);   // strip column 0, row 0
    EXPECT_LT(red(centre(1, 1)), 100);   // row 1 is dark
    EXPECT_LT(red(centre(2, 0)), 100);   // strip column 1
    EXPECT_GT(red(centre(3, 15)), 200);  // strip column 2, row 15
    EXPECT_LT(red(centre(0, 0)), 100);   // before the strip
    EXPECT_LT(red(centre(4, 15)), 100);  // after it
    // Between the LEDs the panel shows; nothing of the canvas's old blue is left.
    EXPECT_EQ(canvas.at(0, 0), LedPainter::kPanel);
    for (int x = 0; x < canvas.width(); ++x) {
        EXPECT_NE(blue(canvas.at(x, 40)), 255) << x;
    }
    // The flash band is marked under strip column 2 only.
    EXPECT_EQ(canvas.at(3 * 6 + 2, 16 * 6 + 1), LedPainter::kFlashMark);
    EXPECT_EQ(canvas.at(1 * 6 + 2, 16 * 6 + 1), LedPainter::kPanel);
}

TEST(LedPainterTest, TheOffPhaseDarkensOnlyFlashingColumnsAndCellMarksAreFaint) {
    const LedPainter painter(6);
    RgbCanvas canvas(3 * 6, 16 * 6, 0);
    painter.drawColumns(canvas, 0, 0, smallStrip(), 0, 3, {.flashOff = true, .cellMarks = true});
    EXPECT_GT(red(canvas.at(3, 3)), 200);                   // column 0 does not flash
    EXPECT_LT(red(canvas.at(2 * 6 + 3, 15 * 6 + 3)), 100);  // column 2 is off in this phase
    // A faint line on the left edge of column 2, where a glyph starts; none at column 1.
    EXPECT_NE(canvas.at(2 * 6, 8 * 6), LedPainter::kPanel);
    EXPECT_LT(red(canvas.at(2 * 6, 8 * 6)), 160);
    EXPECT_EQ(canvas.at(1 * 6, 8 * 6), LedPainter::kPanel);
}

TEST(PreviewSheetTest, EachMessageIsCutIntoLinesAsWideAsTheBadge) {
    const LedPainter painter(6);
    MessageStrip wide;
    wide.columns.assign(70, 0xFFFF);
    wide.flashing.assign(70, 0);
    MessageStrip narrow = smallStrip();
    narrow.position = 1;
    const RgbCanvas sheet =
        previewSheet({wide, narrow}, {"", "a note"}, 32, ResidentFont(), painter);
    // 70 columns take three lines of 32, the three columns one; the note adds a text line.
    const int line = painter.stripHeight(true) + 6;
    const int text = 24 + 6;
    // The captions are wider than the badge: "message 1 slot 0 ... columns 70", 12 pixels a
    // character.
    const auto captionWidth = static_cast<int>(stripText(wide).find('\n')) * 12;
    EXPECT_EQ(sheet.width(), 2 * 12 + std::max(32 * 6, captionWidth));
    EXPECT_EQ(sheet.height(), 2 * 12 + (text + 3 * line + 6) + (2 * text + line + 6));
    // The third line of the wide message shows columns 64..69 lit and then dark ones.
    const int third = 12 + text + 2 * line;
    EXPECT_GT(red(sheet.at(12 + 5 * 6 + 3, third + 3)), 200);
    EXPECT_LT(red(sheet.at(12 + 6 * 6 + 3, third + 3)), 100);
}

}  // namespace
}  // namespace varnel
