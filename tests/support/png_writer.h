#pragma once

// Writes PNG files row by row with zlib, so that a test can make a picture of any height
// without holding its pixels: a few kilobytes on disk for millions of pixels.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace varnel::testing {

enum class PngKind {
    Rgb8,      // colour type 2, 8 bits a channel
    Palette8,  // colour type 3 with two entries: white and black
    Grey16,    // colour type 0, 16 bits a sample
};

namespace png_writer_detail {

inline void chunk(std::ofstream& out, const char* type, const std::vector<std::uint8_t>& data) {
    auto be32 = [&out](std::uint32_t v) {
        const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
        out.write(b, 4);
    };
    be32(static_cast<std::uint32_t>(data.size()));
    out.write(type, 4);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // zlib takes a null buffer (an empty vector's) as "give the initial value": skip it then.
    if (!data.empty()) {
        crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    }
    be32(static_cast<std::uint32_t>(crc));
}

inline void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        v.push_back(static_cast<std::uint8_t>(x >> shift));
    }
}

}  // namespace png_writer_detail

// A picture of width x height, not interlaced; black(x, y) says which pixels are black, all
// others are white.
inline void writeTallPng(const std::string& path, int width, int height, PngKind kind,
                         const std::function<bool(int x, int y)>& black) {
    using namespace png_writer_detail;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write("\x89PNG\r\n\x1a\n", 8);
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.push_back(kind == PngKind::Grey16 ? 16 : 8);
    header.push_back(kind == PngKind::Rgb8 ? 2 : kind == PngKind::Palette8 ? 3 : 0);
    header.insert(header.end(), {0, 0, 0});
    chunk(out, "IHDR", header);
    if (kind == PngKind::Palette8) {
        chunk(out, "PLTE", {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00});
    }
    const int bytesPerPixel = kind == PngKind::Rgb8 ? 3 : kind == PngKind::Grey16 ? 2 : 1;
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::vector<std::uint8_t> row(1 + static_cast<std::size_t>(width * bytesPerPixel));
    std::vector<std::uint8_t> compressed;
    std::uint8_t buffer[65536];
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        if (!last) {
            row[0] = 0;
            for (int x = 0; x < width; ++x) {
                const std::uint8_t v = black(x, y) ? (kind == PngKind::Palette8 ? 1 : 0x00)
                                                   : (kind == PngKind::Palette8 ? 0 : 0xFF);
                for (int b = 0; b < bytesPerPixel; ++b) {
                    row[1 + static_cast<std::size_t>(x * bytesPerPixel + b)] = v;
                }
            }
            z.next_in = row.data();
            z.avail_in = static_cast<uInt>(row.size());
        }
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.insert(compressed.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk(out, "IDAT", compressed);
    chunk(out, "IEND", {});
}

}  // namespace varnel::testing
