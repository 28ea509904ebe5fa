#include "picturemaker/image_import.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "common/input_file.h"
#include "imageio/picture_check.h"
#include "imageio/png_top_rows.h"
#include "imageio/row_average.h"
#include "picture/picture_tools.h"

namespace varnel::picture {
namespace {

ScaledImage refused(const QString& name, const std::string& reason) {
    return {QImage(), "The image \"" + QFile::encodeName(name).toStdString() +
                          "\" cannot be imported: " + reason + "."};
}

// The width an image of `size` has at 16 rows (at least one column).
int columnsAtSixteenRows(const QSize& size) {
    const double columns = static_cast<double>(size.width()) * kRows / size.height();
    return std::max(1, static_cast<int>(std::lround(columns)));
}

std::string tooWide(int columns) {
    return "at 16 rows it would be " + std::to_string(columns) +
           " columns wide; a picture takes at most " + std::to_string(kMaxColumns);
}

std::string sizeText(const QSize& size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels";
}

// The bytes an image of `size` takes decoded whole: four a pixel, or more where its reader says
// it gives more (16 bits a channel).
qint64 decodedBytes(const QSize& size, QImage::Format format) {
    const int bits =
        format == QImage::Format_Invalid
            ? 32
            : std::max(32, static_cast<int>(QImage::toPixelFormat(format).bitsPerPixel()));
    return qint64{size.width()} * size.height() * (bits / 8);
}

// What the JPEG reader decodes when asked for a smaller size: the picture scaled by 1/2, 1/4 or
// 1/8 (the least that is not below the size asked for), which is then smoothed to that size.
qint64 jpegScaledBytes(const QSize& size, const QSize& asked) {
    const int ratio = std::min(size.width() / std::max(1, asked.width()),
                               size.height() / std::max(1, asked.height()));
    const int denominator = ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
    return qint64{(size.width() + denominator - 1) / denominator} *
           ((size.height() + denominator - 1) / denominator) * 4;
}

// A large image decoded whole (within kMaxImportDecodeBytes) averaged down to its columns at 16
// rows a row at a time, with no copy of it on white paper.
QImage averagedDown(const QImage& image, int columns) {
    RowAverage average(image.size(), QSize(columns, kRows));
    for (int y = 0; y < image.height(); ++y) {
        const QImage row =
            image.copy(0, y, image.width(), 1).convertToFormat(QImage::Format_RGBA8888);
        average.addRow(row.constScanLine(0));
    }
    return average.result();
}

ScaledImage readFrom(QIODevice& device, const QString& name) {
    // The file's structure and what decoding it would take are looked at first.
    const PictureCheck checked = checkPicture(device);
    if (!checked.error.empty()) {
        return refused(name, checked.error);
    }
    const PictureFacts& facts = checked.facts;
    QBuffer drawing;
    const bool vector = !facts.drawing.isNull();
    QImageReader reader;
    if (vector) {
        if (facts.drawingHasText && !canDrawText()) {
            return refused(name, noFontsReason());
        }
        drawing.setData(facts.drawing);
        drawing.open(QIODevice::ReadOnly);
        reader.setDevice(&drawing);
        reader.setFormat("svg");
    } else {
        reader.setDevice(&device);
        reader.setDecideFormatFromContent(true);
    }
    // A safety net for readers that do not tell their size: none allocates more.
    reader.setAllocationLimit(static_cast<int>(kMaxImportDecodeBytes >> 20));
    const QSize size = reader.size();
    bool averaged = false;  // decoded whole, then averaged down a row at a time
    if (size.isValid() && !size.isEmpty()) {
        const int columns = columnsAtSixteenRows(size);
        if (columns > kMaxColumns) {
            return refused(name, tooWide(columns));
        }
        const QByteArray format = reader.format();
        const qint64 bytes = decodedBytes(size, reader.imageFormat());
        const bool jpeg = format == "jpeg" || format == "jpg";
        // A drawing is drawn, and a large JPEG decoded, straight at a few times the 16 rows it
        // ends at: enough for smooth scaling, and quick whatever size it claims.
        constexpr int kReadRows = 8 * kRows;
        const QSize readSize(std::max(1, static_cast<int>(std::lround(
                                             size.width() * (double(kReadRows) / size.height())))),
                             kReadRows);
        if (vector) {
            if (size.height() > kReadRows) {
                reader.setScaledSize(readSize);
            }
        } else if (bytes <= kMaxImportWholeBytes) {
            // Read and scaled as a whole, as it always was.
        } else if (jpeg) {
            if (jpegScaledBytes(size, readSize) > kMaxImportWholeBytes) {
                return refused(name, "it has " + sizeText(size) +
                                         ", too many to read even at an eighth of its size");
            }
            reader.setScaledSize(readSize);
        } else if (format == "png") {
            // An interlaced picture's seven passes take about twice as long to go through.
            const qint64 most = facts.interlaced ? kMaxImportRowPixels / 2 : kMaxImportRowPixels;
            if (qint64{size.width()} * size.height() > most) {
                return refused(name, "it has " + sizeText(size) + "; at most " +
                                         std::to_string(most) + " are read from " +
                                         (facts.interlaced ? "an interlaced" : "a") + " PNG");
            }
            std::string error;
            device.seek(0);
            const QImage scaled = readPngScaled(device, QSize(columns, kRows), error);
            if (scaled.isNull()) {
                return refused(name, error);
            }
            return {scaled.convertToFormat(QImage::Format_Grayscale8), {}};
        } else if (bytes > kMaxImportDecodeBytes) {
            return refused(name, "it has " + sizeText(size) + "; pictures of more than " +
                                     std::to_string(kMaxImportDecodeBytes / 4) +
                                     " pixels are imported only from PNG or JPEG");
        } else {
            averaged = true;
        }
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        const QString why = reader.errorString();
        return refused(name, why.isEmpty() ? std::string("it holds no image") : why.toStdString());
    }
    if (averaged) {
        image = averagedDown(image, columnsAtSixteenRows(image.size()));
        return {image.convertToFormat(QImage::Format_Grayscale8), {}};
    }
    return scaleImageForImport(image, name);
}

}  // namespace

ScaledImage scaleImageForImport(const QImage& image, const QString& name) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return refused(name, "it holds no image");
    }
    const int columns = columnsAtSixteenRows(image.size());
    if (columns > kMaxColumns) {
        return refused(name, tooWide(columns));
    }
    // Paper first, so that transparent parts are white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    // Smooth scaling averages what falls into each pixel, so a photo keeps its shapes.
    QImage scaled = flat.scaled(columns, kRows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {scaled.convertToFormat(QImage::Format_Grayscale8), {}};
}

