#pragma once

#include <string>

#include "imageio/picture_bytes.h"
#include "imageio/picture_check.h"

// The check of a PNG: its chunks up to IEND, its size and interlacing from IHDR, and the text
// its reader would keep.
namespace varnel::picture_checks {

std::string checkPng(ByteReader& in, PictureFacts& facts, const PictureCheckLimits& limits);

}  // namespace varnel::picture_checks
