#pragma once

#include <cstdint>

#include "project/slot_picture.h"

namespace varnel::picture {

// The drawing operations of the picture studio, on a slot picture of 16 rows whose pixels are
// either SlotPicture::kLit or kOff.  Each returns whether the picture changed, so that a caller
// counts a stroke that changed nothing as no step.  Coordinates outside the rows are ignored;
// columns past the right edge grow the picture (up to kMaxColumns) where the operation says so.

constexpr int kRows = 16;
constexpr int kMaxColumns = 2000;
// The badge's bitmap cells: a picture takes one per 16 columns, rounded up.
constexpr int kBadgeCells = 912;

// The rows an 11-row and a 12-row badge show of the 16: rows 2 to 12, and 2 to 13.
constexpr int kWindowTop = 2;
constexpr int kWindowBottom11 = 12;
constexpr int kWindowBottom12 = 13;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Rect&) const = default;
};

// The rectangle of two corners, either way round.
Rect rectOfCorners(int x0, int y0, int x1, int y1);

// The cells a picture of `width` columns takes (width / 16 rounded up; 0 for none).
int cellsForWidth(int width);

// The picture as the studio edits it: 16 rows, lit where the badge lights (pure red) and off
// elsewhere; rows below 16 are dropped, missing rows are off.
SlotPicture studioPicture(const SlotPicture& source);

// A blank picture of `width` columns (clamped to 1..kMaxColumns).
SlotPicture blankPicture(int width);

// Sets the width (clamped to 1..kMaxColumns), keeping the columns that remain; new ones are off.
bool setWidth(SlotPicture& picture, int width);

// One pixel.  Lighting a column past the right edge (below kMaxColumns) widens the picture to
// hold it; clearing there does nothing.
bool setPixel(SlotPicture& picture, int x, int y, bool lit);

// A straight line between two pixels, both included; widens as setPixel does.
bool drawLine(SlotPicture& picture, int x0, int y0, int x1, int y1, bool lit);

// A rectangle's outline or the whole of it; widens as setPixel does.
bool drawRect(SlotPicture& picture, const Rect& rect, bool lit, bool filled);

// The pixels of the same state as (x, y) that touch it side by side, (x, y) included, become lit
// or off.  Nothing happens outside the picture.
bool floodFill(SlotPicture& picture, int x, int y, bool lit);

// Moves what lies in `rect` by (dx, dy): the rectangle's place becomes off, then its pixels are
// drawn at the new place, lit and off alike; what falls outside the picture is lost.
bool moveRect(SlotPicture& picture, const Rect& rect, int dx, int dy);

// Shifts the whole picture by (dx, dy); columns and rows that move out are lost, those that come
// in are off.  The width stays.
bool shift(SlotPicture& picture, int dx, int dy);

bool invert(SlotPicture& picture);
// Left becomes right.
bool mirror(SlotPicture& picture);
bool clear(SlotPicture& picture);

// Puts `piece` in at column `at` (clamped to the picture): the columns from there on move right.
// Refused (false, nothing changes) when the result would pass kMaxColumns.
bool insertPicture(SlotPicture& picture, int at, const SlotPicture& piece);

// Lit pixels.
int litCount(const SlotPicture& picture);

}  // namespace varnel::picture
