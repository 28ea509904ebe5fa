#include "imageio/picture_check.h"

#include <zlib.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <vector>

namespace varnel {

namespace {

const std::string kCut = "the file ends before its picture does";

std::string mib(qint64 bytes) {
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

// The device read from its current place in blocks, with skips that seek where it can.
class ByteReader {
  public:
    explicit ByteReader(QIODevice& device) : device_(device), buffer_(1 << 16) {}

    bool byte(std::uint8_t& b) {
        if (at_ == end_ && !fill()) {
            return false;
        }
        b = static_cast<std::uint8_t>(buffer_[static_cast<std::size_t>(at_++)]);
        return true;
    }

    bool bytes(std::uint8_t* out, qint64 n) {
        for (qint64 i = 0; i < n; ++i) {
            if (!byte(out[i])) {
                return false;
            }
        }
        return true;
    }

    bool skip(qint64 n) {
        const qint64 held = end_ - at_;
        if (n <= held) {
            at_ += n;
            return true;
        }
        n -= held;
        at_ = end_ = 0;
        if (!device_.isSequential()) {
            const qint64 target = device_.pos() + n;
            return target <= device_.size() && device_.seek(target);
        }
        while (n > 0) {
            if (!fill()) {
                return false;
            }
            const qint64 step = std::min(n, end_);
            at_ = step;
            n -= step;
        }
        return true;
    }

    // Where the next byte comes from on the device.
    qint64 offset() const { return device_.pos() - (end_ - at_); }

    // Moves past the next 0xFF byte; false when there is none.
    bool pastNextFF() {
        for (;;) {
            if (at_ == end_ && !fill()) {
                return false;
            }
            const char* from = buffer_.data() + at_;
            const void* found = std::memchr(from, 0xFF, static_cast<std::size_t>(end_ - at_));
            if (found != nullptr) {
                at_ += static_cast<const char*>(found) - from + 1;
                return true;
            }
            at_ = end_;
        }
    }

  private:
    bool fill() {
        const qint64 n = device_.read(buffer_.data(), static_cast<qint64>(buffer_.size()));
        if (n <= 0) {
            return false;
        }
        at_ = 0;
        end_ = n;
        return true;
    }

    QIODevice& device_;
    std::vector<char> buffer_;
    qint64 at_ = 0;
    qint64 end_ = 0;
};

int be16(const std::uint8_t* p) {
    return p[0] << 8 | p[1];
}
std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
int le16(const std::uint8_t* p) {
    return p[0] | p[1] << 8;
}
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

// ---- JPEG ----------------------------------------------------------------------------------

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

std::string checkJpeg(ByteReader& in, PictureFacts& facts, const PictureCheckLimits& limits) {
    const std::string damaged = "its JPEG structure is damaged";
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
        return "it is a progressive JPEG (or one in several scans) of " + std::to_string(width) +
               " x " + std::to_string(height) + " pixels, which is decoded whole, in " +
               mib(facts.decoderBytes) + "; at most " + mib(limits.decoderBytes) +
               " is taken (save it as a baseline JPEG or as PNG)";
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
                return "it ends before its picture data";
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
                return "it is a lossless or hierarchical JPEG, which is not read here";
            }
            std::uint8_t header[6];
            if (rest < 6 || !in.bytes(header, 6)) {
                return rest < 6 ? damaged : kCut;
            }
            if (header[0] != 8) {
                return "it is a JPEG of " + std::to_string(header[0]) +
                       " bits a sample; only 8 are read";
            }
            height = be16(header + 1);
            width = be16(header + 3);
            const int count = header[5];
            if (count < 1 || count > 4 || rest != 6 + 3 * count || width == 0) {
                return damaged;
            }
            if (height == 0) {
                return "its height is given after its data, which is not read here";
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
                return "it is a JPEG in more than " + std::to_string(kMaxJpegScans) + " scans";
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
                    return "its " + std::to_string(scans) +
                           " scans go over its coefficients too many times to be decoded in "
                           "time";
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
                return "its picture data is too short for the " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels its header gives";
            }
            continue;
        }
        if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
            metadata += rest;
            if (metadata > limits.metadataBytes) {
                return "it carries more than " + mib(limits.metadataBytes) + " of metadata";
            }
        }
        if (!in.skip(rest)) {
            return kCut;
        }
    }
    return {};
}

