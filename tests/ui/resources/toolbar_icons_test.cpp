// The tool-bar pictures are drawn once and kept between runs; what is read back is what was
// drawn, and a cache that does not hold them whole is drawn over.  Pixel pictures stay sharp
// at every scale.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "resources/toolbar_icons.h"

class ToolbarIconsTest : public QObject {
    Q_OBJECT

  private slots:
    void keptPicturesAreTheDrawnOnes() {
        QTemporaryDir folder;
        const QString cache = folder.filePath(QStringLiteral("varnel/icons.argb32"));
        const QImage drawn = varnel::ui::toolBarPictures(cache);
        QVERIFY(QFile::exists(cache));
        QCOMPARE(QFile(cache).size(), drawn.sizeInBytes());
        QCOMPARE(varnel::ui::toolBarPictures(cache), drawn);

        // Cut short (a full disk, a crash of an older version): not taken, drawn and kept again.
        QVERIFY(QFile::resize(cache, drawn.sizeInBytes() / 2));
        QCOMPARE(varnel::ui::toolBarPictures(cache), drawn);
        QCOMPARE(QFile(cache).size(), drawn.sizeInBytes());

        // Nowhere to keep them: drawn each time.
        QCOMPARE(varnel::ui::toolBarPictures(QString()), drawn);
    }

    void everyButtonHasAPictureOfItsOwn() {
        const char* names[] = {"BtnNew",   "BtnOpen",   "BtnSave",     "PicStar",
                               "BtnHeart", "ToolFont0", "ToolButton7", "ToolButtonStudio"};
        QList<QImage> seen;
        for (const char* name : names) {
            const QIcon icon = varnel::ui::toolBarIcon(QString::fromLatin1(name));
            QVERIFY2(!icon.isNull(), name);
            const QImage picture = icon.pixmap(16, 16).toImage();
            QVERIFY2(!seen.contains(picture), name);
            seen << picture;
        }
        QVERIFY(varnel::ui::toolBarIcon(QStringLiteral("NoSuchButton")).isNull());
    }

    void pixelPicturesStaySharpAtEveryScale() {
        QImage checker(16, 16, QImage::Format_ARGB32);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                checker.setPixel(x, y, (x + y) % 2 ? qRgb(200, 0, 0) : qRgb(255, 255, 255));
            }
        }
        const QIcon icon = varnel::ui::sharpIcon(QPixmap::fromImage(checker));
        QCOMPARE(icon.actualSize(QSize(16, 16)), QSize(16, 16));
        QCOMPARE(icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32),
                 checker);
        // Twice and three times the size, asked for directly or by a scaled screen: each pixel
        // a block of its own colour, no blend between them.
        const struct {
            QPixmap shown;
            int scale;
        } cases[] = {{icon.pixmap(QSize(32, 32)), 2},
                     {icon.pixmap(QSize(16, 16), 2.0), 2},
                     {icon.pixmap(QSize(48, 48)), 3},
                     {icon.pixmap(QSize(40, 40)), 2}};
        for (const auto& c : cases) {
            const QImage shown = c.shown.toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(shown.size(), QSize(16, 16) * c.scale);
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    QCOMPARE(shown.pixel(x, y), checker.pixel(x / c.scale, y / c.scale));
                }
            }
        }
        // Smaller than the picture: shrunk to fit.
        QCOMPARE(icon.pixmap(QSize(8, 8)).size(), QSize(8, 8));
        // A disabled button shows it greyed, as the style greys every icon.
        QVERIFY(icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage() !=
                icon.pixmap(QSize(16, 16)).toImage());
    }
};

QTEST_MAIN(ToolbarIconsTest)
#include "toolbar_icons_test.moc"
