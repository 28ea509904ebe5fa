#include "resources/toolbar_icons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#include "common/whole_file.h"
#include "resources/sharp_icon_engine.h"

namespace varnel::ui {

namespace {

struct Drawing {
    QString text;
    QColor colour;
    bool bold = false;
    int rotate = 0;
    int pixelSize = 14;
    // A picture drawn with lines instead of a character of the font.
    void (*paint)(QPainter&) = nullptr;
};

// An outline through the points, drawn in the painter's pen and filled with `fill`.
void drawOutline(QPainter& p, std::initializer_list<QPointF> points, const QBrush& fill) {
    p.setBrush(fill);
    p.drawPolygon(QPolygonF(points));
}

// A sheet of paper with its top right corner folded.
void paintNewPage(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x68, 0x70), 1));
    drawOutline(p, {{3.5, 1.5}, {9.5, 1.5}, {13.5, 5.5}, {13.5, 14.5}, {3.5, 14.5}}, Qt::white);
    drawOutline(p, {{9.5, 1.5}, {9.5, 5.5}, {13.5, 5.5}}, QColor(0xD8, 0xDE, 0xE4));
}

// A folder, open, its front flap tilted.
void paintOpenFolder(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8A, 0x62, 0x10), 1));
    drawOutline(p, {{1.5, 13.5}, {1.5, 3.5}, {5.5, 3.5}, {6.5, 4.5}, {12.5, 4.5}, {12.5, 13.5}},
                QColor(0xE8, 0xC0, 0x58));
    drawOutline(p, {{1.5, 13.5}, {4.5, 7.5}, {15.0, 7.5}, {12.5, 13.5}}, QColor(0xF8, 0xD8, 0x78));
}

// A floppy disk: its shutter at the top, its label below.
void paintFloppy(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1C, 0x34, 0x60), 1));
    drawOutline(p, {{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}},
                QColor(0x3D, 0x6F, 0xA8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xD0, 0xD8));
    p.drawRect(QRectF(4, 2, 7, 4));
    p.setBrush(QColor(0x1C, 0x34, 0x60));
    p.drawRect(QRectF(8, 2.5, 2, 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 8.5, 9, 5.5));
}

struct NamedDrawing {
    QString name;
    Drawing drawing;
};

// In a fixed order: the cached strip holds the pictures in this order.
const std::vector<NamedDrawing>& drawings() {
    static const std::vector<NamedDrawing> table = {
        {QStringLiteral("BtnNew"), {QString(), QColor(), false, 0, 14, paintNewPage}},
        {QStringLiteral("BtnOpen"), {QString(), QColor(), false, 0, 14, paintOpenFolder}},
        {QStringLiteral("BtnSave"), {QString(), QColor(), false, 0, 14, paintFloppy}},
        {QStringLiteral("PicStar"), {QStringLiteral("\u2605"), QColor(0xD0, 0x90, 0x00)}},
        {QStringLiteral("BtnHeart"), {QStringLiteral("\u2665"), QColor(0xD0, 0x20, 0x30)}},
        {QStringLiteral("BtnLeft"), {QStringLiteral("\u2190"), QColor(0x20, 0x40, 0x90), true}},
        {QStringLiteral("BtnRight"), {QStringLiteral("\u2192"), QColor(0x20, 0x40, 0x90), true}},
        {QStringLiteral("BtnPhone"), {QStringLiteral("\u260E"), QColor(0x30, 0x30, 0x30)}},
        {QStringLiteral("BtnPhone0"), {QStringLiteral("\u2706"), QColor(0x30, 0x30, 0x30)}},
        {QStringLiteral("BtnSmile"), {QStringLiteral("\u263A"), QColor(0xC0, 0x80, 0x00)}},
        {QStringLiteral("BtnCircleSolid"), {QStringLiteral("\u25CF"), QColor(0xC0, 0x20, 0x20)}},
        {QStringLiteral("BtnCircle"), {QStringLiteral("\u262F"), QColor(0x20, 0x20, 0x20)}},
        {QStringLiteral("ToolButton5"), {QStringLiteral("\u266A"), QColor(0x60, 0x20, 0x90)}},
        {QStringLiteral("ToolButton4"), {QStringLiteral("?"), QColor(0x20, 0x60, 0x20), true}},
        {QStringLiteral("BtnNull"), {QStringLiteral("\u25A0"), QColor(0xC0, 0x20, 0x20)}},
        {QStringLiteral("ToolFont0"), {QStringLiteral("1"), QColor(0x20, 0x40, 0x90), true, 0, 13}},
        {QStringLiteral("ToolFont1"), {QStringLiteral("2"), QColor(0x20, 0x40, 0x90), true, 0, 13}},
        {QStringLiteral("ToolFont2"), {QStringLiteral("3"), QColor(0x20, 0x40, 0x90), true, 0, 13}},
        {QStringLiteral("ToolButton6"), {QStringLiteral("f"), QColor(0xE0, 0x40, 0x00), true}},
        {QStringLiteral("ToolButton9"), {QStringLiteral("B"), QColor(0x10, 0x10, 0x10), true}},
        {QStringLiteral("ToolButton10"), {QStringLiteral("R"), QColor(0x10, 0x10, 0x10), true, 90}},
        {QStringLiteral("ToolButton7"), {QStringLiteral("\u5B57"), QColor(0x10, 0x30, 0x70)}},
        {QStringLiteral("ToolButton2"), {QStringLiteral("\u270E"), QColor(0x50, 0x30, 0x10)}},
        {QStringLiteral("ToolButtonStudio"), {QStringLiteral("\u25A6"), QColor(0xC0, 0x20, 0x20)}},
    };
    return table;
}

