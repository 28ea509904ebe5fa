/*
 * Walks a PNG's chunks from its signature to IEND without decoding any pixels. It records IHDR's
 * size and interlacing into facts and adds up the text that the tEXt, zTXt and iTXt chunks carry,
 * inflating compressed text with zlib only as far as the metadata allowance still left. It returns
 * an empty string when IEND follows an IHDR, kCut when the bytes run out, and otherwise a refusal
 * sentence.
 */
#include "imageio/png_check.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "imageio/picture_refusals.h"

namespace varnel::picture_checks {

namespace {

// The bytes a compressed text (zTXt, iTXt) inflates to, counted up to `limit` + 1.
qint64 inflatedSize(const QByteArray& compressed, qint64 limit) {
    // Returning limit + 1 when zlib cannot start makes the caller refuse the file instead of
    // counting nothing.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return limit + 1;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    z.avail_in = static_cast<uInt>(compressed.size());
    // One 64 KiB buffer is reused for every round, since only the count is kept; the total can
    // therefore overshoot the limit by up to one buffer.
    std::vector<Bytef> out(1 << 16);
    qint64 total = 0;
    int result = Z_OK;
    // Stops at the stream's end or on an error, keeping what was counted so far, or once the total
    // is past the limit.
    while (result == Z_OK && total <= limit) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        result = inflate(&z, Z_NO_FLUSH);
        total += static_cast<qint64>(out.size() - z.avail_out);
        // The output always has room here, so no progress means the input ran out before the
        // stream's end.
        if (result == Z_BUF_ERROR) {
            break;
        }
    }
    inflateEnd(&z);
    return total;
}

}  // namespace

std::string checkPng(ByteReader& in, PictureFacts& facts, const PictureCheckLimits& limits) {
    const std::string damaged = pictureRefusal("png.damaged");
    std::uint8_t signature[8];
    if (!in.bytes(signature, 8)) {
        return kCut;
    }
    // The text the reader keeps: libpng takes text chunks of up to 8 MB each (decompressed).
    constexpr qint64 kLargestText = 8000000;
    qint64 text = 0;
    bool header = false;
    for (;;) {
        std::uint8_t head[8];
        if (!in.bytes(head, 8)) {
            return kCut;
        }
        const std::uint32_t length = be32(head);
        // PNG chunk lengths stop at 2^31 - 1, and anything larger is treated as damage, not as a
        // length.
        if (length > 0x7FFFFFFFu) {
            return damaged;
        }
        const QByteArray type(reinterpret_cast<const char*>(head + 4), 4);
        if (type == "IEND") {
            if (!in.skip(4)) {
                return kCut;
            }
            // The four bytes skipped are IEND's CRC. An IEND with no IHDR before it counts as
            // damaged.
            return header ? std::string() : damaged;
        }
        if (type == "IHDR") {
            std::uint8_t ihdr[13];
            if (length != 13 || !in.bytes(ihdr, 13)) {
                return length != 13 ? damaged : kCut;
            }
            header = true;
            // Both dimensions are capped at INT_MAX so they fit QSize's int.
            facts.size =
                QSize(static_cast<int>(std::min<std::uint32_t>(be32(ihdr), 0x7FFFFFFF)),
                      static_cast<int>(std::min<std::uint32_t>(be32(ihdr + 4), 0x7FFFFFFF)));
            // Interlace method 1 is Adam7.
            facts.interlaced = ihdr[12] == 1;
            if (!in.skip(4)) {
                return kCut;
            }
            continue;
        }
        const bool compressed = type == "zTXt" || type == "iTXt";
        // A text chunk above kLargestText is skipped below without being counted, like any other
        // chunk.
        if ((type == "tEXt" || compressed) && length <= kLargestText) {
            QByteArray data(static_cast<qsizetype>(length), '\0');
            if (!in.bytes(reinterpret_cast<std::uint8_t*>(data.data()), length) || !in.skip(4)) {
                return kCut;
            }
            qint64 size = length;
            const qsizetype keyword = data.indexOf('\0');
            if (type == "zTXt" && keyword >= 0) {
                // A zTXt holds its keyword, a NUL and one method byte before the compressed text,
                // hence the + 2. Uncompressed text counts the whole chunk, keyword included.
                size = inflatedSize(data.mid(keyword + 2), limits.metadataBytes - text);
            } else if (type == "iTXt" && keyword >= 0 && keyword + 1 < data.size() &&
                       data[keyword + 1] != 0) {
                // Keyword, flag, method, language and translated keyword, then the text.
                const qsizetype language = data.indexOf('\0', keyword + 3);
                const qsizetype translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
                if (translated >= 0) {
                    // Only what is left of the allowance is inflated. For example, with 1048576
                    // allowed and 900000 already counted, inflation stops once it passes 148576
                    // bytes.
                    size = inflatedSize(data.mid(translated + 1), limits.metadataBytes - text);
                }
            }
            text += size;
            if (text > limits.metadataBytes) {
                return pictureRefusal("png.text", {mib(limits.metadataBytes)});
            }
            continue;
        }
        // Skips the data and its four CRC bytes; the sum is taken in qint64 so it cannot wrap.
        if (!in.skip(qint64{length} + 4)) {
            return kCut;
        }
    }
}

}  // namespace varnel::picture_checks
