/*
 * Lays out every strip on one canvas in two passes over the same spacing. The first pass takes the
 * widest of the badge line, the captions and the notes, and sums each block's height: caption,
 * optional note, badge-wide lines and a trailing gap. The second pass draws those blocks, stepping
 * y by exactly the same amounts. If the two passes disagreed, drawing would run off the canvas or
 * leave blank space at the bottom.
 */
#include "preview/preview_sheet.h"

#include <algorithm>

#include "preview/strip_text.h"

namespace varnel {

namespace {

constexpr int kMargin = 12;
constexpr int kTextScale = 2;
constexpr int kTextHeight = ResidentFont::kRowsPerCharacter * kTextScale;
constexpr int kGap = 6;
constexpr std::uint32_t kCaption = rgb(200, 200, 200);
constexpr std::uint32_t kNote = rgb(255, 170, 0);

// The caption is the header line of stripText, everything before its first newline.
std::string caption(const MessageStrip& strip) {
    const std::string text = stripText(strip);
    return text.substr(0, text.find('\n'));
}

int textWidth(const std::string& text) {
    // Assumes one font cell per byte: 6 columns times scale 2, so a 10-byte caption is 120 pixels
    // wide.
    return static_cast<int>(text.size()) * ResidentFont::kColumns * kTextScale;
}

int linesOf(const MessageStrip& strip, int badgeWidth) {
    // Ceiling division with at least one line: width 100 at badge 48 gives 3 lines, and an empty
    // strip still gets 1.
    return std::max(1, (strip.width() + badgeWidth - 1) / badgeWidth);
}

}  // namespace

RgbCanvas previewSheet(const std::vector<MessageStrip>& strips,
                       const std::vector<std::string>& notes, int badgeWidth,
                       const ResidentFont& font, const LedPainter& painter) {
    // Kept at 1 or more because linesOf divides by it.
    badgeWidth = std::max(badgeWidth, 1);
    // Every line reserves the flash band, since the lines below are always drawn with flashBand
    // set.
    const int lineHeight = painter.stripHeight(true) + kGap;
    auto note = [&notes](std::size_t i) { return i < notes.size() ? notes[i] : std::string(); };

    int width = badgeWidth * painter.pitch();
    int height = 0;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        width = std::max({width, textWidth(caption(strips[i])), textWidth(note(i))});
        // This sum must mirror the drawing loop below term for term.
        height += kTextHeight + kGap + (note(i).empty() ? 0 : kTextHeight + kGap) +
                  linesOf(strips[i], badgeWidth) * lineHeight + kGap;
    }
    const std::string none = "no messages";
    // With no strips, the sheet only holds the "no messages" text, one text row high.
    if (strips.empty()) {
        width = std::max(width, textWidth(none));
        height = kTextHeight;
    }
    // kMargin is added on every side, and the background is the LED panel colour.
    RgbCanvas canvas(width + 2 * kMargin, height + 2 * kMargin, LedPainter::kPanel);

    int y = kMargin;
    if (strips.empty()) {
        LedPainter::drawText(canvas, kMargin, y, none, font, kTextScale, kCaption);
    }
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const MessageStrip& strip = strips[i];
        LedPainter::drawText(canvas, kMargin, y, caption(strip), font, kTextScale, kCaption);
        y += kTextHeight + kGap;
        if (!note(i).empty()) {
            LedPainter::drawText(canvas, kMargin, y, note(i), font, kTextScale, kNote);
            y += kTextHeight + kGap;
        }
        for (int line = 0; line < linesOf(strip, badgeWidth); ++line) {
            // Line k starts at strip column k * badgeWidth; on the last line, columns past the
            // strip's end are drawn dark.
            painter.drawColumns(canvas, kMargin, y, strip, line * badgeWidth, badgeWidth,
                                {.cellMarks = true, .flashBand = true});
            y += lineHeight;
        }
        y += kGap;
    }
    return canvas;
}

}  // namespace varnel
