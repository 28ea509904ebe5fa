/*
 * Writes a text into a 16-row slot picture by laying it out with Qt, painting it and keeping its
 * dark pixels. textPicture picks the band of rows to fill. It then takes the given pixel size, or
 * estimates one from the text's ink and the reference "Hg"/"jy" ink measured at 64 pixels. Each
 * try builds a Layout: one unwrapped line, with emoji sent to a monochrome emoji family when one
 * is installed. The Layout is painted on a transparent image with room around it, and a fitted
 * size shrinks by one pixel while any ink falls outside the band. The band's dark pixels are then
 * copied in, shifted down by the band's top row.
 */
#include "picturemaker/text_picture.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "imageio/picture_refusals.h"
#include "picture/picture_tools.h"

namespace varnel::picture {
namespace {

// Monochrome faces that draw emoji: colour emoji would come out as blobs.
constexpr const char* kMonochromeEmojiFamilies[] = {"Noto Emoji", "Symbola"};

// The match ignores case, and the installed spelling is what is returned.
std::optional<QString> installedFamily(const QString& family) {
    for (const QString& installed : QFontDatabase::families()) {
        if (installed.compare(family, Qt::CaseInsensitive) == 0) {
            return installed;
        }
    }
    return std::nullopt;
}

// The variation selector U+FE0F and the zero-width joiner U+200D get the emoji font too, so the
// parts of a joined sequence share one font.
bool isEmoji(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || c == 0xFE0F ||
           c == 0x200D;
}

QFont baseFont(const TextPictureOptions& options, int pixelSize) {
    // A non-empty family must be installed, since the optional is dereferenced unchecked;
    // textPicture refuses other families through fontFamilyError before building any Layout.
    QFont font = options.family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                          : QFont(*installedFamily(options.family));
    font.setPixelSize(pixelSize);
    font.setBold(options.bold);
    // Whole pixels, as the LEDs are: no grey edges to guess about.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Ink of a laid-out line relative to its baseline: the top (negative, above) and the bottom row.
struct Ink {
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    bool any = false;
};

class Layout {
  public:
    Layout(const QString& text, const TextPictureOptions& options, int pixelSize)
        : layout_(text, baseFont(options, pixelSize)) {
        QTextOption option;
        // Auto direction puts a right-to-left text in reading order; no wrapping and the line
        // width of 1e6 below keep the whole text on the one line created.
        option.setTextDirection(Qt::LayoutDirectionAuto);
        option.setWrapMode(QTextOption::NoWrap);
        layout_.setTextOption(option);
        QList<QTextLayout::FormatRange> formats;
        // With no monochrome emoji face installed, no formats are set and emoji go through the
        // base font's own fallback.
        if (const QString emoji = emojiFamily(); !emoji.isEmpty()) {
            QFont emojiFont = baseFont(options, pixelSize);
            emojiFont.setFamilies({emoji});
            QTextCharFormat format;
            format.setFont(emojiFont);
            // The loop walks code points, but the ranges are in UTF-16 units. In "A😀" the 'A' at 0
            // is skipped, and the emoji, a surrogate pair at 1, gets start 1 and length 2.
            for (qsizetype i = 0; i < text.size();) {
                const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                       ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                       : text.at(i).unicode();
                const qsizetype units = c > 0xFFFF ? 2 : 1;
                if (isEmoji(c)) {
                    formats.append({static_cast<int>(i), static_cast<int>(units), format});
                }
                i += units;
            }
        }
        layout_.setFormats(formats);
        layout_.beginLayout();
        line_ = layout_.createLine();
        if (line_.isValid()) {
            line_.setLineWidth(1e6);
        }
        layout_.endLayout();
    }

    static QString emojiFamily() {
        for (const char* family : kMonochromeEmojiFamilies) {
            if (auto installed = installedFamily(QString::fromLatin1(family))) {
                return *installed;
            }
        }
        return {};
    }

    // The ink every glyph's outline box covers, relative to the baseline.
    Ink ink() const {
        Ink ink;
        if (!line_.isValid()) {
            return ink;
        }
        for (const QGlyphRun& run : line_.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                const QRectF box = font.boundingRect(glyphs[i]).translated(positions[i]);
                if (box.isEmpty()) {
                    continue;
                }
                // No position is set for the line, so its baseline lies at its ascent in layout
                // coordinates. Subtracting it makes top negative above the baseline and bottom
                // positive below it.
                const double baseline = line_.ascent();
                // The first non-empty box sets all four edges, so the zero defaults never widen
                // the result.
                if (!ink.any) {
                    ink = {box.top() - baseline, box.bottom() - baseline, box.left(), box.right(),
                           true};
                }
                ink.top = std::min(ink.top, box.top() - baseline);
                ink.bottom = std::max(ink.bottom, box.bottom() - baseline);
                ink.left = std::min(ink.left, box.left());
                ink.right = std::max(ink.right, box.right());
            }
        }
        return ink;
    }

    // Draws the line with its baseline at `baselineY` and its left edge at `x`.
    void draw(QPainter& painter, double x, double baselineY) const {
        if (line_.isValid()) {
            // QTextLayout::draw takes the layout's top-left corner, so moving it up by the ascent
            // puts the baseline at baselineY.
            layout_.draw(&painter, QPointF(x, baselineY - line_.ascent()));
        }
    }

  private:
    QTextLayout layout_;
    QTextLine line_;
};

// The vertical room a fitted text keeps for the font's capitals and descenders, at a size.
Ink referenceInk(const TextPictureOptions& options, int pixelSize) {
    // Only top and bottom are merged from "jy"; left and right stay those of "Hg".
    Ink ink = Layout(QStringLiteral("Hg"), options, pixelSize).ink();
    const Ink more = Layout(QStringLiteral("jy"), options, pixelSize).ink();
    ink.top = std::min(ink.top, more.top);
    ink.bottom = std::max(ink.bottom, more.bottom);
    return ink;
}

}  // namespace

std::string fontFamilyError(const QString& family) {
    if (family.isEmpty() || installedFamily(family)) {
        return {};
    }
    return pictureRefusal("text.no-font", {family.toStdString()});
}

TextPicture textPicture(const QString& text, const TextPictureOptions& options) {
    TextPicture result;
    if (std::string error = fontFamilyError(options.family); !error.empty()) {
        result.error = error;
        return result;
    }
    // The rows the text goes into: all 16, or those a 12-row or 11-row badge shows.
    const int band = options.rows >= kRows ? kRows
                     : options.rows >= kWindowBottom12 - kWindowTop + 1
                         ? kWindowBottom12 - kWindowTop + 1
                         : kWindowBottom11 - kWindowTop + 1;
    // A band narrower than 16 rows starts at kWindowTop in the picture. rows = 14 takes the 12-row
    // band, and any value below the 12-row count, 0 included, takes the 11-row band.
    const int bandTop = band == kRows ? 0 : kWindowTop;
    // Fitting: measured once at a large size, scaled down, then drawn and checked.
    constexpr int kMeasureSize = 64;
    int size = options.pixelSize;
    if (size <= 0) {
        // The height covers the text's ink and the reference ink, and includes the baseline when
        // the text has no ink. A height of 80 at 64 pixels for 16 rows gives 64·16/80 = 12.8,
        // truncated to 12. A zero height gives the band's row count.
        Ink ink = Layout(text, options, kMeasureSize).ink();
        const Ink reference = referenceInk(options, kMeasureSize);
        const double height = std::max(ink.any ? ink.bottom : 0.0, reference.bottom) -
                              std::min(ink.any ? ink.top : 0.0, reference.top);
        size = height > 0 ? static_cast<int>(kMeasureSize * band / height) : band;
    }
    // The clamp also applies to an explicit pixelSize, so 300 is written at 200.
    size = std::clamp(size, 4, 200);

    for (;; --size) {
        const Layout layout(text, options, size);
        const Ink ink = layout.ink();
        const Ink reference = referenceInk(options, size);
        const int below =
            static_cast<int>(std::ceil(std::max(ink.any ? ink.bottom : 0.0, reference.bottom)));
        // The ink gets a pixel of slack on each side. Ink from 0.3 to 40.2 gives left −1 and width
        // 41 + 1 + 2 = 44, and drawing at x = 1 puts the ink at 1.3 to 41.2.
        const int left = ink.any ? static_cast<int>(std::floor(ink.left)) - 1 : 0;
        const int width = ink.any ? static_cast<int>(std::ceil(ink.right)) - left + 2 : 1;
        // This refusal is judged from the layout's ink, before the image is allocated.
        if (width > 4 * kMaxColumns) {
            result.error = pictureRefusal("text.too-long", {std::to_string(kMaxColumns)});
            return result;
        }
        // Drawn with room on every side, then the ink is cut out.
        const int margin = size;
        // The room above the baseline is 2·size plus the margin. Below it come the deepest ink or
        // reference row and another margin.
        const int baseline = 2 * size + margin;
        QImage image(width, baseline + below + margin, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            layout.draw(painter, -left, baseline);
        }
        // Size 12 with below = 3 puts the baseline at 36, bottomRow at 38 and, for 16 rows, topRow
        // at 23.
        const int bottomRow = baseline + std::max(below, 0) - 1;  // the last row kept
        const int topRow = bottomRow - band + 1;
        int first = image.width();
        int last = -1;
        bool fits = true;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Dark and opaque: coloured glyphs light only their dark parts.
                const QRgb p = line[x];
                const int alpha = qAlpha(p);
                // The pixels are premultiplied, so laying one over white adds 255 − alpha: opaque
                // black gives 0 and fully transparent gives 255.
                const int grey = 255 - alpha + qGray(p);  // on white paper
                if (alpha >= 128 && grey < 128) {
                    // One dark pixel outside the band marks the size as not fitting. first and
                    // last still take columns from every row, including rows that are cut.
                    fits = fits && y >= topRow && y <= bottomRow;
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        // With an explicit size, or at size 4, the text stays as drawn and rows outside the band
        // are cut off.
        if (!fits && size > 4 && options.pixelSize <= 0) {
            continue;
        }
        result.pixelSize = size;
        // With the numbers above, 36 − 23 + 0 = 13.
        result.baselineRow = baseline - topRow + bandTop;
        if (last < first) {
            // No dark pixel at all, as for empty text or spaces, gives a picture with no columns.
            result.picture = SlotPicture(0, kRows);
            return result;
        }
        if (last - first + 1 > kMaxColumns) {
            result.error = pictureRefusal(
                "text.too-wide", {std::to_string(last - first + 1), std::to_string(kMaxColumns)});
            return result;
        }
        result.picture = SlotPicture(last - first + 1, kRows);
        // topRow can be negative: size 4 gives baseline 12 and, with below = 0 and 16 rows, topRow
        // −4. Picture rows for −4 to −1 then stay unlit.
        for (int y = std::max(topRow, 0); y <= bottomRow && y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = first; x <= last; ++x) {
                const int alpha = qAlpha(line[x]);
                if (alpha >= 128 && 255 - alpha + qGray(line[x]) < 128) {
                    result.picture.set(x - first, y - topRow + bandTop, SlotPicture::kLit);
                }
            }
        }
        return result;
    }
}

}  // namespace varnel::picture
