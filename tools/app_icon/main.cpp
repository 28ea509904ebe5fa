// varnel-app-icon: writes the desktop icon into an icon-theme folder:
// OUT/scalable/apps/NAME.svg and OUT/<n>x<n>/apps/NAME.png for the usual sizes; given a
// DOCUMENT_NAME too, the icon of a badge document the same way under mimetypes/.

#include <QDir>
#include <QFile>
#include <QString>
#include <iostream>

#include "app_icon.h"

namespace {

// Writes the scalable SVG first, then one PNG per size, and stops at the first failure with the
// failing path on standard error. Files written before that failure stay on disk. For example, out
// "icons", context "apps" and name "varnel" give icons/scalable/apps/varnel.svg and
// icons/16x16/apps/varnel.png.
bool writeIcon(const varnel::icon::IconShapes& shapes, const QString& out, const QString& context,
               const QString& name) {
    const QString scalable = out + QStringLiteral("/scalable/") + context;
    QFile svg(scalable + QLatin1Char('/') + name + QStringLiteral(".svg"));
    const std::string text = varnel::icon::iconSvg(shapes);
    // mkpath also succeeds when the folder already exists. A short write counts as a failure, so a
    // truncated SVG is never reported as written.
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly) ||
        svg.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size())) {
        std::cerr << "varnel-app-icon: cannot write " << svg.fileName().toStdString() << "\n";
        return false;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // Both %1 take the size, so 48 gives "/48x48/".
        const QString folder = out + QStringLiteral("/%1x%1/").arg(size) + context;
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !varnel::icon::iconImage(shapes, size).save(file, "PNG")) {
            std::cerr << "varnel-app-icon: cannot write " << file.toStdString() << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means wrong arguments and 1 means a failed write.
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: varnel-app-icon OUT_FOLDER ICON_NAME [DOCUMENT_ICON_NAME]\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!writeIcon(varnel::icon::iconShapes(), out, QStringLiteral("apps"),
                   QString::fromLocal8Bit(argv[2]))) {
        return 1;
    }
    // The document icon is written only after the application icon has succeeded.
    if (argc == 4 && !writeIcon(varnel::icon::documentIconShapes(), out,
                                QStringLiteral("mimetypes"), QString::fromLocal8Bit(argv[3]))) {
        return 1;
    }
    return 0;
}
