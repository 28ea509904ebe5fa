#include "preview/strip_text.h"

#include <gtest/gtest.h>

#include "preview/scroll_pace.h"

namespace varnel {
namespace {

TEST(StripTextTest, AHeaderLineAndSixteenRowsOfHashesAndDots) {
    MessageStrip strip;
    strip.position = 2;
    strip.slot = '7';
    strip.speed = '5';
    strip.action = 'B';
    strip.columns = {0x0001, 0x8000, 0x0000};
    std::string expected = "message 3 slot 7 speed 5 action B columns 3\n#..\n";
    for (int row = 1; row < 15; ++row) {
        expected += "...\n";
    }
    expected += ".#.\n";
    EXPECT_EQ(stripText(strip), expected);

    // A header value that is no printable character shows as its number; an empty strip has
    // sixteen empty lines.
    strip.speed = 0x87;
    strip.columns.clear();
    EXPECT_EQ(stripText(strip),
              "message 3 slot 7 speed 135 action B columns 0\n" + std::string(16, '\n'));
}

TEST(StripTextTest, HeaderCharactersFromSpaceAndDeleteOnAreNumbers) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0x00, "0"}, {' ', "32"}, {'!', "!"}, {'1', "1"}, {'E', "E"}, {'~', "~"}, {0x7F, "127"},
    };
    for (const auto& [c, shown] : cases) {
        EXPECT_EQ(headerCharacter(c), shown) << int{c};
    }
}

TEST(ScrollPaceTest, FasterSpeedsMoveMoreColumnsAndOddValuesTakeTheNearestPace) {
    for (std::uint8_t speed = '1'; speed < '5'; ++speed) {
        EXPECT_LT(scroll::columnsPerSecond(speed), scroll::columnsPerSecond(speed + 1));
    }
    EXPECT_EQ(scroll::columnsPerSecond('8'), scroll::columnsPerSecond('5'));
    EXPECT_EQ(scroll::columnsPerSecond(0), scroll::columnsPerSecond('1'));
}

TEST(ScrollPaceTest, APassEntersAtTheRightAndEndsWhenTheLastColumnHasLeft) {
    const int width = 48;
    EXPECT_EQ(scroll::passSteps(100, width), 148);
    EXPECT_EQ(scroll::firstShownColumn(0, width), -48);            // all dark
    EXPECT_EQ(scroll::firstShownColumn(1, width) + width - 1, 0);  // column 0 at the right edge
    EXPECT_EQ(scroll::firstShownColumn(147, width), 99);           // the last column at the left
    // One second at speed '1' is eight steps; the pass starts over after 148 steps.
    EXPECT_EQ(scroll::stepAt(1000, '1', 100, width), 8);
    EXPECT_EQ(scroll::stepAt(148 * 125, '1', 100, width), 0);
    EXPECT_EQ(scroll::stepAt(-5, '1', 100, width), 0);
}

}  // namespace
}  // namespace varnel
