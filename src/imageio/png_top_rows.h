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

}  // namespace varnel