// ---- GIF -----------------------------------------------------------------------------------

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

std::string checkGif(ByteReader& in) {
    const std::string damaged = "its GIF blocks are damaged";
    std::uint8_t header[13];
    if (!in.bytes(header, 13)) {
        return kCut;
    }
    if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0) {
        return damaged;
    }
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
            return images > 0 ? std::string() : "it holds no picture";
        }
        if (block == 0x21) {
            std::uint8_t label = 0;
            if (!in.byte(label) || !skipSubBlocks(in)) {
                return kCut;
            }
        } else if (block == 0x2C) {
            std::uint8_t descriptor[9];
            std::uint8_t codeSize = 0;
            if (!in.bytes(descriptor, 9) ||
                ((descriptor[8] & 0x80) != 0 && !in.skip(3 * (2 << (descriptor[8] & 7)))) ||
                !in.byte(codeSize)) {
                return kCut;
            }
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

// ---- PNG -----------------------------------------------------------------------------------

// The bytes a compressed text (zTXt, iTXt) inflates to, counted up to `limit` + 1.
qint64 inflatedSize(const QByteArray& compressed, qint64 limit) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return limit + 1;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    z.avail_in = static_cast<uInt>(compressed.size());
    std::vector<Bytef> out(1 << 16);
    qint64 total = 0;
    int result = Z_OK;
    while (result == Z_OK && total <= limit) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        result = inflate(&z, Z_NO_FLUSH);
        total += static_cast<qint64>(out.size() - z.avail_out);
        if (result == Z_BUF_ERROR) {
            break;
        }
    }
    inflateEnd(&z);
    return total;
}

std::string checkPng(ByteReader& in, PictureFacts& facts, const PictureCheckLimits& limits) {
    const std::string damaged = "its PNG chunks are damaged";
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
        if (length > 0x7FFFFFFFu) {
            return damaged;
        }
        const QByteArray type(reinterpret_cast<const char*>(head + 4), 4);
        if (type == "IEND") {
            if (!in.skip(4)) {
                return kCut;
            }
            return header ? std::string() : damaged;
        }
        if (type == "IHDR") {
            std::uint8_t ihdr[13];
            if (length != 13 || !in.bytes(ihdr, 13)) {
                return length != 13 ? damaged : kCut;
            }
            header = true;
            facts.size =
                QSize(static_cast<int>(std::min<std::uint32_t>(be32(ihdr), 0x7FFFFFFF)),
                      static_cast<int>(std::min<std::uint32_t>(be32(ihdr + 4), 0x7FFFFFFF)));
            facts.interlaced = ihdr[12] == 1;
            if (!in.skip(4)) {
                return kCut;
            }
            continue;
        }
        const bool compressed = type == "zTXt" || type == "iTXt";
        if ((type == "tEXt" || compressed) && length <= kLargestText) {
            QByteArray data(static_cast<qsizetype>(length), '\0');
            if (!in.bytes(reinterpret_cast<std::uint8_t*>(data.data()), length) || !in.skip(4)) {
                return kCut;
            }
            qint64 size = length;
            const qsizetype keyword = data.indexOf('\0');
            if (type == "zTXt" && keyword >= 0) {
                size = inflatedSize(data.mid(keyword + 2), limits.metadataBytes - text);
            } else if (type == "iTXt" && keyword >= 0 && keyword + 1 < data.size() &&
                       data[keyword + 1] != 0) {
                // Keyword, flag, method, language and translated keyword, then the text.
                const qsizetype language = data.indexOf('\0', keyword + 3);
                const qsizetype translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
                if (translated >= 0) {
                    size = inflatedSize(data.mid(translated + 1), limits.metadataBytes - text);
                }
            }
            text += size;
            if (text > limits.metadataBytes) {
                return "it carries more than " + mib(limits.metadataBytes) + " of text";
            }
            continue;
        }
        if (!in.skip(qint64{length} + 4)) {
            return kCut;
        }
    }
}

// ---- BMP -----------------------------------------------------------------------------------

