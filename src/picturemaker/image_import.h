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

// How much an image may take while it is read: larger ones are refused from their header,
// before anything is decoded (a reader that can decode at a smaller size is asked to).
constexpr qint64 kMaxImportPixels = qint64{40} << 20;

// Reads any image Qt reads here (PNG, JPEG, GIF, BMP, SVG where its plug-in is installed...)
// and scales it to 16 rows.  Refused: nothing readable there, a FIFO or device, a damaged or
// empty image, one of more than kMaxImportPixels pixels that cannot be read smaller, and one
// that would be wider than 2000 columns at 16 rows.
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
