#pragma once

#include <cstdint>
#include <vector>

namespace varnel {

// A picture of opaque 32-bit pixels 0xFFRRGGBB, row by row from the top; the layout Qt calls
// Format_RGB32, so a window can show it without a copy.
class RgbCanvas {
  public:
    RgbCanvas() = default;
    RgbCanvas(int width, int height, std::uint32_t fill);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint32_t* data() const { return pixels_.data(); }
    std::uint32_t* data() { return pixels_.data(); }

    std::uint32_t at(int x, int y) const;
    // Both clip to the canvas.
    void set(int x, int y, std::uint32_t colour);
    void fill(int x, int y, int w, int h, std::uint32_t colour);
    // Mixes a colour into a pixel, alpha 0 (nothing) to 255 (the colour alone).
    void blend(int x, int y, std::uint32_t colour, int alpha);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

constexpr std::uint32_t rgb(int r, int g, int b) {
    return 0xFF000000U | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

}  // namespace varnel
