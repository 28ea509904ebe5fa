#pragma once

#include <QImage>
#include <string>

class QIODevice;

namespace varnel {

// Reads the top rows of a PNG picture, row by row, holding no more than those rows however tall
// the picture is: a picture of a few kilobytes can stand for gigabytes of pixels.  An
// interlaced picture is read through to its last pass, still holding the top rows only.
// Returns the rows as ARGB32 (their exact colours, alpha as stored), or a null image and the
// reason in error.  Pictures wider than maxWidth are refused.
QImage readPngTopRows(QIODevice& device, int rows, int maxWidth, std::string& error);

// Reads a PNG picture through once, row by row, averaging it down to `target` (no larger than
// the picture) as the rows come: the picture itself is never held, whatever its size.  Returns
// RGB32 on white paper where the picture is transparent, or a null image and the reason in
// error.  An interlaced picture is averaged from its odd rows alone, which its last pass holds
// whole: its passes cannot be put together without holding it.
QImage readPngScaled(QIODevice& device, QSize target, std::string& error);

}  // namespace varnel
