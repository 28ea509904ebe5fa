/*
 * Builds an uncompressed 24-bit BMP file in memory: a 14-byte file header and a 40-byte info
 * header (54 bytes together), then the pixel rows. appendI32 comes from byte_reader and appendU16
 * is local; both write little-endian, as the format requires.
 */
#include "common/bmp_writer.h"
#include "common/byte_reader.h"

namespace varnel {

namespace {
void appendU16(ByteVector& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
}  // namespace

ByteVector writeBmp24(int width, int height, const std::vector<std::uint32_t>& rgbTopDown) {
    // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded to 16,
    // so one zero byte per row.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int imageBytes = rowBytes * height;
    ByteVector out;
    out.reserve(54 + static_cast<std::size_t>(imageBytes));
    out.push_back('B');
    out.push_back('M');
    appendI32(out, 54 + imageBytes);  // file size
    appendI32(out, 0);                // reserved
    appendI32(out, 54);               // offset of the pixels
    appendI32(out, 40);               // BITMAPINFOHEADER
    appendI32(out, width);
    appendI32(out, height);  // positive: bottom-up
    appendU16(out, 1);       // planes
    appendU16(out, 24);      // bits per pixel
    appendI32(out, 0);       // no compression
    appendI32(out, imageBytes);
    appendI32(out, 2835);  // 72 dpi
    appendI32(out, 2835);
    // Colours used and important colours are both 0, since a 24-bit image has no palette.
    appendI32(out, 0);
    appendI32(out, 0);
    // The last top-down row is written first because the positive height declares the rows
    // bottom-up; rgbTopDown must hold at least width * height pixels.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = rgbTopDown[static_cast<std::size_t>(y * width + x)];
            // The low byte of 0xRRGGBB is blue, so each pixel goes out as blue, green, red.
            out.push_back(static_cast<std::uint8_t>(c));        // blue
            out.push_back(static_cast<std::uint8_t>(c >> 8));   // green
            out.push_back(static_cast<std::uint8_t>(c >> 16));  // red
        }
        for (int p = width * 3; p < rowBytes; ++p) {
            out.push_back(0);
        }
    }
    return out;
}

}  // namespace varnel
