/*
 * Keeps the pixels row by row in one vector, indexed y * width + x. at and set both ignore
 * coordinates outside the picture, so reads there give kOff and writes do nothing.
 */
#include "project/slot_picture.h"

namespace varnel {

// A size of zero or below becomes 0, so the vector's size cannot wrap.
SlotPicture::SlotPicture(int width, int height, std::uint32_t fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

std::uint32_t SlotPicture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return kOff;
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

std::uint32_t SlotPicture::rgbAt(int x, int y) const {
    const std::uint32_t bgr = at(x, y);
    // Swaps the low and high bytes. kLit 0x000000FF shows as 0xFF0000, and kOff stays 0xFFFFFF.
    return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

void SlotPicture::set(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = colour;
}

}  // namespace varnel
