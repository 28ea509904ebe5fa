/*
 * Keeps pixels in one row-major vector indexed y * width + x. Every accessor checks bounds or
 * clips the area, so callers may draw partly off the canvas without checks of their own.
 */
#include "preview/rgb_canvas.h"

#include <algorithm>

namespace varnel {

// Negative sizes are treated as 0, which gives an empty canvas.
RgbCanvas::RgbCanvas(int width, int height, std::uint32_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

std::uint32_t RgbCanvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        // An out-of-range read returns 0, whose alpha byte is clear, unlike any stored opaque
        // pixel.
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void RgbCanvas::set(int x, int y, std::uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] = colour;
    }
}

void RgbCanvas::fill(int x, int y, int w, int h, std::uint32_t colour) {
    // The rectangle is clipped to the canvas. When it lies wholly outside, or w or h is negative,
    // y1 <= y0 or x1 <= x0.
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width_);
    const int y1 = std::min(y + h, height_);
    for (int row = y0; row < y1; ++row) {
        std::uint32_t* line = pixels_.data() + static_cast<std::size_t>(row) * std::size_t(width_);
        // std::max keeps the range from running backwards: x = -5 with w = 3 gives x0 = 0 and x1 =
        // -2, so nothing is filled.
        std::fill(line + x0, line + std::max(x0, x1), colour);
    }
}

void RgbCanvas::blend(int x, int y, std::uint32_t colour, int alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint32_t& p =
        pixels_[static_cast<std::size_t>(y) * std::size_t(width_) + static_cast<std::size_t>(x)];
    // Alpha outside 0 to 255 is clamped, not wrapped.
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    std::uint32_t out = 0xFF000000U;
    // Shifts 0, 8 and 16 mix blue, green and red; the result's alpha byte is always 0xFF.
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t under = p >> shift & 0xFF;
        const std::uint32_t over = colour >> shift & 0xFF;
        // A rounded weighted mean: over 255, under 0 and alpha 128 give (32640 + 127) / 255 = 128.
        out |= ((over * a + under * (255 - a) + 127) / 255) << shift;
    }
    p = out;
}

}  // namespace varnel
