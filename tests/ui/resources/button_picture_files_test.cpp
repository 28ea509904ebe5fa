// Button pictures are decoded once and read again when the file changes; whatever stands in a
// picture's place is told, never waited on.

#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "resources/button_picture_files.h"

namespace {

QRgb shownColour(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().pixel(8, 8);
}

void writePicture(const QString& path, int width, QColor colour, const char* format) {
    QImage picture(width, 16, QImage::Format_RGB32);
    picture.fill(colour);
    QVERIFY(picture.save(path, format));
}

}  // namespace

class ButtonPictureFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void aChangedFileIsReadAgain() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a2.dat"));
        varnel::ui::ButtonPictureFiles files;

        writePicture(path, 16, Qt::red, "BMP");
        varnel::ui::ButtonPictureFiles::Picture read = files.read(path.toStdString());
        QVERIFY(!read.icon.isNull());
        QCOMPARE(shownColour(read.icon), QColor(Qt::red).rgb());
        QCOMPARE(shownColour(files.read(path.toStdString()).icon), QColor(Qt::red).rgb());

        // Replaced by another picture while the program runs: the next refresh shows it.
        QVERIFY(QFile::remove(path));
        writePicture(path, 18, Qt::blue, "BMP");
        QCOMPARE(shownColour(files.read(path.toStdString()).icon), QColor(Qt::blue).rgb());

        // A picture of another kind in its place is still shown.
        QVERIFY(QFile::remove(path));
        writePicture(path, 20, Qt::green, "PNG");
        QCOMPARE(shownColour(files.read(path.toStdString()).icon), QColor(Qt::green).rgb());
    }

    void whatCannotBeShownSaysWhy() {
        QTemporaryDir folder;
        const QString garbage = folder.filePath(QStringLiteral("s1.dat"));
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
        file.close();
        const QString fifo = folder.filePath(QStringLiteral("s2.dat"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        const struct {
            QString path;
            const char* reason;
        } cases[] = {
            {garbage, "it is not a picture"},
            {folder.filePath(QStringLiteral("s3.dat")), "No such file"},
            {folder.path(), "folder"},
            // Nobody writes to it: reading it would wait for ever.
            {fifo, "FIFO"},
        };
        varnel::ui::ButtonPictureFiles files;
        for (const auto& c : cases) {
            const varnel::ui::ButtonPictureFiles::Picture read = files.read(c.path.toStdString());
            QVERIFY2(read.icon.isNull(), qPrintable(c.path));
            QVERIFY2(read.reason.contains(QLatin1String(c.reason)), qPrintable(read.reason));
        }
    }
};

QTEST_MAIN(ButtonPictureFilesTest)
#include "button_picture_files_test.moc"
