/*
 * Names the format from the content, checks the picture through the check for that format, and
 * seeks the device back to where it stood. A format with no check here gives an empty error.
 * checkPicture starts at depth 0, and a drawing's embedded pictures come back through checkAtDepth
 * with a greater depth.
 */
#include "imageio/picture_check.h"

#include <QGuiApplication>
#include <QImageReader>

#include "imageio/drawing_check.h"
#include "imageio/jpeg_check.h"
#include "imageio/picture_bytes.h"
#include "imageio/picture_refusals.h"
#include "imageio/png_check.h"
#include "imageio/raster_checks.h"

namespace varnel {

namespace picture_checks {

PictureCheck checkAtDepth(QIODevice& device, const PictureCheckLimits& limits, int depth) {
    PictureCheck result;
    const qint64 start = device.pos();
    result.facts.format = QImageReader::imageFormat(&device);
    // Naming the format reads bytes, so the check has to start from the place again.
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
        // The bytes from the picture's start to the device's end, against which the header's data
        // size is measured.
        result.error = checkBmp(in, device.size() - start);
    } else if (format == "pbm" || format == "pgm" || format == "ppm") {
        result.error = checkPnm(in, device.size() - start);
    } else if (format == "svg" || format == "svgz") {
        // A drawing inside a drawing is refused, so drawings check at most one level of embedding.
        if (depth > 0) {
            result.error = pictureRefusal("drawing.nested");
        } else {
            result.error = checkDrawing(device, result.facts, limits, depth);
        }
    }
    // The reader takes whole blocks, leaving the device past where the check stopped.
    device.seek(start);
    return result;
}

}  // namespace picture_checks

PictureCheck checkPicture(QIODevice& device, const PictureCheckLimits& limits) {
    return picture_checks::checkAtDepth(device, limits, 0);
}

bool canDrawText() {
    // False both with no application and with one that is only a QCoreApplication.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

std::string noFontsReason() {
    return pictureRefusal("drawing.no-fonts");
}

}  // namespace varnel