void draw(QImage& strip, int at, const Drawing& d, bool fontMark) {
    QPainter p(&strip);
    p.translate(16 * at, 0);
    p.setClipRect(0, 0, 16, 16);
    if (d.paint != nullptr) {
        d.paint(p);
        return;
    }
    p.setRenderHint(QPainter::TextAntialiasing);
    if (fontMark) {
        // The font-set buttons: a small "F" beside the set's number.
        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPixelSize(9);
        p.setFont(small);
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.drawText(QRect(0, 0, 8, 10), Qt::AlignCenter, QStringLiteral("F"));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(d.pixelSize);
    font.setBold(d.bold);
    p.setFont(font);
    p.setPen(d.colour);
    if (d.rotate != 0) {
        p.translate(8, 8);
        p.rotate(-d.rotate);
        p.translate(-8, -8);
    }
    p.drawText(fontMark ? QRect(5, 2, 11, 14) : QRect(0, 0, 16, 16), Qt::AlignCenter, d.text);
}

// Where the drawn pictures are kept between runs: drawing them looks up a font for each symbol,
// which costs more at start than reading one small file.  Kept as the picture's own pixels, so
// reading them back needs no picture decoder.  The name changes with whatever changes the
// drawing or the layout of the pixels.
QString stripCachePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (folder.isEmpty()) {
        return QString();
    }
    return folder + QStringLiteral("/varnel/toolbar-icons-2-") + QString::fromLatin1(qVersion()) +
           (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QStringLiteral("-le.argb32")
                                                          : QStringLiteral("-be.argb32"));
}

const QImage& strip() {
    static const QImage pictures = toolBarPictures(stripCachePath());
    return pictures;
}

}  // namespace

QImage toolBarPictures(const QString& cachePath) {
    const int width = 16 * static_cast<int>(drawings().size());
    QImage kept(width, 16, QImage::Format_ARGB32_Premultiplied);
    const auto bytes = static_cast<qint64>(kept.sizeInBytes());
    if (!cachePath.isEmpty()) {
        // Read without waiting on a FIFO or a device put in its place.
        const std::optional<varnel::ByteVector> cached = varnel::readWholeFile(
            QFile::encodeName(cachePath).toStdString(), static_cast<std::size_t>(bytes) + 1);
        if (cached && cached->size() == static_cast<std::size_t>(bytes)) {
            std::memcpy(kept.bits(), cached->data(), cached->size());
            return kept;
        }
    }
    QImage drawn(width, 16, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    for (std::size_t i = 0; i < drawings().size(); ++i) {
        const NamedDrawing& named = drawings()[i];
        draw(drawn, static_cast<int>(i), named.drawing,
             named.name.startsWith(QLatin1String("ToolFont")));
    }
    if (!cachePath.isEmpty() && QDir().mkpath(QFileInfo(cachePath).path())) {
        // Written whole or not at all; a cache that cannot be written is drawn next time.
        QSaveFile file(cachePath);
        if (file.open(QIODevice::WriteOnly) &&
            file.write(reinterpret_cast<const char*>(drawn.constBits()), bytes) == bytes) {
            file.commit();
        }
    }
    return drawn;
}

QIcon sharpIcon(const QPixmap& picture) {
    return QIcon(new SharpIconEngine(picture));
}

QIcon toolBarIcon(const QString& buttonName) {
    for (std::size_t i = 0; i < drawings().size(); ++i) {
        if (drawings()[i].name == buttonName) {
            return sharpIcon(QPixmap::fromImage(strip().copy(16 * static_cast<int>(i), 0, 16, 16)));
        }
    }
    return QIcon();
}

}  // namespace varnel::ui
