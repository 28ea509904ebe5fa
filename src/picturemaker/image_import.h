#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "project/slot_picture.h"

namespace varnel::picture {

// An image brought down to the 16 rows of a slot: grey levels 0 (black) to 255 (white), as wide
// as its proportions give at 16 rows.  Transparent parts count as white paper.
struct ScaledImage {
    QImage grey;        // Format_Grayscale8, 16 rows; null when the image was refused
    std::string error;  // why it was refused, naming the file
};

// How much an image may take while it is read, told from its header before anything is
// decoded.  Up to kMaxImportWholeBytes decoded, an image is read whole and scaled smoothly.
// Past that, a JPEG is decoded straight at a smaller size (refused when even an eighth of it
// is more), a PNG is read row by row and averaged down as its rows come (up to
// kMaxImportRowPixels, half as many when interlaced), and an image in another format is read
// whole and averaged down a row at a time up to kMaxImportDecodeBytes and refused past it.
constexpr qint64 kMaxImportWholeBytes = qint64{12} << 20;
constexpr qint64 kMaxImportDecodeBytes = qint64{32} << 20;
constexpr qint64 kMaxImportRowPixels = qint64{64} << 20;

// Reads any image Qt reads here (PNG, JPEG, GIF, BMP, SVG where its plug-in is installed...)
// and scales it to 16 rows.  Refused: nothing readable there, a FIFO or device, an empty image,
// a file cut short or damaged, one too large to read within the sizes above, a drawing that
// refers to other files (see varnel::checkPicture, which looks at every file first), and an
// image that would be wider than 2000 columns at 16 rows.
ScaledImage readImageForImport(const QString& fileName);

// The same for an image already in memory (name: what messages call it).
ScaledImage scaleImageForImport(const QImage& image, const QString& name);

struct ImportSettings {
    int threshold = 128;  // grey levels below it light (1 to 255)
    bool invert = false;  // light the light parts instead of the dark ones
    bool dither = false;  // spread the grey levels as a pattern of dots (error diffusion)
};

// The slot picture of a scaled image.
SlotPicture importPicture(const QImage& grey, const ImportSettings& settings);

}  // namespace varnel::picture
