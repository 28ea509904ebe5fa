/*
 * Scroll timing of the preview: a speed character gives columns per second, a pass lasts strip
 * width plus display width steps, and the step at a given time wraps around so the pass repeats.
 */
#include "preview/scroll_pace.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace varnel::scroll {

bool isBadgeWidth(int columns) {
    return std::find(std::begin(kBadgeWidths), std::end(kBadgeWidths), columns) !=
           std::end(kBadgeWidths);
}

double columnsPerSecond(std::uint8_t speedCharacter) {
    constexpr double kSlowest = 8.0;
    // '1' gives 8 columns per second and '5' gives 8 × 1.5^4 = 40.5. Characters below '1' clamp to
    // level 0, and those above '5' clamp to level 4.
    const int level = std::clamp(static_cast<int>(speedCharacter) - '1', 0, 4);
    return kSlowest * std::pow(1.5, level);
}

int passSteps(int stripWidth, int displayWidth) {
    // The display width is kept at 1 or more, so stepAt never takes a remainder by 0.
    return std::max(stripWidth, 0) + std::max(displayWidth, 1);
}

int stepAt(long long milliseconds, std::uint8_t speedCharacter, int stripWidth, int displayWidth) {
    const double steps =
        static_cast<double>(std::max(milliseconds, 0LL)) * columnsPerSecond(speedCharacter) / 1000;
    const long long whole = static_cast<long long>(steps);
    // Steps are truncated, then wrapped: 2000 ms at '1' is 16 steps, and with strip 20 and display
    // 48 (a pass of 68) that is step 16.
    return static_cast<int>(whole % passSteps(stripWidth, displayWidth));
}

}  // namespace varnel::scroll
