// varnel-app-icon: writes the desktop icon into an icon-theme folder:
// OUT/scalable/apps/NAME.svg and OUT/<n>x<n>/apps/NAME.png for the usual sizes.

#include <QDir>
#include <QFile>
#include <QString>
#include <iostream>

#include "app_icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: varnel-app-icon OUT_FOLDER ICON_NAME\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const varnel::icon::IconShapes shapes = varnel::icon::iconShapes();

    const QString scalable = out + QStringLiteral("/scalable/apps");
    QFile svg(scalable + QLatin1Char('/') + name + QStringLiteral(".svg"));
    const std::string text = varnel::icon::iconSvg(shapes);
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly) ||
        svg.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size())) {
        std::cerr << "varnel-app-icon: cannot write " << svg.fileName().toStdString() << "\n";
        return 1;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = out + QStringLiteral("/%1x%1/apps").arg(size);
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !varnel::icon::iconImage(shapes, size).save(file, "PNG")) {
            std::cerr << "varnel-app-icon: cannot write " << file.toStdString() << "\n";
            return 1;
        }
    }
    return 0;
}
