#pragma once

#include <QIODevice>
#include <string>

#include "imageio/picture_check.h"

// The check of a drawing, SVG or SVGZ: its size uncompressed and in elements, its entities,
// what it refers to, and the pictures embedded in it, which go through the checks again.
namespace varnel::picture_checks {

// `depth` counts the drawings this one is embedded in.
std::string checkDrawing(QIODevice& device, PictureFacts& facts, const PictureCheckLimits& limits,
                         int depth);

// The check of the picture on the device by its format, with `depth` drawings around it (in
// picture_check.cpp); a drawing's embedded pictures are checked through it.
PictureCheck checkAtDepth(QIODevice& device, const PictureCheckLimits& limits, int depth);

}  // namespace varnel::picture_checks
