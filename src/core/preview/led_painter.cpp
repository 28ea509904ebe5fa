/*
 * Paints badge columns as discs of LEDs on an RgbCanvas. The constructor renders one lit and one
 * dark sprite of pitch x pitch pixels. drawColumns stamps one sprite for each of the 16 rows of
 * each column, and can tint the columns where a cell begins and add a flash band beneath. drawText
 * draws resident-font characters as scaled squares of one colour.
 */
#include "preview/led_painter.h"

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

struct Colour {
    double r, g, b;
};

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// One LED in a pitch x pitch square: a disc with a bright centre fading to its rim, smoothed at
// its edge by 4 x 4 samples per pixel.
std::vector<std::uint32_t> ledSprite(int pitch, Colour centre, Colour rim) {
    constexpr int kSamples = 4;
    const Colour panel{18, 18, 20};
    const double half = pitch / 2.0;
    // The disc radius is 0.39 of the pitch, which leaves a strip of panel between neighbouring
    // LEDs: pitch 10 gives radius 3.9 around the centre at 5.
    const double radius = pitch * 0.39;
    std::vector<std::uint32_t> sprite(static_cast<std::size_t>(pitch * pitch));
    for (int py = 0; py < pitch; ++py) {
        for (int px = 0; px < pitch; ++px) {
            double covered = 0;
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // The samples sit at the centres of a 4 x 4 grid inside each pixel, and d is
                    // the distance from the sprite's centre measured in radii, so the disc ends at
                    // d = 1.
                    const double dx = px + (sx + 0.5) / kSamples - half;
                    const double dy = py + (sy + 0.5) / kSamples - half;
                    const double d = std::sqrt(dx * dx + dy * dy) / radius;
                    if (d <= 1.0) {
                        // Mixing by d squared keeps the colour close to the centre's near the
                        // middle and fades it faster toward the rim.
                        const Colour c = mix(centre, rim, d * d);
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                        covered += 1;
                    }
                }
            }
            const double all = kSamples * kSamples;
            const Colour led =
                covered > 0 ? Colour{sum.r / covered, sum.g / covered, sum.b / covered} : panel;
            // The covered samples are averaged, then blended into the panel colour by the fraction
            // covered: 8 of 16 samples gives half LED and half panel, and a pixel with none is
            // pure panel.
            const Colour c = mix(panel, led, covered / all);
            sprite[static_cast<std::size_t>(py * pitch + px)] =
                rgb(static_cast<int>(std::lround(c.r)), static_cast<int>(std::lround(c.g)),
                    static_cast<int>(std::lround(c.b)));
        }
    }
    return sprite;
}

}  // namespace

// A pitch below 2 is raised to 2, and both sprites are built at the resulting pitch_.
LedPainter::LedPainter(int pitch)
    : pitch_(std::max(pitch, 2)),
      lit_(ledSprite(pitch_, {255, 150, 120}, {230, 20, 10})),
      dark_(ledSprite(pitch_, {70, 22, 20}, {48, 14, 13})) {}

void LedPainter::copySprite(RgbCanvas& canvas, int x, int y,
                            const std::vector<std::uint32_t>& sprite) const {
    // A sprite wholly inside the canvas is copied a row at a time straight into its pixel buffer;
    // one that crosses an edge goes pixel by pixel through set.
    if (x >= 0 && y >= 0 && x + pitch_ <= canvas.width() && y + pitch_ <= canvas.height()) {
        for (int row = 0; row < pitch_; ++row) {
            std::copy_n(sprite.data() + row * pitch_, pitch_,
                        canvas.data() + static_cast<std::ptrdiff_t>(y + row) * canvas.width() + x);
        }
        return;
    }
    for (int row = 0; row < pitch_; ++row) {
        for (int column = 0; column < pitch_; ++column) {
            canvas.set(x + column, y + row,
                       sprite[static_cast<std::size_t>(row * pitch_ + column)]);
        }
    }
}

void LedPainter::drawColumns(RgbCanvas& canvas, int x, int y, const MessageStrip& strip, int first,
                             int count, Options options) const {
    // mark starts at the first cell start at or after `first` and only moves forward, so one pass
    // over cellStarts serves every column.
    auto mark = std::lower_bound(strip.cellStarts.begin(), strip.cellStarts.end(), first);
    for (int i = 0; i < count; ++i) {
        const int column = first + i;
        const int left = x + i * pitch_;
        const bool inStrip = column >= 0 && column < strip.width();
        // Columns outside the strip show dark, and so do flashing columns when flashOff is set,
        // which gives the dark phase of a blink.
        const std::uint16_t bits = inStrip && !(options.flashOff && strip.flashes(column))
                                       ? strip.columns[static_cast<std::size_t>(column)]
                                       : 0;
        for (int row = 0; row < MessageStrip::kRows; ++row) {
            copySprite(canvas, left, y + row * pitch_,
                       (unsigned{bits} >> row & 1U) != 0 ? lit_ : dark_);
        }
        while (mark != strip.cellStarts.end() && *mark < column) {
            ++mark;
        }
        // A one-pixel line is blended down the left edge of each column where a glyph or cell
        // begins, except column 0, which needs no boundary.
        if (options.cellMarks && mark != strip.cellStarts.end() && *mark == column && column > 0) {
            for (int py = y; py < y + MessageStrip::kRows * pitch_; ++py) {
                canvas.blend(left, py, kCellMark, 110);
            }
        }
        if (options.flashBand) {
            // The band sits right below the 16 rows, kFlashBand pixels high, marked only under
            // flashing columns.
            canvas.fill(left, y + MessageStrip::kRows * pitch_, pitch_, kFlashBand,
                        inStrip && strip.flashes(column) ? kFlashMark : kPanel);
        }
    }
}

void LedPainter::drawText(RgbCanvas& canvas, int x, int y, std::string_view text,
                          const ResidentFont& font, int scale, std::uint32_t colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each character's byte indexes the resident font directly. Characters advance kColumns
        // times scale pixels.
        const auto columns = font.columns(static_cast<std::uint8_t>(text[i]));
        const int left = x + static_cast<int>(i) * ResidentFont::kColumns * scale;
        for (int c = 0; c < ResidentFont::kColumns; ++c) {
            for (int row = 0; row < ResidentFont::kRowsPerCharacter; ++row) {
                // Only kRowsPerCharacter rows from kTopRow are taken from each font column, and
                // each lit dot becomes a square scale pixels wide.
                if ((unsigned{columns[static_cast<std::size_t>(c)]} >>
                         (row + ResidentFont::kTopRow) &
                     1U) != 0) {
                    canvas.fill(left + c * scale, y + row * scale, scale, scale, colour);
                }
            }
        }
    }
}

}  // namespace varnel
