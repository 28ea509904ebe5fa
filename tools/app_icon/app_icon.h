#pragma once

#include <QImage>
#include <optional>
#include <string>
#include <vector>

namespace varnel::icon {

// The icon is a name badge whose LED matrix shows a lit "V": a rounded body and a grid of LEDs,
// described once on a 256 x 256 canvas and drawn from that description as SVG and as pictures.
inline constexpr int kCanvas = 256;

struct RoundedBody {
    double x, y, width, height, radius, strokeWidth;
    unsigned fill, stroke;  // 0xRRGGBB
};

struct Led {
    double cx, cy, radius;
    unsigned fill;
};

// A sheet of paper with its top right corner folded down, behind the badge of a document's icon.
struct Page {
    double x, y, width, height, fold, strokeWidth;
    unsigned fill, stroke, foldFill;  // 0xRRGGBB
};

struct IconShapes {
    RoundedBody body;
    std::vector<Led> leds;
    std::optional<Page> page{};
};

IconShapes iconShapes();

// The icon of a badge document (.bge): the program's badge, smaller, on a page.
IconShapes documentIconShapes();

// The icon as an SVG document.
std::string iconSvg(const IconShapes& shapes);

// The icon drawn at size x size pixels, on a transparent background.
QImage iconImage(const IconShapes& shapes, int size);

}  // namespace varnel::icon
