#include "picturemaker/image_import.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "common/input_file.h"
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

ScaledImage readFrom(QIODevice& device, const QString& name) {
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    // A safety net for readers that do not tell their size: none allocates more.
    reader.setAllocationLimit(static_cast<int>((kMaxImportPixels * 4) >> 20) + 1);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        const int columns = columnsAtSixteenRows(size);
        if (columns > kMaxColumns) {
            return refused(name, tooWide(columns));
        }
        const qint64 pixels = qint64{size.width()} * size.height();
        const QByteArray format = reader.format();
        const bool vector = format == "svg" || format == "svgz";
        if (pixels > kMaxImportPixels && !vector && format != "jpeg" && format != "jpg") {
            // Only readers that decode straight at a smaller size could take it; others would
            // decode the whole image first.
            return refused(name, "it has " + std::to_string(size.width()) + " x " +
                                     std::to_string(size.height()) +
                                     " pixels, more than can be read safely");
        }
        // A drawing is drawn, and a large JPEG decoded, straight at a few times the 16 rows it
        // ends at: enough for smooth scaling, and quick whatever size it claims.
        constexpr int kReadRows = 8 * kRows;
        if ((vector || pixels > kMaxImportPixels) && size.height() > kReadRows) {
            const double factor = static_cast<double>(kReadRows) / size.height();
            reader.setScaledSize(QSize(
                std::max(1, static_cast<int>(std::lround(size.width() * factor))), kReadRows));
        }
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        const QString why = reader.errorString();
        return refused(name, why.isEmpty() ? std::string("it holds no image") : why.toStdString());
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