// Run-length coded rows: pairs up to the end-of-picture code (0, 1).
bool rleReachesItsEnd(ByteReader& in, bool fourBits) {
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
            const qint64 bytes = fourBits ? (pair[1] + 1) / 2 : pair[1];
            if (!in.skip(bytes + (bytes & 1))) {
                return false;
            }
        }
    }
}

std::string checkBmp(ByteReader& in, qint64 fileSize) {
    std::uint8_t header[34];
    if (!in.bytes(header, 18)) {
        return kCut;
    }
    const qint64 offset = le32(header + 10);
    const std::uint32_t infoSize = le32(header + 14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    std::uint32_t compression = 0;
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
    width = std::abs(width);
    height = std::abs(height);
    if (compression == 1 || compression == 2) {
        const qint64 read = infoSize == 12 ? 26 : 34;
        if (offset < read || !in.skip(offset - read) || !rleReachesItsEnd(in, compression == 2)) {
            return kCut;
        }
        return {};
    }
    if ((compression == 0 || compression == 3 || compression == 6) && bits > 0 && height > 0) {
        // The last row may go without its padding.
        const qint64 stride = (width * bits + 31) / 32 * 4;
        const qint64 needed = offset + stride * (height - 1) + (width * bits + 7) / 8;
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
        return "its PNM header is damaged";
    }
    const int kind = magic[1] - '0';
    const bool bitmap = kind == 1 || kind == 4;
    qint64 values[3] = {0, 0, 0};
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
            return "its PNM header is damaged";
        }
        while (haveByte && b >= '0' && b <= '9') {
            values[i] = std::min<qint64>(values[i] * 10 + (b - '0'), qint64{1} << 30);
            next();
        }
        if (!haveByte) {
            return kCut;
        }
    }
    const qint64 width = values[0];
    const qint64 height = values[1];
    const int channels = kind == 3 || kind == 6 ? 3 : 1;
    if (kind >= 4) {
        const qint64 sample = bitmap ? 0 : values[2] > 255 ? 2 : 1;
        const qint64 row = bitmap ? (width + 7) / 8 : width * channels * sample;
        return fileSize < consumed + row * height ? kCut : std::string();
    }
    // Plain text: a bitmap's digits may stand together; other samples are numbers.
    const qint64 wanted = width * height * channels;
    qint64 found = 0;
    bool inNumber = false;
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

// ---- SVG -----------------------------------------------------------------------------------

