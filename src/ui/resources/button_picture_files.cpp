#include "resources/button_picture_files.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <optional>

#include "common/input_file.h"
#include "resources/toolbar_icons.h"

namespace varnel::ui {

namespace {

QImage decoded(QByteArray& bytes) {
    QBuffer buffer(&bytes);
    // A BMP, as the program's own pictures are, is read as one straight away: with guessing
    // on, the reader would first load every picture plug-in of the toolkit to ask each whether
    // it knows the bytes.
    QImageReader bmp(&buffer, "bmp");
    bmp.setAutoDetectImageFormat(false);
    QImage picture = bmp.read();
    if (picture.isNull()) {
        // A picture of another kind that somebody put in its place.
        buffer.seek(0);
        QImageReader any(&buffer);
        picture = any.read();
    }
    return picture;
}

}  // namespace

ButtonPictureFiles::Picture ButtonPictureFiles::read(const std::filesystem::path& path) {
    // Opened without waiting, and only when it is a file: a FIFO or a device standing in the
    // picture's place must not hold the window.
    varnel::InputFile input = varnel::InputFile::open(path);
    if (!input.ok()) {
        return {QIcon(), QString::fromStdString(input.reason()), input.missing()};
    }
    struct stat status {};
    std::optional<Stamp> stamp;
    if (::fstat(input.descriptor(), &status) == 0) {
        stamp = Stamp{status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size, status.st_ino};
        const auto kept = kept_.find(path);
        if (kept != kept_.end() && kept->second.stamp == *stamp) {
            return {kept->second.icon, QString()};
        }
    }
    QFile file;
    if (!file.open(input.release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        return {QIcon(), file.errorString()};
    }
    QByteArray bytes = file.readAll();
    const QImage picture = decoded(bytes);
    if (picture.isNull()) {
        return {QIcon(), QStringLiteral("it is not a picture")};
    }
    const QIcon icon = sharpIcon(QPixmap::fromImage(picture));
    if (stamp) {
        kept_[path] = Kept{*stamp, icon};
    }
    return {icon, QString()};
}

QIcon ButtonPictureFiles::iconOf(const ByteVector& bytes) {
    QByteArray copy(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
    const QImage picture = decoded(copy);
    return picture.isNull() ? QIcon() : sharpIcon(QPixmap::fromImage(picture));
}

}  // namespace varnel::ui
