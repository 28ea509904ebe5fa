#pragma once

#include <QtGlobal>
#include <string>

#include "imageio/picture_bytes.h"

// The checks of the simple raster formats, GIF, BMP and PBM/PGM/PPM: whether a file holds all
// the data its header and blocks say.  fileSize counts from where the picture starts.
namespace varnel::picture_checks {

std::string checkGif(ByteReader& in);
std::string checkBmp(ByteReader& in, qint64 fileSize);
std::string checkPnm(ByteReader& in, qint64 fileSize);

}  // namespace varnel::picture_checks
