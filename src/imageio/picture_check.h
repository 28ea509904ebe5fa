#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <string>

namespace varnel {

// What a picture file's header and structure say, read before any pixel of it is decoded.
struct PictureFacts {
    QByteArray format;  // as Qt's readers name it: "jpeg", "png", "gif", "bmp", "ppm", "svg"...
    QSize size;         // from the header; invalid where the header gives none
    // What the decoder holds beside the picture it gives: a JPEG in several scans (progressive
    // ones among them) is kept whole as its DCT coefficients, 128 bytes for each 8 x 8 block of
    // each component, whatever part of it is asked for.
    qint64 decoderBytes = 0;
    bool progressive = false;  // a JPEG in several scans
    bool interlaced = false;   // a PNG whose rows come in seven passes
    // A drawing (SVG, SVGZ uncompressed): the document that was checked, which is what is drawn.
    QByteArray drawing;
    bool drawingHasText = false;  // text in it needs the fonts of a started QGuiApplication
};

// How much a checked picture may claim.
struct PictureCheckLimits {
    // A JPEG's coefficients (PictureFacts::decoderBytes).
    qint64 decoderBytes = qint64{24} << 20;
    // An SVG document, uncompressed; its elements (each drawn, each some hundred bytes once
    // read); and what its entities may add to it.
    qint64 drawingBytes = qint64{4} << 20;
    qint64 drawingElements = 32768;
    qint64 entityCharacters = qint64{1} << 20;
    // All the pictures embedded in a drawing (data: URLs), decoded whole, together.
    qint64 embeddedBytes = qint64{8} << 20;
    // Text and metadata the readers keep: JPEG APPn and COM segments, PNG text (decompressed).
    qint64 metadataBytes = qint64{8} << 20;
};

struct PictureCheck {
    PictureFacts facts;
    std::string error;  // why the file cannot be read (without its name); empty when it can
};

// Looks at the picture on the device (read from where it stands, and left there) without decoding
// its pixels, and says why it cannot be read when the readers would take it as something it is
// not or would take more than the limits:
//  - a file cut short or damaged in its structure: a JPEG whose data does not reach its end
//    marker or is too short for its size, a GIF whose blocks do not reach its trailer, a PNG
//    whose chunks do not reach IEND, a BMP or PNM with less data than its header says;
//  - a JPEG coded in a way the reader does not take, in more scans than are read, or whose
//    coefficients, scans or metadata would take more than the limits;
//  - a drawing larger than the limits (SVGZ once uncompressed, or in elements), one whose
//    entities expand past them or come from other files, one that refers to any other file
//    (only its own parts, by "#id", and embedded "data:" pictures are drawn), or whose embedded
//    pictures are refused by the same checks or decode larger than the limits together.
// Formats without a check here (XPM, XBM, ICO) are left to their readers.
PictureCheck checkPicture(QIODevice& device, const PictureCheckLimits& limits = {});

// Whether text in a drawing can be drawn here: it needs a QGuiApplication.
bool canDrawText();

// The reason given for text in a drawing where none can be drawn.
std::string noFontsReason();

}  // namespace varnel
