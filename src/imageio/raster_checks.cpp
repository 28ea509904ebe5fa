/*
 * Checks three simple raster formats by walking their structure forward through a ByteReader: GIF
 * blocks and sub-blocks up to the trailer, BMP headers followed by either run-length pairs or the
 * size that uncompressed rows need, and PNM headers followed by the pixel data they declare. A
 * check returns kCut when the reader runs out or the file is shorter than its header says. GIF and
 * PNM checks return a pictureRefusal text when the bytes break the format. Otherwise a check
 * returns an empty string.
 */
#include "imageio/raster_checks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imageio/picture_refusals.h"

namespace varnel::picture_checks {

// ---- GIF -----------------------------------------------------------------------------------

namespace {

// Skips a chain of sub-blocks, each a length byte and that many bytes, through the zero-length
// block that ends the chain; false if the reader runs out first.
bool skipSubBlocks(ByteReader& in) {
    for (;;) {
        std::uint8_t length = 0;
        if (!in.byte(length)) {
            return false;
        }
        if (length == 0) {
            return true;
        }
        if (!in.skip(length)) {
            return false;
        }
    }
}

}  // namespace

std::string checkGif(ByteReader& in) {
    const std::string damaged = pictureRefusal("gif.damaged");
    // The 13 bytes are the six-byte signature and the logical screen descriptor, whose packed byte
    // 10 says whether a global colour table follows and how large it is.
    std::uint8_t header[13];
    if (!in.bytes(header, 13)) {
        return kCut;
    }
    if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0) {
        return damaged;
    }
    // A colour table holds 2 << n entries of three bytes, n being the low three bits: n = 7 gives
    // 256 entries and 768 bytes, n = 0 gives 2 entries and 6 bytes.
    if ((header[10] & 0x80) != 0 && !in.skip(3 * (2 << (header[10] & 7)))) {
        return kCut;
    }
    int images = 0;
    for (;;) {
        std::uint8_t block = 0;
        if (!in.byte(block)) {
            return kCut;
        }
        if (block == 0x3B) {
            return images > 0 ? std::string() : pictureRefusal("no-picture");
        }
        // An extension is a label byte and sub-blocks, skipped whatever the label.
        if (block == 0x21) {
            std::uint8_t label = 0;
            if (!in.byte(label) || !skipSubBlocks(in)) {
                return kCut;
            }
        } else if (block == 0x2C) {
            // The 9-byte image descriptor is followed by an optional local colour table sized like
            // the global one from packed byte 8, then the LZW minimum code size, then the data
            // sub-blocks.
            std::uint8_t descriptor[9];
            std::uint8_t codeSize = 0;
            if (!in.bytes(descriptor, 9) ||
                ((descriptor[8] & 0x80) != 0 && !in.skip(3 * (2 << (descriptor[8] & 7)))) ||
                !in.byte(codeSize)) {
                return kCut;
            }
            // GIF codes are at most 12 bits wide, so a starting code size above 11 cannot decode.
            if (codeSize > 11) {
                return damaged;
            }
            if (!skipSubBlocks(in)) {
                return kCut;
            }
            ++images;
        } else {
            return damaged;
        }
    }
}

// ---- BMP -----------------------------------------------------------------------------------

namespace {

// Run-length coded rows: pairs up to the end-of-picture code (0, 1).
bool rleReachesItsEnd(ByteReader& in, bool fourBits) {
    // A pair with a non-zero first byte is a run (count and colour) and takes no more bytes; an
    // escape pair starts with zero, and escape 0, the end of a row, needs nothing either.
    for (;;) {
        std::uint8_t pair[2];
        if (!in.bytes(pair, 2)) {
            return false;
        }
        if (pair[0] != 0) {
            continue;
        }
        if (pair[1] == 1) {
            return true;
        }
        if (pair[1] == 2) {
            if (!in.skip(2)) {
                return false;
            }
        } else if (pair[1] > 2) {
            // Escape 3 and up is a literal stretch of that many pixels, two per byte in 4-bit
            // data, padded to an even length: 5 pixels at 4 bits take 3 bytes plus 1 pad.
            const qint64 bytes = fourBits ? (pair[1] + 1) / 2 : pair[1];
            if (!in.skip(bytes + (bytes & 1))) {
                return false;
            }
        }
    }
}

}  // namespace

