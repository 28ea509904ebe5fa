/*
 * Builds the shapes of a badge icon, an 11 by 7 grid of LED dots on a rounded dark body, and
 * renders those shapes either as SVG text or as a Qt raster image. iconShapes lays out the badge
 * in canvas units, and documentIconShapes shrinks that badge onto a page with a folded corner.
 * Both renderers take the same IconShapes and draw in the same order: page, body, then LEDs.
 * Because of that order, later shapes cover earlier ones in both outputs.
 */
#include "app_icon.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cstdio>

namespace varnel::icon {

namespace {

constexpr int kRows = 7;
constexpr int kColumns = 11;
// Centre-to-centre spacing of neighbouring LEDs, in canvas units; with a radius of 7.5 it leaves a
// gap of 4 between dots.
constexpr double kPitch = 19;
constexpr double kLedRadius = 7.5;
constexpr unsigned kLit = 0xFF3B2F;
constexpr unsigned kDark = 0x4A1E1C;

// The lit columns of each row: a "V" across the middle of the matrix.
constexpr std::array<std::array<int, 2>, kRows> kLitColumns = {
    {{2, 8}, {2, 8}, {3, 7}, {3, 7}, {4, 6}, {4, 6}, {5, 5}}};

std::string hex(unsigned rgb) {
    char text[8];
    // Masking to 24 bits caps the output at "#" plus six digits, which together with the
    // terminator fills the 8-byte buffer exactly.
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
    return text;
}

std::string number(double v) {
    char text[32];
    // %g drops trailing zeros, so 19 prints as "19" and 7.5 * 0.64 prints as "4.8".
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Splits 0xRRGGBB into channels, e.g. 0xFF3B2F becomes (255, 59, 47).
QColor colour(unsigned rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

}  // namespace

IconShapes iconShapes() {
    // The body spans x 12 to 244 and y 52 to 204, so its centre is (128, 128).
    IconShapes shapes{{12, 52, 232, 152, 28, 8, 0x1F2329, 0x5B6472}, {}};
    // Centres the grid: the first LED sits 95 units left of the canvas centre (19 * 10 / 2) and 57
    // units above it (19 * 6 / 2).
    const double left = kCanvas / 2.0 - kPitch * (kColumns - 1) / 2.0;
    const double top = kCanvas / 2.0 - kPitch * (kRows - 1) / 2.0;
    for (int row = 0; row < kRows; ++row) {
        const auto& lit = kLitColumns[static_cast<std::size_t>(row)];
        for (int column = 0; column < kColumns; ++column) {
            // Each row lights at most two columns. The last row lists 5 twice, so it lights a
            // single LED at the point of the V.
            const bool on = column == lit[0] || column == lit[1];
            shapes.leds.push_back(
                {left + kPitch * column, top + kPitch * row, kLedRadius, on ? kLit : kDark});
        }
    }
    return shapes;
}

IconShapes documentIconShapes() {
    IconShapes shapes = iconShapes();
    // The badge shrinks about the canvas centre and moves into the lower part of the page.
    constexpr double kScale = 0.64;
    constexpr double kCentreY = 150;
    // x keeps the canvas centre fixed, while y maps the canvas centre to 150 so the badge sits low
    // on the page.
    const auto x = [](double v) { return kCanvas / 2.0 + (v - kCanvas / 2.0) * kScale; };
    const auto y = [](double v) { return kCentreY + (v - kCanvas / 2.0) * kScale; };
    RoundedBody& b = shapes.body;
    b = {x(b.x),
         y(b.y),
         b.width * kScale,
         b.height * kScale,
         b.radius * kScale,
         b.strokeWidth * kScale,
         b.fill,
         b.stroke};
    for (Led& led : shapes.leds) {
        led = {x(led.cx), y(led.cy), led.radius * kScale, led.fill};
    }
    // The page's right edge is at 220 and the fold cuts the top-right corner back to x 168 and
    // down to y 60.
    shapes.page = Page{36, 8, 184, 240, 52, 6, 0xF4F5F7, 0x8A93A0, 0xD5D9DF};
    return shapes;
}

std::string iconSvg(const IconShapes& shapes) {
    const RoundedBody& b = shapes.body;
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        number(kCanvas) + "\" height=\"" + number(kCanvas) + "\" viewBox=\"0 0 " + number(kCanvas) +
        " " + number(kCanvas) + "\">\n";
    if (shapes.page) {
        const Page& p = *shapes.page;
        // Both page paths share this stroke suffix, so the sheet and the fold get the same
        // outline.
        const std::string line = "\" stroke=\"" + hex(p.stroke) + "\" stroke-width=\"" +
                                 number(p.strokeWidth) + "\" stroke-linejoin=\"round\"/>\n";
        // The sheet outline runs along the top to the fold, cuts diagonally down to the right
        // edge, and then closes around the rest of the rectangle.
        svg += "  <path d=\"M" + number(p.x) + " " + number(p.y) + " H" +
               number(p.x + p.width - p.fold) + " L" + number(p.x + p.width) + " " +
               number(p.y + p.fold) + " V" + number(p.y + p.height) + " H" + number(p.x) +
               " Z\" fill=\"" + hex(p.fill) + line;
        // The fold is the triangle under that diagonal cut and is drawn over the sheet.
        svg += "  <path d=\"M" + number(p.x + p.width - p.fold) + " " + number(p.y) + " V" +
               number(p.y + p.fold) + " H" + number(p.x + p.width) + " Z\" fill=\"" +
               hex(p.foldFill) + line;
    }
    svg += "  <rect x=\"" + number(b.x) + "\" y=\"" + number(b.y) + "\" width=\"" +
           number(b.width) + "\" height=\"" + number(b.height) + "\" rx=\"" + number(b.radius) +
           "\" fill=\"" + hex(b.fill) + "\" stroke=\"" + hex(b.stroke) + "\" stroke-width=\"" +
           number(b.strokeWidth) + "\"/>\n";
    for (const Led& led : shapes.leds) {
        svg += "  <circle cx=\"" + number(led.cx) + "\" cy=\"" + number(led.cy) + "\" r=\"" +
               number(led.radius) + "\" fill=\"" + hex(led.fill) + "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

QImage iconImage(const IconShapes& shapes, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Starting transparent keeps every pixel outside the drawn shapes clear.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps canvas units onto the requested pixel size, so the same shape data serves any output
    // size.
    painter.scale(size / static_cast<double>(kCanvas), size / static_cast<double>(kCanvas));
    if (shapes.page) {
        const Page& p = *shapes.page;
        const double right = p.x + p.width;
        const double foldX = right - p.fold;
        QPainterPath sheet;
        sheet.addPolygon(QPolygonF({QPointF(p.x, p.y), QPointF(foldX, p.y),
                                    QPointF(right, p.y + p.fold), QPointF(right, p.y + p.height),
                                    QPointF(p.x, p.y + p.height), QPointF(p.x, p.y)}));
        QPainterPath fold;
        fold.addPolygon(QPolygonF({QPointF(foldX, p.y), QPointF(foldX, p.y + p.fold),
                                   QPointF(right, p.y + p.fold), QPointF(foldX, p.y)}));
        QPen pen(colour(p.stroke), p.strokeWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.fillPath(sheet, colour(p.fill));
        painter.strokePath(sheet, pen);
        painter.fillPath(fold, colour(p.foldFill));
        painter.strokePath(fold, pen);
    }
    const RoundedBody& b = shapes.body;
    QPainterPath body;
    body.addRoundedRect(QRectF(b.x, b.y, b.width, b.height), b.radius, b.radius);
    painter.fillPath(body, colour(b.fill));
    painter.strokePath(body, QPen(colour(b.stroke), b.strokeWidth));
    // The painter still holds its default pen, because strokePath does not change it; clearing the
    // pen leaves the LEDs filled with no outline.
    painter.setPen(Qt::NoPen);
    for (const Led& led : shapes.leds) {
        painter.setBrush(colour(led.fill));
        painter.drawEllipse(QPointF(led.cx, led.cy), led.radius, led.radius);
    }
    // Ends painting before the image is returned.
    painter.end();
    return image;
}

}  // namespace varnel::icon
