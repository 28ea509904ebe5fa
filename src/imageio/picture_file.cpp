#include "imageio/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <filesystem>

#include "common/input_file.h"
#include "encoder/message_size.h"
#include "imageio/picture_refusals.h"
#include "imageio/png_top_rows.h"

namespace varnel {

namespace {

// White behind partly transparent pixels, exact colours for opaque ones.
std::uint32_t onWhite(QRgb pixel) {
    const int a = qAlpha(pixel);
    auto mix = [a](int c) { return static_cast<std::uint32_t>((c * a + 255 * (255 - a)) / 255); };
    if (a == 255) {
        return static_cast<std::uint32_t>(pixel) & 0xFFFFFF;
    }
    return (mix(qRed(pixel)) << 16) | (mix(qGreen(pixel)) << 8) | mix(qBlue(pixel));
}

}  // namespace

namespace {

constexpr int kSlotRows = 16;

DecodedPicture failure(const QString& name, const std::string& reason) {
    DecodedPicture result;
    result.error = pictureFileRefusal(QFile::encodeName(name).toStdString(), reason);
    return result;
}

// The bytes a picture may take decoded whole: four a pixel, or more where its reader says it
// gives more (16 bits a channel).
qint64 wholeBytes(const QSize& size, QImage::Format format) {
    const int bits =
        format == QImage::Format_Invalid
            ? 32
            : std::max(32, static_cast<int>(QImage::toPixelFormat(format).bitsPerPixel()));
    return static_cast<qint64>(size.width()) * size.height() * (bits / 8);
}

std::string tooWideReason(int width) {
    return pictureRefusal("too-wide", {std::to_string(width), std::to_string(kMaxPictureColumns)});
}

std::string tooLargeReason(const QSize& size, const PictureReadLimits& limits) {
    return pictureRefusal("too-large", {std::to_string(size.width()), std::to_string(size.height()),
                                        std::to_string(limits.wholeBytes / 4)});
}

}  // namespace

DecodedPicture decodePicture(QIODevice& device, const QString& name,
                             const PictureReadLimits& limits) {
    // The file's structure and what decoding it would take are looked at first.
    const PictureCheck checked = checkPicture(device, limits.check);
    if (!checked.error.empty()) {
        return failure(name, checked.error);
    }
    const PictureFacts& facts = checked.facts;
    // A drawing is drawn from the document that was checked.
    QBuffer drawing;
    const bool vector = !facts.drawing.isNull();
    if (vector) {
        if (facts.drawingHasText && !canDrawText()) {
            return failure(name, noFontsReason());
        }
        drawing.setData(facts.drawing);
        drawing.open(QIODevice::ReadOnly);
    }
    // The content says which format a file is in, whatever its name says.
    QImageReader reader;
    if (vector) {
        reader.setDevice(&drawing);
        reader.setFormat("svg");
    } else {
        reader.setDevice(&device);
        reader.setDecideFormatFromContent(true);
    }
    const QSize size = reader.size();
    if (size.isValid() && size.width() > kMaxPictureColumns) {
        return failure(name, tooWideReason(size.width()));
    }
    const int rows = size.isValid() ? std::min(size.height(), kSlotRows) : kSlotRows;
    const bool png = reader.format() == "png";
    const bool inPart = size.isValid() && reader.supportsOption(QImageIOHandler::ClipRect);
    const QImage::Format format = reader.imageFormat();
    const bool tooLarge = size.isValid() && !inPart && wholeBytes(size, format) > limits.wholeBytes;
    // A safety net for readers that say nothing of their size: none allocates more.
    reader.setAllocationLimit(static_cast<int>((limits.wholeBytes + (1 << 20) - 1) >> 20));
    // An interlaced PNG read row by row goes through every row of its seven passes.
    if (tooLarge && png && facts.interlaced &&
        qint64{size.width()} * size.height() > limits.rowPixels) {
        return failure(name, pictureRefusal("png.interlaced", {std::to_string(size.width()),
                                                               std::to_string(size.height()),
                                                               std::to_string(limits.rowPixels)}));
    }

    QImage image;
    std::string error;
    if (tooLarge && !png) {
        return failure(name, tooLargeReason(size, limits));
    }
    if (!tooLarge) {
        if (inPart) {
            reader.setClipRect(QRect(0, 0, size.width(), rows));
        }
        // Some readers stop where a damaged file ends and keep the picture they made: whatever
        // they did not reach would show what the memory held before.  They fill a picture of the
        // size and format they need when they are given one, so they get one already cleared to
        // white (to its first colour, where it has a colour table).
        if (size.isValid() && format != QImage::Format_Invalid) {
            image = QImage(inPart ? QSize(size.width(), rows) : size, format);
            if (image.colorCount() > 0 || image.depth() < 8) {
                image.fill(0);
            } else {
                image.fill(Qt::white);
            }
        }
        if (!reader.read(&image)) {
            image = QImage();
        }
        error = reader.errorString().toStdString();
    }
    // A PNG too large to read whole is read row by row; so is one whose reader needed more room
    // than its header said and gave up.
    if (image.isNull() && png && size.isValid()) {
        std::string rowError;
        device.seek(0);
        image = readPngTopRows(device, kSlotRows, kMaxPictureColumns, rowError);
        if (tooLarge) {
            error = rowError;
        }
    }
    if (image.isNull()) {
        return failure(name, error);
    }
    if (image.width() > kMaxPictureColumns) {
        return failure(name, tooWideReason(image.width()));
    }
    const int sourceHeight = size.isValid() ? size.height() : image.height();
    // Only the rows a slot shows are turned into colours.
    if (image.height() > kSlotRows) {
        image = image.copy(0, 0, image.width(), kSlotRows);
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    DecodedPicture result;
    result.sourceHeight = sourceHeight;
    result.picture.width = image.width();
    result.picture.height = image.height();
    result.picture.rgb.resize(static_cast<std::size_t>(image.width()) *
                              static_cast<std::size_t>(image.height()));
    std::size_t i = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            result.picture.rgb[i++] = onWhite(line[x]);
        }
    }
    return result;
}