// The document of an SVGZ, inflated up to limit + 1 bytes; null when its data is damaged.
QByteArray gunzip(const QByteArray& compressed, qint64 limit, bool& cut) {
    z_stream z{};
    cut = false;
    if (inflateInit2(&z, 15 + 32) != Z_OK) {
        return {};
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    z.avail_in = static_cast<uInt>(compressed.size());
    QByteArray out;
    std::vector<Bytef> block(1 << 16);
    int result = Z_OK;
    while (result == Z_OK && out.size() <= limit) {
        z.next_out = block.data();
        z.avail_out = static_cast<uInt>(block.size());
        result = inflate(&z, Z_NO_FLUSH);
        out.append(reinterpret_cast<const char*>(block.data()),
                   static_cast<qsizetype>(block.size() - z.avail_out));
    }
    inflateEnd(&z);
    if (result == Z_STREAM_END || out.size() > limit) {
        return out;
    }
    cut = result == Z_BUF_ERROR;
    return {};
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The entities declared in a document's internal subset, and how many characters they expand
// to in the document, counted without expanding them.
class EntityCount {
  public:
    EntityCount(const QByteArray& document, qint64 limit) : doc_(document), limit_(limit) {}

    std::string check() {
        const qsizetype doctype = doc_.indexOf("<!DOCTYPE");
        if (doctype < 0) {
            return {};
        }
        qsizetype at = doctype + 9;
        char quote = 0;
        for (; at < doc_.size(); ++at) {
            const char c = doc_[at];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return {};
            } else if (c == '[') {
                break;
            }
        }
        if (std::string error = readSubset(at + 1); !error.empty()) {
            return error;
        }
        // Each use in the document, in one pass over it.
        qint64 total = 0;
        for (qsizetype use = doc_.indexOf('&', subsetEnd_); use >= 0 && total <= limit_;
             use = doc_.indexOf('&', use + 1)) {
            const qsizetype end = referenceEnd(doc_, use);
            if (end < 0) {
                continue;
            }
            const QByteArray name = doc_.mid(use + 1, end - use - 1);
            if (values_.contains(name)) {
                std::string error;
                total += expansion(name, 0, error);
                if (!error.empty()) {
                    return error;
                }
            }
        }
        if (total > limit_) {
            return "its entities expand to more than " + std::to_string(limit_) + " characters";
        }
        return {};
    }

  private:
    // The ';' that ends the reference starting with the '&' at `amp`, or -1 (names are short).
    static qsizetype referenceEnd(const QByteArray& text, qsizetype amp) {
        for (qsizetype at = amp + 1; at < text.size() && at - amp < 256; ++at) {
            if (text[at] == ';') {
                return at;
            }
            if (text[at] == '&') {
                return -1;
            }
        }
        return -1;
    }

    bool startsAt(qsizetype at, const char* text) const {
        const auto length = static_cast<qsizetype>(std::strlen(text));
        return at + length <= doc_.size() &&
               std::memcmp(doc_.constData() + at, text, static_cast<std::size_t>(length)) == 0;
    }

    std::string readSubset(qsizetype at) {
        while (at < doc_.size()) {
            if (doc_[at] == ']') {
                subsetEnd_ = at;
                return {};
            }
            if (startsAt(at, "<!--")) {
                const qsizetype end = doc_.indexOf("-->", at + 4);
                at = end < 0 ? doc_.size() : end + 3;
                continue;
            }
            if (doc_[at] == '"' || doc_[at] == '\'') {
                const qsizetype end = doc_.indexOf(doc_[at], at + 1);
                at = end < 0 ? doc_.size() : end + 1;
                continue;
            }
            if (!startsAt(at, "<!ENTITY")) {
                ++at;
                continue;
            }
            at += 8;
            while (at < doc_.size() && isSpace(doc_[at])) {
                ++at;
            }
            if (at < doc_.size() && doc_[at] == '%') {
                return "it declares parameter entities, which are not read here";
            }
            const qsizetype nameStart = at;
            while (at < doc_.size() && !isSpace(doc_[at])) {
                ++at;
            }
            const QByteArray name = doc_.mid(nameStart, at - nameStart);
            while (at < doc_.size() && isSpace(doc_[at])) {
                ++at;
            }
            if (at >= doc_.size() || (doc_[at] != '"' && doc_[at] != '\'')) {
                return "it declares an entity taken from another file";
            }
            const qsizetype end = doc_.indexOf(doc_[at], at + 1);
            if (end < 0) {
                return {};
            }
            values_.insert(name, doc_.mid(at + 1, end - at - 1));
            at = end + 1;
        }
        return {};
    }

    qint64 expansion(const QByteArray& name, int depth, std::string& error) {
        if (const auto known = sizes_.constFind(name); known != sizes_.cend()) {
            return *known;
        }
        if (depth > 16) {
            error = "its entities refer to themselves";
            return 0;
        }
        const QByteArray value = values_.value(name);
        qint64 size = 0;
        for (qsizetype at = 0; at < value.size() && size <= limit_;) {
            if (value[at] != '&') {
                ++size;
                ++at;
                continue;
            }
            const qsizetype end = referenceEnd(value, at);
            if (end < 0) {
                ++size;
                ++at;
                continue;
            }
            const QByteArray ref = value.mid(at + 1, end - at - 1);
            size += values_.contains(ref) ? expansion(ref, depth + 1, error) : 1;
            at = end + 1;
        }
        size = std::min(size, limit_ + 1);
        sizes_.insert(name, size);
        return size;
    }

    const QByteArray& doc_;
    const qint64 limit_;
    qsizetype subsetEnd_ = 0;
    QHash<QByteArray, QByteArray> values_;
    QHash<QByteArray, qint64> sizes_;
};

PictureCheck check(QIODevice& device, const PictureCheckLimits& limits, int depth);

std::string shortened(const QString& text) {
    return (text.size() > 60 ? text.left(57) + QStringLiteral("...") : text).toStdString();
}

std::string checkDrawing(QIODevice& device, PictureFacts& facts, const PictureCheckLimits& limits,
                         int depth) {
    QByteArray document = device.read(limits.drawingBytes + 1);
    if (document.startsWith("\x1f\x8b")) {
        bool cut = false;
        document = gunzip(document, limits.drawingBytes, cut);
        if (document.isNull()) {
            return cut ? kCut : "its compressed data is damaged";
        }
    }
    if (document.size() > limits.drawingBytes) {
        return "it is a drawing of more than " + mib(limits.drawingBytes) +
               (facts.format == "svgz" ? " uncompressed" : "");
    }
    if (std::string error = EntityCount(document, limits.entityCharacters).check();
        !error.empty()) {
        return error;
    }
    QXmlStreamReader xml(document);
    qint64 embedded = 0;
    qint64 elements = 0;
    bool inStyle = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            inStyle = false;
        }
        if (token == QXmlStreamReader::Characters && inStyle &&
            xml.text().contains(QLatin1String("@import"))) {
            return "it imports a style sheet from another file; a drawing is read only with "
                   "what it holds";
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        if (++elements > limits.drawingElements) {
            return "it is a drawing of more than " + std::to_string(limits.drawingElements) +
                   " elements";
        }
        const QStringView name = xml.name();
        inStyle = name == QLatin1String("style");
        if (name == QLatin1String("text") || name == QLatin1String("tspan") ||
            name == QLatin1String("textArea") || name == QLatin1String("tref")) {
            facts.drawingHasText = true;
        }
        // A link is followed by no one here; every other reference would be read.
        const bool link = name == QLatin1String("a");
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (link || attribute.name() != QLatin1String("href")) {
                continue;
            }
            const QString target = attribute.value().toString().trimmed();
            if (target.isEmpty() || target.startsWith(QLatin1Char('#'))) {
                continue;
            }
            if (!target.startsWith(QLatin1String("data"))) {
                return "it refers to another file (" + shortened(target) +
                       "); a drawing is read only with what it holds";
            }
            // The drawing's reader takes what follows "base64," as an image of any format.
            const qsizetype base64 = target.lastIndexOf(QLatin1String("base64,"));
            if (base64 < 0) {
                continue;
            }
            QByteArray bytes = QByteArray::fromBase64(target.mid(base64 + 7).toLatin1());
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            const PictureCheck inner = check(buffer, limits, depth + 1);
            if (!inner.error.empty()) {
                return "a picture embedded in it cannot be read: " + inner.error;
            }
            buffer.seek(0);
            QImageReader reader(&buffer);
            const QSize size = reader.size();
            if (!size.isValid()) {
                continue;  // nothing the reader would decode either
            }
            embedded += qint64{size.width()} * size.height() * 4 + inner.facts.decoderBytes;
            if (embedded > limits.embeddedBytes) {
                return "the pictures embedded in it take more than " + mib(limits.embeddedBytes) +
                       " decoded";
            }
        }
    }
    if (xml.hasError()) {
        return "its XML is damaged (" + xml.errorString().toStdString() + ")";
    }
    facts.drawing = document;
    return {};
}

