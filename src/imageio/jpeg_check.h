#pragma once

#include <string>

#include "imageio/picture_bytes.h"
#include "imageio/picture_check.h"

// The check of a JPEG: its segments and scans up to its end marker, how it is coded, and what
// its coefficients, scans and metadata would take to decode.
namespace varnel::picture_checks {

std::string checkJpeg(ByteReader& in, PictureFacts& facts, const PictureCheckLimits& limits);

}  // namespace varnel::picture_checks