ScaledImage readImageForImport(const QString& fileName) {
    // Opened without waiting: a FIFO or a device is refused at once, not read from.
    InputFile input =
        InputFile::open(std::filesystem::path(QFile::encodeName(fileName).toStdString()));
    if (!input.ok()) {
        return refused(fileName, input.reason());
    }
    QFile file;
    if (!file.open(input.descriptor(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        return refused(fileName, file.errorString().toStdString());
    }
    input.release();
    return readFrom(file, fileName);
}

SlotPicture importPicture(const QImage& grey, const ImportSettings& settings) {
    const int width = std::min(grey.width(), kMaxColumns);
    SlotPicture picture = blankPicture(std::max(width, 1));
    if (grey.isNull()) {
        return picture;
    }
    const int threshold = std::clamp(settings.threshold, 1, 255);
    const int rows = std::min(grey.height(), kRows);
    // Error diffusion (Floyd and Steinberg) carries what each pixel's choice got wrong to the
    // pixels right of it and below it.
    std::vector<int> level(static_cast<std::size_t>(width) * kRows, 255);
    for (int y = 0; y < rows; ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int value = line[x];
            level[static_cast<std::size_t>(y * width + x)] = settings.invert ? 255 - value : value;
        }
    }
    auto spread = [&](int x, int y, int amount) {
        if (x >= 0 && x < width && y < rows) {
            level[static_cast<std::size_t>(y * width + x)] += amount;
        }
    };
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            const int value = level[static_cast<std::size_t>(y * width + x)];
            const bool lit = value < threshold;
            if (lit) {
                picture.set(x, y, SlotPicture::kLit);
            }
            if (settings.dither) {
                const int error = value - (lit ? 0 : 255);
                spread(x + 1, y, error * 7 / 16);
                spread(x - 1, y + 1, error * 3 / 16);
                spread(x, y + 1, error * 5 / 16);
                spread(x + 1, y + 1, error / 16);
            }
        }
    }
    return picture;
}

}  // namespace varnel::picture
