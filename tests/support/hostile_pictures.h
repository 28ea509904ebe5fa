#pragma once

// Picture files as a hostile sender would make them, and the valid pictures they start from:
// headers that claim huge sizes over a few hundred bytes, files cut short, drawings that reach
// for other files or expand without end.  All are made here, in memory, by Qt's own writers or
// byte by byte.

#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstdint>
#include <functional>

namespace varnel::testing {

// A grey pattern with some structure in it: diagonal bands and a dark square in the top left
// corner, so a picture made of it lights something whatever the threshold.
inline QImage patternImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int v = x < 8 && y < 8 ? 0 : ((x + y) / 5) % 2 == 0 ? 40 : 230;
            line[x] = qRgb(v, v, (v + x) % 256);
        }
    }
    return image;
}

// The image written in `format` ("jpg", "png", "bmp", "ppm") by Qt's writer; a JPEG is
// progressive when asked.
inline QByteArray encodedPicture(const QImage& image, const char* format,
                                 bool progressive = false) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

// The JPEG with the size in its frame header changed: the few hundred bytes of a small picture
// that claim width x height pixels.
inline QByteArray withJpegSize(QByteArray jpeg, int width, int height) {
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && marker >= 0xC0 && marker <= 0xC2) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width);
            break;
        }
    }
    return jpeg;
}

// A GIF of width x height in two colours (white, and black where black(x, y)), its LZW codes
// all single pixels; the logical screen may claim another size than the picture's.
inline QByteArray gifPicture(int width, int height, const std::function<bool(int, int)>& black,
                             int screenWidth = 0, int screenHeight = 0) {
    QByteArray out("GIF89a");
    auto le16 = [&out](int v) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>((v >> 8) & 0xFF));
    };
    le16(screenWidth > 0 ? screenWidth : width);
    le16(screenHeight > 0 ? screenHeight : height);
    out.append(static_cast<char>(0x87));  // a global table of 256 colours
    out.append(2, '\0');
    for (int i = 0; i < 256; ++i) {
        out.append(3, static_cast<char>(i == 0 ? 0xFF : 0x00));
    }
    out.append(',');
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    out.append('\0');
    out.append(static_cast<char>(8));  // 9-bit codes: 256 clears, 257 ends
    QByteArray data;
    std::uint32_t bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << count;
        count += 9;
        while (count >= 8) {
            data.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    // A clear every 250 codes keeps the table, and so the code width, from growing.
    int sinceClear = 250;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (sinceClear == 250) {
                put(256);
                sinceClear = 0;
            }
            put(black(x, y) ? 1 : 0);
            ++sinceClear;
        }
    }
    put(257);
    if (count > 0) {
        data.append(static_cast<char>(bits & 0xFF));
    }
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out.append(block);
    }
    out.append('\0');
    out.append(';');
    return out;
}

// The data compressed as gzip, as an .svgz file is.
inline QByteArray gzipped(const QByteArray& data) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    char buffer[65536];
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        result = deflate(&z, Z_FINISH);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
    }
    deflateEnd(&z);
    return out;
}

// An SVG document of 64 x 32 user units: a black left half on white, and `inside` after it.
inline QByteArray svgDrawing(const QByteArray& inside, const QByteArray& doctype = {}) {
    return "<?xml version='1.0'?>\n" + doctype +
           "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
           "width='64' height='32' viewBox='0 0 64 32'>"
           "<rect width='64' height='32' fill='white'/><rect width='32' height='32' "
           "fill='black'/>" +
           inside + "</svg>\n";
}

// The classic entity bomb: ten entities, each ten of the one before, 10^9 characters in all.
inline QByteArray svgEntityBomb() {
    QByteArray doctype = "<!DOCTYPE svg [\n<!ENTITY e0 \"lollollollol\">\n";
    for (int i = 1; i < 10; ++i) {
        QByteArray refs;
        for (int k = 0; k < 10; ++k) {
            refs += "&e" + QByteArray::number(i - 1) + ";";
        }
        doctype += "<!ENTITY e" + QByteArray::number(i) + " \"" + refs + "\">\n";
    }
    doctype += "]>\n";
    return svgDrawing("<text x='1' y='20'>&e9;</text>", doctype);
}

// Entities that each stay small but are used many times: a few hundred kilobytes of file that
// expand to hundreds of megabytes of text.
inline QByteArray svgManyEntityUses() {
    const QByteArray doctype =
        "<!DOCTYPE svg [\n<!ENTITY big \"" + QByteArray(4000, 'x') + "\">\n]>\n";
    QByteArray uses;
    for (int i = 0; i < 60000; ++i) {
        uses += "&big;";
    }
    return svgDrawing("<desc>" + uses + "</desc>", doctype);
}

// Groups that each draw the one before ten times: nine levels draw a billion rectangles.
inline QByteArray svgUseBomb() {
    QByteArray defs = "<defs><g id='u0'><rect width='1' height='1'/></g>";
    for (int i = 1; i < 10; ++i) {
        defs += "<g id='u" + QByteArray::number(i) + "'>";
        for (int k = 0; k < 10; ++k) {
            defs += "<use xlink:href='#u" + QByteArray::number(i - 1) + "'/>";
        }
        defs += "</g>";
    }
    return svgDrawing(defs + "</defs><use xlink:href='#u9'/>");
}

// A PNG whose header claims width x height pixels over a few bytes of data.
inline QByteArray pngHeaderBomb(std::uint32_t width, std::uint32_t height) {
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&out](const char* type, const QByteArray& data) {
        const auto length = static_cast<std::uint32_t>(data.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.append(static_cast<char>((length >> shift) & 0xFF));
        }
        const QByteArray typed = QByteArray(type) + data;
        out.append(typed);
        const auto crc = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(typed.constData()), static_cast<uInt>(typed.size())));
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.append(static_cast<char>((crc >> shift) & 0xFF));
        }
    };
    QByteArray header;
    for (std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.append(static_cast<char>((v >> shift) & 0xFF));
        }
    }
    header.append("\x08\x02\x00\x00\x00", 5);
    chunk("IHDR", header);
    chunk("IDAT", QByteArray("\x78\x9C\x01\x00", 4));
    chunk("IEND", {});
    return out;
}

}  // namespace varnel::testing
