/*
 * Implements the studio's editing operations as free functions that change a SlotPicture in place
 * and report whether anything changed. Strokes such as lines and rectangles go pixel by pixel
 * through setPixel, which grows the picture through reach and setWidth when a lit pixel falls past
 * the right edge. Whole-picture operations such as moveRect, shift and mirror first copy the
 * picture, read from the copy, and compare with it at the end to decide the result. Widths stay
 * within 1..kMaxColumns and the height at kRows.
 */
#include "picture/picture_tools.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace varnel::picture {
namespace {

std::uint32_t colourOf(bool lit) {
    return lit ? SlotPicture::kLit : SlotPicture::kOff;
}

bool inRows(int y) {
    return y >= 0 && y < kRows;
}

// Widens the picture so that column x exists; false when x cannot be reached.
bool reach(SlotPicture& picture, int x) {
    // Negative columns and columns at or past kMaxColumns cannot be reached, so any part of a
    // stroke beyond them is dropped one pixel at a time.
    if (x < 0 || x >= kMaxColumns) {
        return false;
    }
    if (x >= picture.width()) {
        // Widening to x + 1 keeps every existing column: x = 20 on a picture 10 wide gives width
        // 21, and the new columns 10..20 start off.
        setWidth(picture, x + 1);
    }
    return true;
}

}  // namespace

Rect rectOfCorners(int x0, int y0, int x1, int y1) {
    // Both corners fall inside the result: corners (5, 3) and (2, 7) give x 2, y 3, width 4 and
    // height 5.
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1};
}

int cellsForWidth(int width) {
    // Adding 15 before the integer division rounds up: width 17 gives 32 / 16 = 2 cells, and width
    // 16 gives 1.
    return width > 0 ? (width + 15) / 16 : 0;
}

SlotPicture studioPicture(const SlotPicture& source) {
    // The result starts blank, at most kMaxColumns wide and kRows tall, and only the pixels the
    // source reports lit are set to kLit, so every other colour ends up off.
    SlotPicture result(std::min(source.width(), kMaxColumns), kRows);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < result.width(); ++x) {
            if (source.isLit(x, y)) {
                result.set(x, y, SlotPicture::kLit);
            }
        }
    }
    return result;
}

SlotPicture blankPicture(int width) {
    return SlotPicture(std::clamp(width, 1, kMaxColumns), kRows);
}

bool setWidth(SlotPicture& picture, int width) {
    width = std::clamp(width, 1, kMaxColumns);
    // False only when nothing would change. A picture of another height is rebuilt even when its
    // width already matches.
    if (width == picture.width() && picture.height() == kRows) {
        return false;
    }
    SlotPicture resized(width, kRows);
    for (int y = 0; y < kRows; ++y) {
        // Copies the overlap of the old and new widths with at(), so the kept pixels keep their
        // stored colour.
        for (int x = 0; x < std::min(width, picture.width()); ++x) {
            resized.set(x, y, picture.at(x, y));
        }
    }
    picture = std::move(resized);
    return true;
}

bool setPixel(SlotPicture& picture, int x, int y, bool lit) {
    // Past the right edge there is nothing to clear.
    if (!inRows(y) || (!lit && x >= picture.width())) {
        return false;
    }
    const bool widened = x >= picture.width();
    if (!reach(picture, x)) {
        return false;
    }
    if (picture.isLit(x, y) == lit) {
        // A pixel already in the wanted state still counts as a change when the picture had to
        // grow to reach it.
        return widened;
    }
    picture.set(x, y, colourOf(lit));
    return true;
}

