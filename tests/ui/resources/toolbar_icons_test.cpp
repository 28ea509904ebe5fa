// The tool-bar pictures are drawn once and kept between runs; what is read back is what was
// drawn, and a cache that does not hold them whole is drawn over.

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
};

QTEST_MAIN(ToolbarIconsTest)
#include "toolbar_icons_test.moc"
