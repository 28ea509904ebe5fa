#include "imageio/jpeg_check.h"

#include <algorithm>
#include <vector>

#include "imageio/picture_refusals.h"

namespace varnel::picture_checks {

namespace {

// More scans than any encoder writes: each one goes over every block of its components again.
// A progressive scan may cover few coefficients or all 64; its refinements go over each of them
// in every block even where the data says nothing, so what all scans go over is bounded too
// (about ten times every coefficient of the largest picture taken).
constexpr int kMaxJpegScans = 100;
constexpr qint64 kMaxCoefficientVisits = qint64{128} << 20;

struct JpegComponent {
    int id = 0;
    int h = 1;
    int v = 1;
    qint64 blocks = 0;  // its 8 x 8 blocks, without the padding to whole MCUs
};

// What libjpeg keeps of a picture in several scans: every block of every component (padded to
// whole MCUs), 64 coefficients of two bytes each.
qint64 coefficientBytes(int width, int height, const std::vector<JpegComponent>& components) {
    int hMax = 1;
    int vMax = 1;
    for (const JpegComponent& c : components) {
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
    }
    auto up = [](qint64 a, qint64 b) { return (a + b - 1) / b; };
    qint64 bytes = 0;
    for (const JpegComponent& c : components) {
        const qint64 across = up(up(qint64{width} * c.h, hMax * 8), c.h) * c.h;
        const qint64 down = up(up(qint64{height} * c.v, vMax * 8), c.v) * c.v;
        bytes += across * down * 64 * 2;
    }
    return bytes;
}

}  // namespace

std::string checkJpeg(ByteReader& in, PictureFacts& facts, const PictureCheckLimits& limits) {
    const std::string damaged = pictureRefusal("jpeg.damaged");
    std::uint8_t start[2];
    if (!in.bytes(start, 2) || start[0] != 0xFF || start[1] != 0xD8) {
        return damaged;
    }
    std::vector<JpegComponent> components;
    int width = 0;
    int height = 0;
    int scans = 0;
    bool progressiveCoding = false;
    bool arithmetic = false;
    qint64 visits = 0;
    qint64 metadata = 0;
    int pending = -1;  // the marker that ended a scan's data
    // Told as soon as the frame header or the first scan's header shows it.
    auto wholeCoefficients = [&]() -> std::string {
        facts.progressive = true;
        facts.decoderBytes = coefficientBytes(width, height, components);
        if (facts.decoderBytes <= limits.decoderBytes) {
            return {};
        }
        return pictureRefusal("jpeg.progressive",
                              {std::to_string(width), std::to_string(height),
                               mib(facts.decoderBytes), mib(limits.decoderBytes)});
    };
    for (;;) {
        int marker = pending;
        pending = -1;
        if (marker < 0) {
            std::uint8_t b = 0;
            if (!in.byte(b)) {
                return kCut;
            }
            // Bytes between segments are skipped by the decoder too (with a warning).
            if (b != 0xFF && !in.pastNextFF()) {
                return kCut;
            }
            do {
                if (!in.byte(b)) {
                    return kCut;
                }
            } while (b == 0xFF);
            marker = b;
        }
        if (marker == 0xD9) {
            if (scans == 0) {
                return pictureRefusal("jpeg.no-data");
            }
            break;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;
        }
        if (marker == 0x00 || marker == 0xD8) {
            return damaged;
        }
        std::uint8_t lengthBytes[2];
        if (!in.bytes(lengthBytes, 2)) {
            return kCut;
        }
        qint64 rest = be16(lengthBytes) - 2;
        if (rest < 0) {
            return damaged;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!components.empty()) {
                return damaged;
            }
            // Huffman or arithmetic coded, baseline, extended or progressive: what libjpeg reads.
            if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2 && marker != 0xC9 &&
                marker != 0xCA) {
                return pictureRefusal("jpeg.lossless");
            }
            std::uint8_t header[6];
            if (rest < 6 || !in.bytes(header, 6)) {
                return rest < 6 ? damaged : kCut;
            }
            if (header[0] != 8) {
                return pictureRefusal("jpeg.bits", {std::to_string(header[0])});
            }
            height = be16(header + 1);
            width = be16(header + 3);
            const int count = header[5];
            if (count < 1 || count > 4 || rest != 6 + 3 * count || width == 0) {
                return damaged;
            }
            if (height == 0) {
                return pictureRefusal("jpeg.height-after");
            }
            for (int i = 0; i < count; ++i) {
                std::uint8_t c[3];
                if (!in.bytes(c, 3)) {
                    return kCut;
                }
                JpegComponent component{c[0], c[1] >> 4, c[1] & 15};
                if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4) {
                    return damaged;
                }
                components.push_back(component);
            }
            int hMax = 1;
            int vMax = 1;
            for (const JpegComponent& c : components) {
                hMax = std::max(hMax, c.h);
                vMax = std::max(vMax, c.v);
            }
            for (JpegComponent& c : components) {
                const qint64 across = (qint64{width} * c.h + hMax * 8 - 1) / (hMax * 8);
                const qint64 down = (qint64{height} * c.v + vMax * 8 - 1) / (vMax * 8);
                c.blocks = across * down;
            }
            facts.size = QSize(width, height);
            progressiveCoding = marker == 0xC2 || marker == 0xCA;
            arithmetic = marker == 0xC9 || marker == 0xCA;
            if (progressiveCoding) {
                if (std::string error = wholeCoefficients(); !error.empty()) {
                    return error;
                }
            }
            continue;
        }
        if (marker == 0xDA) {
            std::uint8_t scan[1 + 2 * 4 + 3];
            if (components.empty() || rest < 1 || rest > qint64{sizeof scan}) {
                return damaged;
            }
            if (!in.bytes(scan, rest)) {
                return kCut;
            }
            const int inScan = scan[0];
            if (inScan < 1 || rest != 1 + 2 * inScan + 3) {
                return damaged;
            }
            if (scans == 0 && inScan < static_cast<int>(components.size())) {
                if (std::string error = wholeCoefficients(); !error.empty()) {
                    return error;
                }
            }
            if (++scans > kMaxJpegScans) {
                return pictureRefusal("jpeg.scans", {std::to_string(kMaxJpegScans)});
            }
            // Huffman codes take a bit at least: a sequential scan codes each block's DC and
            // the end of its AC, the first DC scan of a progressive one each block's DC.
            const bool firstDc = scan[1 + 2 * inScan] == 0 && (scan[3 + 2 * inScan] >> 4) == 0;
            const int bitsPerBlock = arithmetic ? 0 : !progressiveCoding ? 2 : firstDc ? 1 : 0;
            qint64 blocks = 0;
            for (int i = 0; i < inScan; ++i) {
                for (const JpegComponent& c : components) {
                    blocks += c.id == scan[1 + 2 * i] ? c.blocks : 0;
                }
            }
            const qint64 leastBits = blocks * bitsPerBlock;
            if (facts.progressive) {
                const int first = scan[1 + 2 * inScan];
                const int last = scan[2 + 2 * inScan];
                visits += blocks * (progressiveCoding ? std::max(1, last - first + 1) : 64);
                if (visits > kMaxCoefficientVisits) {
                    return pictureRefusal("jpeg.scans-slow", {std::to_string(scans)});
                }
            }
            // The coded data runs to the next marker: in it, 0xFF is followed by 0x00 (a data
            // byte) or by a restart marker.
            const qint64 dataStart = in.offset();
            for (;;) {
                std::uint8_t b = 0;
                if (!in.pastNextFF()) {
                    return kCut;
                }
                do {
                    if (!in.byte(b)) {
                        return kCut;
                    }
                } while (b == 0xFF);
                if (b != 0x00 && (b < 0xD0 || b > 0xD7)) {
                    pending = b;
                    break;
                }
            }
            if ((in.offset() - dataStart) * 8 < leastBits) {
                return pictureRefusal("jpeg.data-short",
                                      {std::to_string(width), std::to_string(height)});
            }
            continue;
        }
        if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
            metadata += rest;
            if (metadata > limits.metadataBytes) {
                return pictureRefusal("metadata", {mib(limits.metadataBytes)});
            }
        }
        if (!in.skip(rest)) {
            return kCut;
        }
    }
    return {};
}

}  // namespace varnel::picture_checks