bool drawLine(SlotPicture& picture, int x0, int y0, int x1, int y1, bool lit) {
    // Bresenham, every step one pixel.
    const int dx = std::abs(x1 - x0);
    // dy is kept negative so that a single error term serves both axes: a step in x adds dy, and a
    // step in y adds dx.
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    bool changed = false;
    for (;;) {
        // setPixel comes first in the expression so that it is never short-circuited once changed
        // is true.
        changed = setPixel(picture, x0, y0, lit) || changed;
        if (x0 == x1 && y0 == y1) {
            break;
        }
        // Twice the error decides whether to step in x, in y, or in both. For example, from (0, 0)
        // to (3, 1) the line draws (0, 0), (1, 0), (2, 1) and (3, 1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
    return changed;
}

bool drawRect(SlotPicture& picture, const Rect& rect, bool lit, bool filled) {
    if (rect.empty()) {
        return false;
    }
    const int right = rect.x + rect.width - 1;
    const int bottom = rect.y + rect.height - 1;
    bool changed = false;
    for (int y = rect.y; y <= bottom; ++y) {
        for (int x = rect.x; x <= right; ++x) {
            // For an outline only the first and last rows and columns are set, so a rectangle one
            // pixel high or wide is all edge.
            const bool edge = y == rect.y || y == bottom || x == rect.x || x == right;
            if (filled || edge) {
                changed = setPixel(picture, x, y, lit) || changed;
            }
        }
    }
    return changed;
}

bool floodFill(SlotPicture& picture, int x, int y, bool lit) {
    // The start must lie inside the current picture and differ from the target state. The second
    // test also keeps the loop from filling pixels it has just set.
    if (x < 0 || x >= picture.width() || !inRows(y) || picture.isLit(x, y) == lit) {
        return false;
    }
    const bool from = picture.isLit(x, y);
    // An explicit stack stands in for recursion. A point can be pushed by several neighbours, so
    // each one is checked again when it is popped.
    std::vector<std::pair<int, int>> pending{{x, y}};
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        // Once set, a pixel no longer matches `from`, so no pixel is set twice and the loop ends.
        // A flood fill never widens the picture.
        if (px < 0 || px >= picture.width() || !inRows(py) || picture.isLit(px, py) != from) {
            continue;
        }
        picture.set(px, py, colourOf(lit));
        pending.insert(pending.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    return true;
}

bool moveRect(SlotPicture& picture, const Rect& rect, int dx, int dy) {
    if (rect.empty() || (dx == 0 && dy == 0)) {
        return false;
    }
    // The copy lets the source pixels be read unchanged even when the new place overlaps the
    // rectangle.
    const SlotPicture before = picture;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            picture.set(x, y, SlotPicture::kOff);
        }
    }
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            // Source pixels outside the picture's width or rows are skipped, so nothing of them is
            // drawn at the new place.
            if (x >= 0 && x < before.width() && inRows(y)) {
                picture.set(x + dx, y + dy,
                            before.isLit(x, y) ? SlotPicture::kLit : SlotPicture::kOff);
            }
        }
    }
    // Compared with the copy, so a move that leaves the same pattern, such as an all-off area
    // moved onto off pixels, reports no change.
    return !(picture == before);
}

bool shift(SlotPicture& picture, int dx, int dy) {
    const SlotPicture before = picture;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Each pixel reads from (x - dx, y - dy) in the copy: with dx = 2, column 5 takes old
            // column 3, and columns 0 and 1 read from beyond the left edge.
            picture.set(x, y, before.isLit(x - dx, y - dy) ? SlotPicture::kLit : SlotPicture::kOff);
        }
    }
    return !(picture == before);
}

bool invert(SlotPicture& picture) {
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.set(x, y, colourOf(!picture.isLit(x, y)));
        }
    }
    // Every pixel flips, so the result depends only on whether the picture has any columns.
    return picture.width() > 0;
}

bool mirror(SlotPicture& picture) {
    const SlotPicture before = picture;
    const int last = picture.width() - 1;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x <= last; ++x) {
            // Column x takes column last - x from the copy: at width 5, column 0 swaps with 4 and
            // column 1 with 3, while column 2 stays, so a symmetric picture reports no change.
            picture.set(x, y, before.at(last - x, y));
        }
    }
    return !(picture == before);
}

bool clear(SlotPicture& picture) {
    // Counted before clearing, because only lit pixels make clearing a change.
    const int lit = litCount(picture);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.set(x, y, SlotPicture::kOff);
        }
    }
    return lit > 0;
}

bool insertPicture(SlotPicture& picture, int at, const SlotPicture& piece) {
    if (!piece.hasColumns() || picture.width() + piece.width() > kMaxColumns) {
        return false;
    }
    at = std::clamp(at, 0, picture.width());
    SlotPicture joined(picture.width() + piece.width(), kRows);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < joined.width(); ++x) {
            // The joined picture has three ranges: columns of picture before `at`, then the piece,
            // then the rest of picture moved right by the piece's width. For example, with at = 3
            // and a piece 2 wide, joined column 6 reads old column 4.
            const bool lit = x < at                   ? picture.isLit(x, y)
                             : x < at + piece.width() ? piece.isLit(x - at, y)
                                                      : picture.isLit(x - piece.width(), y);
            if (lit) {
                joined.set(x, y, SlotPicture::kLit);
            }
        }
    }
    picture = std::move(joined);
    return true;
}

int litCount(const SlotPicture& picture) {
    int count = 0;
    // Counts over the picture's own height, not over kRows.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            count += picture.isLit(x, y) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace varnel::picture
