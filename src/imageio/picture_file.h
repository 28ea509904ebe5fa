#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

#include "encoder/picture_load.h"
#include "imageio/picture_check.h"

namespace varnel {

// Decodes the top rows of a picture file in any format Qt reads here (BMP, PNG, GIF, JPEG and
// more) into colours: the 16 rows a slot shows, fewer when the picture is lower (picture.height
// is the rows read).  Transparent parts show as white paper.  error names the file and the
// reason when it cannot be read as a picture: nothing there, no permission, a folder, a FIFO or
// a device (refused without waiting on it), a picture too wide for a slot or too large to decode
// (told from its header, before it is decoded), a file cut short or damaged, a drawing that
// refers to other files (see checkPicture), a format the reader does not know.
struct DecodedPicture {
    RgbPicture picture;
    std::string error;
    int sourceHeight = 0;  // the rows the file's picture has, of which picture holds the top
};
DecodedPicture decodePictureFile(const QString& fileName);

// How much memory a picture may take while it is read.  A format that can be read in part
// (JPEG, SVG) reads only the top rows, a PNG is read row by row when it is too large to read
// whole, and any other picture that would take more than wholeBytes decoded whole is refused;
// so is what the check refuses (a JPEG whose decoder would hold more than check.decoderBytes).
// An interlaced PNG read row by row goes through all its rows: it may have at most rowPixels.
struct PictureReadLimits {
    qsizetype wholeBytes = qsizetype{16} << 20;
    PictureCheckLimits check{};
    qint64 rowPixels = qint64{40} << 20;
};

// The decoding of decodePictureFile, from an open device; name is what messages call it.  The
// format is told from the content.
DecodedPicture decodePicture(QIODevice& device, const QString& name,
                             const PictureReadLimits& limits = {});

// Decodes the file and turns it into a slot picture by the load's colour rule; error is set
// when the file cannot be read or the picture is too wide for a slot.
PictureLoadResult loadSlotPictureFile(const QString& fileName);

// The file name extensions of every picture format that can be read, lower case, sorted.
QStringList readablePictureSuffixes();

// The names a picture dialog's filters go by, in English unless told otherwise.
struct PictureFilterNames {
    QString allPictures = QStringLiteral("All pictures");
    QString bitmaps = QStringLiteral("Bitmaps");
    QString png = QStringLiteral("PNG pictures");
    QString gif = QStringLiteral("GIF pictures");
    QString jpeg = QStringLiteral("JPEG Image File");
    QString allFiles = QStringLiteral("All files");
};

// A file dialog filter: all readable pictures first, then each format, then all files.
QString pictureFileDialogFilter(const PictureFilterNames& names = {});

}  // namespace varnel
