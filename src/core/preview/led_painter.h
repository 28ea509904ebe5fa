#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "preview/message_strip.h"
#include "preview/resident_font.h"
#include "preview/rgb_canvas.h"

namespace varnel {

// Draws message strips as the badge looks: round red LEDs on a dark panel, one LED per pitch x
// pitch square.  The LEDs are drawn once, at construction, and copied from then on.
class LedPainter {
  public:
    static constexpr std::uint32_t kPanel = rgb(18, 18, 20);
    static constexpr std::uint32_t kCellMark = rgb(110, 110, 150);
    static constexpr std::uint32_t kFlashMark = rgb(255, 170, 0);
    // The band under a strip that shows its flashing columns, in pixels.
    static constexpr int kFlashBand = 3;

    explicit LedPainter(int pitch = 6);

    int pitch() const { return pitch_; }
    // The height of a strip: 16 LEDs, and the flash band when it is asked for.
    int stripHeight(bool flashBand) const { return 16 * pitch_ + (flashBand ? kFlashBand : 0); }

    struct Options {
        bool flashOff = false;   // flashing columns show dark (the off phase of the blink)
        bool cellMarks = false;  // a faint line before each glyph or cell
        bool flashBand = false;  // mark the flashing columns in a band under the LEDs
    };

    // Draws `count` display columns from (x, y): display column i shows strip column first + i,
    // dark where that lies outside the strip.
    void drawColumns(RgbCanvas& canvas, int x, int y, const MessageStrip& strip, int first,
                     int count, Options options) const;

    // Writes a text with the resident font, `scale` pixels per font pixel, 6 font columns a
    // character; bytes are characters of the font's code page.
    static void drawText(RgbCanvas& canvas, int x, int y, std::string_view text,
                         const ResidentFont& font, int scale, std::uint32_t colour);

  private:
    void copySprite(RgbCanvas& canvas, int x, int y,
                    const std::vector<std::uint32_t>& sprite) const;

    int pitch_;
    std::vector<std::uint32_t> lit_;
    std::vector<std::uint32_t> dark_;
};

}  // namespace varnel