std::string checkBmp(ByteReader& in, qint64 fileSize) {
    std::uint8_t header[34];
    if (!in.bytes(header, 18)) {
        return kCut;
    }
    // The 14-byte file header keeps the pixel data offset at 10; the info header's size follows at
    // 14 and picks the layout below.
    const qint64 offset = le32(header + 10);
    const std::uint32_t infoSize = le32(header + 14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    std::uint32_t compression = 0;
    // A 12-byte core header holds 16-bit width and height; 40 or more holds signed 32-bit ones and
    // the compression; other sizes pass unchecked.
    if (infoSize == 12) {
        if (!in.bytes(header + 18, 8)) {
            return kCut;
        }
        width = le16(header + 18);
        height = le16(header + 20);
        bits = le16(header + 24);
    } else if (infoSize >= 40) {
        if (!in.bytes(header + 18, 16)) {
            return kCut;
        }
        width = static_cast<std::int32_t>(le32(header + 18));
        height = static_cast<std::int32_t>(le32(header + 22));
        bits = le16(header + 28);
        compression = le32(header + 30);
    } else {
        return {};
    }
    // In 64 bits: a declared -2^31 has no 32-bit magnitude.
    const qint64 columns = std::abs(static_cast<qint64>(width));
    const qint64 rows = std::abs(static_cast<qint64>(height));
    if (compression == 1 || compression == 2) {
        const qint64 read = infoSize == 12 ? 26 : 34;
        // The reader stands 26 or 34 bytes in, so it moves on to the data offset, which may not
        // point back into what was read.
        if (offset < read || !in.skip(offset - read) || !rleReachesItsEnd(in, compression == 2)) {
            return kCut;
        }
        return {};
    }
    if ((compression == 0 || compression == 3 || compression == 6) && bits > 0 && rows > 0) {
        // The last row may go without its padding.  Sizes no file can reach are cut short by
        // definition, and are not multiplied out.
        const qint64 rowBits = columns * bits;  // at most 2^31 * 2^16: no overflow
        // Rows are padded to four bytes: 3 columns at 24 bits give 72 bits, a 12-byte stride and 9
        // bytes for the last row, so 2 rows at offset 54 need 54 + 12 + 9 = 75 bytes.
        const qint64 stride = (rowBits + 31) / 32 * 4;
        // Dividing keeps stride * (rows - 1) from being formed for sizes past the file; stride 0
        // (no columns) skips the division.
        if (stride > 0 && rows - 1 > (fileSize - offset) / stride) {
            return kCut;
        }
        const qint64 needed = offset + stride * (rows - 1) + (rowBits + 7) / 8;
        if (fileSize < needed) {
            return kCut;
        }
    }
    return {};
}

// ---- PBM, PGM, PPM -------------------------------------------------------------------------

std::string checkPnm(ByteReader& in, qint64 fileSize) {
    std::uint8_t magic[2];
    if (!in.bytes(magic, 2) || magic[0] != 'P' || magic[1] < '1' || magic[1] > '6') {
        return pictureRefusal("pnm.damaged");
    }
    const int kind = magic[1] - '0';
    const bool bitmap = kind == 1 || kind == 4;
    qint64 values[3] = {0, 0, 0};
    // Counts every byte read, the magic included, so after the header it is the header's length.
    qint64 consumed = 2;
    std::uint8_t b = 0;
    bool haveByte = false;
    auto next = [&]() {
        haveByte = in.byte(b);
        consumed += haveByte ? 1 : 0;
        return haveByte;
    };
    // Whitespace and comments, then a number; the header ends with the byte after its last.
    for (int i = 0; i < (bitmap ? 2 : 3); ++i) {
        for (;;) {
            if (!next()) {
                return kCut;
            }
            if (b == '#') {
                while (next() && b != '\n' && b != '\r') {
                }
                if (!haveByte) {
                    return kCut;
                }
            } else if (b != ' ' && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v') {
                break;
            }
        }
        if (b < '0' || b > '9') {
            return pictureRefusal("pnm.damaged");
        }
        while (haveByte && b >= '0' && b <= '9') {
            // Each value is capped at 2^30, so the sizes below stay within 64 bits: a binary row
            // of at most 6 * 2^30 bytes times a height of 2^30 is under 2^63.
            values[i] = std::min<qint64>(values[i] * 10 + (b - '0'), qint64{1} << 30);
            next();
        }
        // The byte that ended the number counts as the single separator before binary data.
        if (!haveByte) {
            return kCut;
        }
    }
    const qint64 width = values[0];
    const qint64 height = values[1];
    const int channels = kind == 3 || kind == 6 ? 3 : 1;
    if (kind >= 4) {
        // A maximum above 255 makes samples two bytes; a bitmap packs eight pixels a byte, so a
        // width of 10 takes 2 bytes a row.
        const qint64 sample = bitmap ? 0 : values[2] > 255 ? 2 : 1;
        const qint64 row = bitmap ? (width + 7) / 8 : width * channels * sample;
        return fileSize < consumed + row * height ? kCut : std::string();
    }
    // Plain text: a bitmap's digits may stand together; other samples are numbers.
    const qint64 wanted = width * height * channels;
    qint64 found = 0;
    bool inNumber = false;
    // Stops once enough samples are seen; a comment or any non-digit ends a number.
    while (found < wanted && next()) {
        if (b == '#') {
            while (next() && b != '\n' && b != '\r') {
            }
            inNumber = false;
        } else if (b >= '0' && b <= '9') {
            if (bitmap || !inNumber) {
                ++found;
            }
            inNumber = true;
        } else {
            inNumber = false;
        }
    }
    return found < wanted ? kCut : std::string();
}

}  // namespace varnel::picture_checks