PictureCheck check(QIODevice& device, const PictureCheckLimits& limits, int depth) {
    PictureCheck result;
    const qint64 start = device.pos();
    result.facts.format = QImageReader::imageFormat(&device);
    device.seek(start);
    const QByteArray& format = result.facts.format;
    ByteReader in(device);
    if (format == "jpeg" || format == "jpg") {
        result.error = checkJpeg(in, result.facts, limits);
    } else if (format == "png") {
        result.error = checkPng(in, result.facts, limits);
    } else if (format == "gif") {
        result.error = checkGif(in);
    } else if (format == "bmp") {
        result.error = checkBmp(in, device.size() - start);
    } else if (format == "pbm" || format == "pgm" || format == "ppm") {
        result.error = checkPnm(in, device.size() - start);
    } else if (format == "svg" || format == "svgz") {
        if (depth > 0) {
            result.error = "it is a drawing inside a drawing";
        } else {
            result.error = checkDrawing(device, result.facts, limits, depth);
        }
    }
    device.seek(start);
    return result;
}

}  // namespace

PictureCheck checkPicture(QIODevice& device, const PictureCheckLimits& limits) {
    return check(device, limits, 0);
}

bool canDrawText() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

std::string noFontsReason() {
    return "it holds text, and text in a drawing is drawn only where the program has started its "
           "fonts";
}

}  // namespace varnel
