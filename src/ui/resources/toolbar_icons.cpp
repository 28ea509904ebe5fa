#include "resources/toolbar_icons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <vector>

namespace varnel::ui {

namespace {

struct Drawing {
    QString text;
    QColor colour;
    bool bold = false;
    int rotate = 0;
    int pixelSize = 14;
};

struct NamedDrawing {
    QString name;
    Drawing drawing;
};

// In a fixed order: the cached strip holds the pictures in this order.
const std::vector<NamedDrawing>& drawings() {
    static const std::vector<NamedDrawing> table = {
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
// which costs more at start than reading one small picture.  The name changes with whatever
// changes the drawing.
QString stripCachePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (folder.isEmpty()) {
        return QString();
    }
    return folder + QStringLiteral("/varnel/toolbar-icons-1-") + QString::fromLatin1(qVersion()) +
           QStringLiteral(".png");
}

// All drawn pictures side by side, 16 pixels apart: read from the cache, else drawn and kept.
const QImage& strip() {
    static const QImage pictures = [] {
        const int width = 16 * static_cast<int>(drawings().size());
        const QString cached = stripCachePath();
        if (!cached.isEmpty()) {
            QImage read(cached);
            if (read.size() == QSize(width, 16)) {
                return read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            }
        }
        QImage drawn(width, 16, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        for (std::size_t i = 0; i < drawings().size(); ++i) {
            const NamedDrawing& named = drawings()[i];
            draw(drawn, static_cast<int>(i), named.drawing,
                 named.name.startsWith(QLatin1String("ToolFont")));
        }
        if (!cached.isEmpty() && QDir().mkpath(QFileInfo(cached).path())) {
            // Written whole or not at all; a cache that cannot be written is drawn next time.
            QSaveFile file(cached);
            if (file.open(QIODevice::WriteOnly) && drawn.save(&file, "PNG")) {
                file.commit();
            }
        }
        return drawn;
    }();
    return pictures;
}

}  // namespace

QIcon sharpIcon(const QPixmap& picture) {
    QIcon icon(picture);
    for (int scale : {2, 3}) {
        icon.addPixmap(
            picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return icon;
}

QIcon toolBarIcon(const QString& buttonName) {
    QStyle* style = QApplication::style();
    if (buttonName == QLatin1String("BtnNew")) {
        return style->standardIcon(QStyle::SP_FileIcon);
    }
    if (buttonName == QLatin1String("BtnOpen")) {
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    }
    if (buttonName == QLatin1String("BtnSave")) {
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    }
    for (std::size_t i = 0; i < drawings().size(); ++i) {
        if (drawings()[i].name == buttonName) {
            return sharpIcon(QPixmap::fromImage(strip().copy(16 * static_cast<int>(i), 0, 16, 16)));
        }
    }
    return QIcon();
}

}  // namespace varnel::ui
