#pragma once

#include <string>
#include <vector>

#include "preview/led_painter.h"
#include "preview/message_strip.h"
#include "preview/resident_font.h"
#include "preview/rgb_canvas.h"

namespace varnel {

// All messages on one picture, in the preview window's LED look: for each message a caption
// line and then its whole strip, cut into lines as wide as the badge, with the cell boundaries
// shown faintly and the flashing columns marked under the LEDs.  `notes` holds one line per
// strip (or none) written under its caption; captions are drawn with the resident font.
RgbCanvas previewSheet(const std::vector<MessageStrip>& strips,
                       const std::vector<std::string>& notes, int badgeWidth,
                       const ResidentFont& font, const LedPainter& painter = LedPainter());

}  // namespace varnel
