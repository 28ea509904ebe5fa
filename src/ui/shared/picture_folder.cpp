#include "shared/picture_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& lastFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString pictureStartFolder() {
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) {
        return lastFolder();
    }
    const QString pictures =
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Without a pictures folder of its own the location is the home folder itself.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        return pictures;
    }
    return QDir::homePath();
}

void rememberPictureFolder(const QString& file) {
    lastFolder() = QFileInfo(file).absolutePath();
}