DecodedPicture decodePictureFile(const QString& fileName) {
    // Opened without waiting: a FIFO or a device is refused at once, not read from.
    InputFile input =
        InputFile::open(std::filesystem::path(QFile::encodeName(fileName).toStdString()));
    if (!input.ok()) {
        return failure(fileName, input.reason());
    }
    QFile file;
    if (!file.open(input.descriptor(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        return failure(fileName, file.errorString().toStdString());
    }
    input.release();
    return decodePicture(file, fileName);
}

PictureLoadResult loadSlotPictureFile(const QString& fileName) {
    DecodedPicture decoded = decodePictureFile(fileName);
    if (!decoded.error.empty()) {
        PictureLoadResult failed;
        failed.error = decoded.error;
        return failed;
    }
    PictureLoadResult loaded = slotPictureFromRgb(decoded.picture);
    loaded.sourceHeight = decoded.sourceHeight;
    return loaded;
}

QStringList readablePictureSuffixes() {
    QStringList suffixes;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        QString suffix = QString::fromLatin1(format).toLower();
        if (!suffixes.contains(suffix)) {
            suffixes.append(suffix);
        }
    }
    suffixes.sort();
    return suffixes;
}

QString pictureFileDialogFilter(const PictureFilterNames& names) {
    const QStringList suffixes = readablePictureSuffixes();
    QStringList patterns;
    for (const QString& suffix : suffixes) {
        patterns.append(QStringLiteral("*.") + suffix);
    }
    QStringList filters;
    filters.append(
        QStringLiteral("%1 (%2)").arg(names.allPictures, patterns.join(QLatin1Char(' '))));
    struct Named {
        const QString& name;
        const char* patterns;
        const char* suffix;
    };
    const Named named[] = {
        {names.bitmaps, "*.bmp", "bmp"},
        {names.png, "*.png", "png"},
        {names.gif, "*.gif", "gif"},
        {names.jpeg, "*.jpg *.jpeg", "jpg"},
    };
    for (const Named& n : named) {
        if (suffixes.contains(QLatin1String(n.suffix))) {
            filters.append(QStringLiteral("%1 (%2)").arg(n.name, QLatin1String(n.patterns)));
        }
    }
    filters.append(QStringLiteral("%1 (*)").arg(names.allFiles));
    return filters.join(QStringLiteral(";;"));
}

}  // namespace varnel
