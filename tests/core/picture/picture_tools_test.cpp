/*
 * Tests the picture editing tools on SlotPicture by drawing small pictures as text rows, running
 * one tool on each, and comparing both the tool's returned "changed" flag and the resulting rows.
 * fromRows and topRows turn '#'/'.' strings into pictures and back, so each case reads as a before
 * and after drawing. Every case also checks that the height stays kRows and, unless the case opts
 * out, that rows below those it shows stay off. Further tests cover the width limits of 1 to
 * kMaxColumns, flood fill over the widest picture, the column-to-cell rounding and the conversion
 * of foreign pictures by studioPicture.
 */
#include "picture/picture_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace varnel::picture {
namespace {

// A picture from its top rows, '#' lit and '.' off; the rows below are off.
SlotPicture fromRows(const std::vector<std::string>& rows) {
    // The width comes from the first row; rows.at(0) throws if the list is empty, and rows from
    // the last given down to kRows stay off.
    SlotPicture picture(static_cast<int>(rows.at(0).size()), kRows);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '#') {
                picture.set(static_cast<int>(x), static_cast<int>(y), SlotPicture::kLit);
            }
        }
    }
    return picture;
}

// Reads only the top count rows, each as wide as the picture, so a widened picture shows its new
// columns in the result.
std::vector<std::string> topRows(const SlotPicture& picture, int count) {
    std::vector<std::string> rows;
    for (int y = 0; y < count; ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            row += picture.isLit(x, y) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

struct ToolCase {
    const char* name;
    std::vector<std::string> before;
    std::function<bool(SlotPicture&)> tool;
    std::vector<std::string> after;
    bool changed;
    // Set to false only where the tool is expected to light pixels below the rows the case shows,
    // as invert does.
    bool rowsBelowOff = true;  // the rows under those the case shows stay off
};

// Each case starts from a fresh picture built from its own rows, so no case sees another's
// changes.
TEST(PictureTools, EachToolGivesItsPicture) {
    const std::vector<ToolCase> cases = {
        {"pencil lights",
         {"....", "...."},
         [](SlotPicture& p) { return setPixel(p, 1, 1, true); },
         {"....", ".#.."},
         true},
        {"pencil on a lit pixel changes nothing",
         {".#..", "...."},
         [](SlotPicture& p) { return setPixel(p, 1, 0, true); },
         {".#..", "...."},
         false},
        {"right button clears",
         {"####", "...."},
         [](SlotPicture& p) { return setPixel(p, 3, 0, false); },
         {"###.", "...."},
         true},
        {"pencil past the bottom row does nothing",
         {"...."},
         [](SlotPicture& p) { return setPixel(p, 1, 16, true) || setPixel(p, 1, -1, true); },
         {"...."},
         false},
        {"pencil past the right edge widens",
         {"..", ".."},
         [](SlotPicture& p) { return setPixel(p, 4, 1, true); },
         {".....", "....#"},
         true},
        {"clearing past the right edge neither widens nor draws",
         {"##"},
         [](SlotPicture& p) { return setPixel(p, 5, 0, false) || drawLine(p, 3, 0, 6, 0, false); },
         {"##"},
         false},
        {"line, shallow",
         {"......", "......", "......"},
         [](SlotPicture& p) { return drawLine(p, 0, 0, 5, 2, true); },
         {"##....", "..##..", "....##"},
         true},
        {"line, backwards and steep",
         {"...", "...", "...", "..."},
         [](SlotPicture& p) { return drawLine(p, 2, 3, 2, 0, true); },
         {"..#", "..#", "..#", "..#"},
         true},
        {"line of one pixel",
         {"..."},
         [](SlotPicture& p) { return drawLine(p, 1, 0, 1, 0, true); },
         {".#."},
         true},
        {"rectangle outline from corners either way",
         {".....", ".....", ".....", "....."},
         [](SlotPicture& p) { return drawRect(p, rectOfCorners(4, 3, 1, 0), true, false); },
         {".####", ".#..#", ".#..#", ".####"},
         true},
        {"filled rectangle clears",
         {"#####", "#####", "#####"},
         [](SlotPicture& p) { return drawRect(p, rectOfCorners(1, 0, 3, 1), false, true); },
         {"#...#", "#...#", "#####"},
         true},
        {"flood fill stays inside a closed outline",
         {"#####.", "#...#.", "#####."},
         [](SlotPicture& p) { return floodFill(p, 2, 1, true); },
         {"#####.", "#####.", "#####."},
         true},
        {"flood fill of a lit shape clears only what touches it side by side",
         {"##..", "##..", "..##"},
         [](SlotPicture& p) { return floodFill(p, 0, 0, false); },
         {"....", "....", "..##"},
         true},
        {"flood fill on its own colour changes nothing",
         {"#..."},
         [](SlotPicture& p) { return floodFill(p, 0, 0, true); },
         {"#..."},
         false},
        {"flood fill outside the picture does nothing",
         {"...."},
         [](SlotPicture& p) { return floodFill(p, 9, 0, true); },
         {"...."},
         false},
        {"move a rectangle; its old place goes dark",
         {"##...", "##...", "....."},
         [](SlotPicture& p) {
             // The last two numbers move the block by that many columns and rows: the 2×2 block at
             // (0,0) lands on columns 2 to 3, rows 1 to 2, and its old place is cleared.
             return moveRect(p, {0, 0, 2, 2}, 2, 1);
         },
         {".....", "..##.", "..##."},
         true},
        {"a moved rectangle covers what lay there, dark parts too",
         {"#.###", "..###"},
         [](SlotPicture& p) {
             // The block "#."/".." moves 3 to the right onto columns 3 to 4 and overwrites them,
             // so the lit pixels at (3,1) and (4,0) and (4,1) go dark even though the moved block
             // is dark there.
             return moveRect(p, {0, 0, 2, 2}, 3, 0);
         },
         {"..##.", "..#.."},
         true},
        {"what moves out of the picture is lost",
         {"...##"},
         [](SlotPicture& p) {
             // Moving the "##" at columns 3 to 4 right by one puts it on columns 4 to 5; column 5
             // is past the width, so only column 4 stays lit and nothing widens.
             return moveRect(p, {3, 0, 2, 1}, 1, 0);
         },
         {"....#"},
         true},
        {"shift right by one",
         {"#..#", ".#.."},
         [](SlotPicture& p) { return shift(p, 1, 0); },
         {".#..", "..#."},
         true},
        {"shift up by one loses the top row",
         {"#...", ".#..", "..#."},
         [](SlotPicture& p) { return shift(p, 0, -1); },
         {".#..", "..#.", "...."},
         true},
        {"invert lights every dark pixel, in all 16 rows",
         {"#..", ".#."},
         [](SlotPicture& p) { return invert(p) && litCount(p) == 3 * kRows - 2; },
         {".##", "#.#"},
         true,
         false},
        {"mirror",
         {"##..", "#..."},
         [](SlotPicture& p) { return mirror(p); },
         {"..##", "...#"},
         true},
        {"clear", {"#.#", ".#."}, [](SlotPicture& p) { return clear(p); }, {"...", "..."}, true},
        {"clearing a dark picture changes nothing",
         {"..."},
         [](SlotPicture& p) { return clear(p); },
         {"..."},
         false},
        {"narrower keeps the left columns",
         {"#..#", "####"},
         [](SlotPicture& p) { return setWidth(p, 2); },
         {"#.", "##"},
         true},
        {"text goes in at the caret, the rest moves right",
         {"#..#", "#..#"},
         [](SlotPicture& p) {
             // At caret 1 the inserted two columns go between column 0 and the rest: "#" + "##" +
             // "..#" gives "###..#", and "#" + ".#" + "..#" gives "#.#..#".
             return insertPicture(p, 1, fromRows({"##", ".#"}));
         },
         {"###..#", "#.#..#"},
         true},
        {"put in past the end appends",
         {"#"},
         [](SlotPicture& p) { return insertPicture(p, 9, fromRows({".#"})); },
         {"#.#"},
         true},
        {"wider adds dark columns",
         {"##"},
         [](SlotPicture& p) { return setWidth(p, 4); },
         {"##.."},
         true},
    };
    // SCOPED_TRACE tags every failure below with the case name.
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        SlotPicture picture = fromRows(c.before);
        EXPECT_EQ(c.tool(picture), c.changed);
        EXPECT_EQ(topRows(picture, static_cast<int>(c.after.size())), c.after);
        EXPECT_EQ(picture.height(), kRows);
        // Nothing below the rows the case shows was touched.
        for (int y = static_cast<int>(c.after.size()); c.rowsBelowOff && y < kRows; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                EXPECT_FALSE(picture.isLit(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(PictureTools, WidthStaysWithinTheBadgeLimits) {
    // A width of 0 is raised to the minimum of one column.
    SlotPicture picture = blankPicture(0);
    EXPECT_EQ(picture.width(), 1);
    // A width far past the limit is clamped to kMaxColumns and still counts as a change.
    EXPECT_TRUE(setWidth(picture, 5000));
    EXPECT_EQ(picture.width(), kMaxColumns);
    // Drawing at the last column is fine, past it nothing happens and nothing grows.
    EXPECT_TRUE(setPixel(picture, kMaxColumns - 1, 15, true));
    EXPECT_FALSE(setPixel(picture, kMaxColumns, 15, true));
    // A line lying wholly past the last column lights nothing and does not widen the picture.
    EXPECT_FALSE(drawLine(picture, kMaxColumns + 3, 0, kMaxColumns + 9, 4, true));
    EXPECT_EQ(picture.width(), kMaxColumns);
    // Only the pixel at the last column, row 15, is lit.
    EXPECT_EQ(litCount(picture), 1);
    // Setting the width the picture already has reports no change.
    EXPECT_FALSE(setWidth(picture, kMaxColumns));
    // Nothing goes in that would pass the limit.
    EXPECT_FALSE(insertPicture(picture, 0, blankPicture(1)));
    EXPECT_EQ(picture.width(), kMaxColumns);
    // A negative width is clamped up to one column.
    EXPECT_TRUE(setWidth(picture, -4));
    EXPECT_EQ(picture.width(), 1);
}

TEST(PictureTools, FloodFillOfAWholeWidePictureEnds) {
    SlotPicture picture = blankPicture(kMaxColumns);
    // Starting from the middle of a blank full-width picture, the fill must reach every pixel,
    // kMaxColumns × kRows of them, and return.
    EXPECT_TRUE(floodFill(picture, kMaxColumns / 2, 7, true));
    EXPECT_EQ(litCount(picture), kMaxColumns * kRows);
}

TEST(PictureTools, CellsAreColumnsBySixteenRoundedUp) {
    // Cells are width divided by 16, rounded up: 17 columns need 2 cells and 2000 need 125.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1}, {16, 1}, {17, 2}, {2000, 125}};
    for (const auto& [width, cells] : cases) {
        EXPECT_EQ(cellsForWidth(width), cells) << width;
    }
}

TEST(PictureTools, StudioPictureKeepsWhatTheBadgeLightsInSixteenRows) {
    // A document can bring another height and other colours; the badge lights pure red only.
    SlotPicture source(3, 20, 0x00000000);  // black: the badge does not light it
    source.set(0, 0, SlotPicture::kLit);
    source.set(1, 15, SlotPicture::kLit);
    source.set(2, 18, SlotPicture::kLit);  // below the rows the badge shows
    const SlotPicture studio = studioPicture(source);
    EXPECT_EQ(studio.height(), kRows);
    EXPECT_EQ(studio.width(), 3);
    EXPECT_EQ(litCount(studio), 2);
    EXPECT_TRUE(studio.isLit(0, 0));
    EXPECT_TRUE(studio.isLit(1, 15));
    // The pixel lit at row 18 is dropped rather than moved into the sixteen rows, so column 2 has
    // no lit pixel.
    EXPECT_EQ(studio.at(2, 0), SlotPicture::kOff);

    // A 2×4 picture, fully lit, is padded to kRows with dark rows, so only its 8 original pixels
    // are lit.
    const SlotPicture low = studioPicture(SlotPicture(2, 4, SlotPicture::kLit));
    EXPECT_EQ(low.height(), kRows);
    EXPECT_EQ(litCount(low), 8);
}

}  // namespace
}  // namespace varnel::picture
