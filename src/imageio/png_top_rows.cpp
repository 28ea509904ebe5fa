#include "imageio/png_top_rows.h"

#include <png.h>

#include <QIODevice>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "imageio/row_average.h"

namespace varnel {

namespace {

// libpng reports errors by a long jump back to the reading function; the functions that set
// the jump point hold nothing that needs destroying.
struct ErrorSink {
    char message[256] = "";
};

void onError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::strncpy(sink->message, message, sizeof sink->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readFromDevice(png_structp png, png_bytep data, png_size_t length) {
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    png_size_t got = 0;
    while (got < length) {
        const qint64 n =
            device->read(reinterpret_cast<char*>(data) + got, static_cast<qint64>(length - got));
        if (n <= 0) {
            png_error(png, "the file ends before the picture does");
        }
        got += static_cast<png_size_t>(n);
    }
}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;
};

// Reads the header and asks for 8-bit RGBA rows whatever the picture stores.
bool readHeader(png_structp png, png_infop info, int maxWidth, Header& header) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_user_limits(png, static_cast<png_uint_32>(maxWidth), PNG_USER_HEIGHT_MAX);
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, transparency to alpha
    png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    header.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(header.width) * 4;
}

// Reads every row a pass holds; the top `kept` rows into `rows`, the others into `scratch`.
// A picture that is not interlaced is left after its top rows.
bool readRows(png_structp png, const Header& header, png_uint_32 kept, png_bytep rows,
              png_bytep scratch) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const png_size_t rowBytes = static_cast<png_size_t>(header.width) * 4;
    for (int pass = 0; pass < header.passes; ++pass) {
        for (png_uint_32 y = 0; y < header.height; ++y) {
            if (header.passes == 1 && y == kept) {
                return true;
            }
            png_read_row(png, y < kept ? rows + rowBytes * y : scratch, nullptr);
        }
    }
    return true;
}

// Reads every row of a picture that is not interlaced into the average.
bool averageRows(png_structp png, const Header& header, png_bytep row, RowAverage& average) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (png_uint_32 y = 0; y < header.height; ++y) {
        png_read_row(png, row, nullptr);
        average.addRow(row);
    }
    return true;
}

// Reads every pass of an interlaced picture; the last pass holds every pixel of the odd rows,
// which go into the average (the picture's even rows are not in it).
bool averageOddRows(png_structp png, const Header& header, png_bytep row, RowAverage& average) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    for (int pass = 0; pass < header.passes; ++pass) {
        for (png_uint_32 y = 0; y < header.height; ++y) {
            png_read_row(png, row, nullptr);
            if (pass == header.passes - 1 && y % 2 == 1) {
                average.addRow(row);
            }
        }
    }
    return true;
}

png_structp createReader(ErrorSink& sink, QIODevice& device, png_infop& info) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // Text and profile chunks are bounded as well: a small file cannot make them large.
    png_set_chunk_malloc_max(png, 1 << 20);
    png_set_read_fn(png, &device, readFromDevice);
    return png;
}

// Reads the header of a PNG no wider than maxWidth and hands the reader to `body`, which reads
// the rows into a picture; whatever went wrong is said in `error` and gives a null picture.
template <typename Body>
QImage readPng(QIODevice& device, int maxWidth, std::string& error, Body body) {
    ErrorSink sink;
    png_infop info = nullptr;
    png_structp png = createReader(sink, device, info);
    if (png == nullptr) {
        error = "out of memory";
        return {};
    }
    Header header;
    QImage image;
    if (readHeader(png, info, maxWidth, header)) {
        image = body(png, header, sink);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (image.isNull()) {
        error = sink.message[0] != '\0' ? sink.message : "the picture cannot be read";
    }
    return image;
}

}  // namespace

QImage readPngScaled(QIODevice& device, QSize target, std::string& error) {
    constexpr int kWidest = 1000000;  // libpng's own limit
    return readPng(device, kWidest, error,
                   [&](png_structp png, const Header& header, ErrorSink& sink) -> QImage {
                       // An interlaced picture is averaged from its odd rows, which its last pass
                       // holds whole.
                       const bool interlaced = header.passes != 1;
                       const QSize source(
                           static_cast<int>(header.width),
                           static_cast<int>(interlaced ? header.height / 2 : header.height));
                       if (target.width() > source.width() || target.height() > source.height()) {
                           std::strncpy(sink.message, "it is smaller than the size it is read at",
                                        sizeof sink.message - 1);
                           return {};
                       }
                       RowAverage average(source, target);
                       std::vector<png_byte> row(static_cast<std::size_t>(header.width) * 4);
                       if (interlaced ? averageOddRows(png, header, row.data(), average)
                                      : averageRows(png, header, row.data(), average)) {
                           return average.result();
                       }
                       return {};
                   });
}

QImage readPngTopRows(QIODevice& device, int rows, int maxWidth, std::string& error) {
    const QImage image = readPng(
        device, maxWidth, error, [&](png_structp png, const Header& header, ErrorSink&) -> QImage {
            const auto kept = static_cast<png_uint_32>(std::max(0, rows)) < header.height
                                  ? static_cast<png_uint_32>(std::max(0, rows))
                                  : header.height;
            std::vector<png_byte> top(static_cast<std::size_t>(header.width) * 4 * kept);
            std::vector<png_byte> scratch(static_cast<std::size_t>(header.width) * 4);
            if (!readRows(png, header, kept, top.data(), scratch.data())) {
                return {};
            }
            QImage read(static_cast<int>(header.width), static_cast<int>(kept),
                        QImage::Format_RGBA8888);
            for (png_uint_32 y = 0; y < kept && !read.isNull(); ++y) {
                std::memcpy(read.scanLine(static_cast<int>(y)),
                            top.data() + static_cast<std::size_t>(header.width) * 4 * y,
                            static_cast<std::size_t>(header.width) * 4);
            }
            return read;
        });
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace varnel
