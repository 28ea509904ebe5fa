#pragma once

#include <cstdint>

namespace varnel::scroll {

// The badge widths the preview offers, in LED columns, and the one it starts with.
inline constexpr int kBadgeWidths[] = {32, 44, 48, 64, 96};
inline constexpr int kDefaultBadgeWidth = 48;
bool isBadgeWidth(int columns);

// How many columns a message moves on per second at its header speed character: '1' (slow) to
// '5' (fastest), each half again as fast as the one before.  Other characters (a document can
// bring any speed value) move at the pace of the nearest of the five.
double columnsPerSecond(std::uint8_t speedCharacter);

// One pass of a message over a display `displayWidth` columns wide: it enters at the right edge
// and moves left until its last column has left the display, stripWidth + displayWidth steps.
int passSteps(int stripWidth, int displayWidth);

// The strip column that display column 0 shows after `step` steps of a pass (negative or past
// the strip's end where the display is dark); display column x shows that plus x.
inline int firstShownColumn(int step, int displayWidth) {
    return step - displayWidth;
}

// The step of a pass after `milliseconds` of scrolling at a speed character.
int stepAt(long long milliseconds, std::uint8_t speedCharacter, int stripWidth, int displayWidth);

}  // namespace varnel::scroll
