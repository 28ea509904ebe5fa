// Loading, showing and deleting the pictures of slots 7 and 8 in the editor window, and starting
// the image editor.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "common/bmp_writer.h"
#include "project/run_sequence.h"
#include "shared/picture_folder.h"
#include "support/editor_window.h"
#include "support/environment_variable.h"
#include "support/hostile_pictures.h"

// Tests loading, showing and deleting the pictures of slots 7 and 8 through the editor window's
// buttons, and starting an outside image editor. Before each test, init builds a fresh window from
// copied program data, starts it in English and empties the prompt's messages, so each test sees
// only its own reports; cleanup then drops the window. A load queues a file path in
// window().pictureAnswers and clicks a slot's button, which takes that answer instead of asking.
// The tests then check the project's pictures and flags, the width labels, the rendered panel and
// the exact refusal messages.
class PicturesTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    // Label19 holds slot 7's picture width and Label20 slot 8's, as text.
    QString label(const char* name) { return find<QLabel>(name)->text(); }

    // A bitmap file: lit where lit(x, y), white elsewhere, black as the lit colour.
    QString writeBmp(const QString& name, int width, int height,
                     const std::function<bool(int, int)>& lit) {
        // Pixels are row-major, at index y * width + x: a 40 x 16 picture has 640 entries, and
        // pixel (3, 3) is entry 123.
        std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                rgb[static_cast<std::size_t>(y * width + x)] = lit(x, y) ? 0x000000 : 0xFFFFFF;
            }
        }
        // qFatal ends the whole test run, not just this test, when the file cannot be written.
        const QString path = window().path(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qFatal("cannot write %s", qPrintable(path));
        }
        const varnel::ByteVector bytes = varnel::writeBmp24(width, height, rgb);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    // One lit pixel per row in every 16 columns: at 40 wide, (3, 3) and (35, 3) are lit because 35
    // % 16 is 3, while (4, 3) and (0, 15) are not.
    static bool diagonal(int x, int y) { return x % 16 == y; }

    // The empty queue afterwards proves the click asked for a file. A failing QVERIFY here returns
    // only from this helper, and the calling test goes on.
    void load(const char* button, const QString& file) {
        window().pictureAnswers.append(file);
        find<QPushButton>(button)->click();
        QVERIFY(window().pictureAnswers.isEmpty());
    }

    // What the panel shows: the picture control rendered as the user sees it.
    QImage shown(const char* imageName) { return find<QLabel>(imageName)->grab().toImage(); }

  private slots:
    // Copied program data, not the Settings data the window tests use.
    void init() {
        freshWindow(varnel::testing::ProgramData::Copied);
        window().startIn(varnel::Language::English);
        prompt().messages.clear();
    }
    void cleanup() { window_.reset(); }

    void loadShowsThePictureAndItsWidth() {
        QCOMPARE(label("Label19"), QStringLiteral("0"));
        load("Button2", writeBmp(QStringLiteral("forty.bmp"), 40, 16, diagonal));
        const varnel::BadgeProject& p = form().project();
        QVERIFY(form().document().modified());
        // Only slot 7's flag may be set, so a load must not touch slot 8.
        QCOMPARE(int(p.pictureFlags), int(varnel::kPictureFlagSlot7));
        QCOMPARE(p.picture(7).width(), 40);
        QCOMPARE(p.picture(7).height(), 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 40; ++x) {
                QCOMPARE(p.picture(7).at(x, y),
                         diagonal(x, y) ? varnel::SlotPicture::kLit : varnel::SlotPicture::kOff);
            }
        }
        QCOMPARE(label("Label19"), QStringLiteral("40"));
        QCOMPARE(label("Label20"), QStringLiteral("0"));
        QCOMPARE(find<QLabel>("Image3")->size(), QSize(40, 16));

        // The panel shows red where the badge lights up and white elsewhere, not greyed.
        const QImage image = shown("Image3");
        // The grab may hold more pixels than the picture, e.g. 80 wide at a device pixel ratio of
        // 2, giving scale 2. Sampling at (x + 0.5) * scale hits a cell's centre: cell 3 is read at
        // pixel 7.
        const qreal scale = image.width() / 40.0;
        auto pixel = [&](int x, int y) {
            return image.pixelColor(int((x + 0.5) * scale), int((y + 0.5) * scale));
        };
        // Red checks the lit cells and white the unlit ones, so a greyed or tinted picture fails.
        QCOMPARE(pixel(3, 3), QColor(255, 0, 0));
        QCOMPARE(pixel(35, 3), QColor(255, 0, 0));
        QCOMPARE(pixel(4, 3), QColor(255, 255, 255));
        QCOMPARE(pixel(0, 15), QColor(255, 255, 255));

        // The slot goes to the badge.
        QCOMPARE(varnel::sendSequence(p), std::string("7"));
        QVERIFY(prompt().messages.empty());
    }

    // The source is 30 rows tall, lit from row 15 down. Only rows 0 to 15 of the slot are checked,
    // and of these only row 15 is lit.
    void loadIntoSlot8AndDeleteIt() {
        load("Button3",
             writeBmp(QStringLiteral("tall.bmp"), 20, 30, [](int, int y) { return y >= 15; }));
        const varnel::BadgeProject& p = form().project();
        QCOMPARE(int(p.pictureFlags), int(varnel::kPictureFlagSlot8));
        QCOMPARE(label("Label20"), QStringLiteral("20"));
        for (int y = 0; y < 16; ++y) {
            QCOMPARE(p.picture(8).isLit(4, y), y == 15);
        }

        // This button clears slot 8: flag, picture, label and panel width all go to zero, and the
        // document counts as modified.
        find<QPushButton>("suiButton2")->click();
        QVERIFY(form().document().modified());
        QCOMPARE(int(p.pictureFlags), 0);
        QCOMPARE(p.picture(8).width(), 0);
        QCOMPARE(label("Label20"), QStringLiteral("0"));
        QCOMPARE(find<QLabel>("Image4")->width(), 0);

        // "Del" of slot 7 works on slot 7 only.
        load("Button3", writeBmp(QStringLiteral("small.bmp"), 3, 16, diagonal));
        // Both slots get the same small.bmp, so the next click can only prove that it clears slot
        // 7 and leaves slot 8 with its width of 3.
        load("Button2", writeBmp(QStringLiteral("small.bmp"), 3, 16, diagonal));
        find<QPushButton>("suiButton3")->click();
        QCOMPARE(int(p.pictureFlags), int(varnel::kPictureFlagSlot8));
        QCOMPARE(label("Label19"), QStringLiteral("0"));
        QCOMPARE(label("Label20"), QStringLiteral("3"));
    }

    // An empty answer: neither the project nor its modified state changes, and no message is
    // shown.
    void cancelChangesNothing() {
        window().pictureAnswers.append(QString());
        find<QPushButton>("Button2")->click();
        QVERIFY(!form().document().modified());
        QCOMPARE(int(form().project().pictureFlags), 0);
        QVERIFY(prompt().messages.empty());
    }

    // A file named .png holding plain text, so it fails on its content rather than on its name.
    void unloadableFileKeepsTheSlot() {
        QFile junk(window().path(QStringLiteral("junk.png")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("no picture in here");
        junk.close();
        // A load that fails is no change: the project is as it was, unmodified.
        load("Button3", junk.fileName());
        QCOMPARE(prompt().messages.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(prompt().messages[0]).contains(QStringLiteral("junk.png")));
        QVERIFY(!form().document().modified());
        QCOMPARE(int(form().project().pictureFlags), 0);
        prompt().messages.clear();

        // A good picture first, so the failed load below must keep it pixel for pixel, together
        // with its flag and its width label.
        load("Button2", writeBmp(QStringLiteral("first.bmp"), 24, 16, diagonal));
        const varnel::SlotPicture before = form().project().picture(7);
        load("Button2", junk.fileName());
        QCOMPARE(prompt().messages.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(prompt().messages[0]).contains(QStringLiteral("junk.png")));
        QVERIFY(form().project().picture(7) == before);
        QCOMPARE(int(form().project().pictureFlags), int(varnel::kPictureFlagSlot7));
        QCOMPARE(label("Label19"), QStringLiteral("24"));

        // Too wide for the badge: a message, and the slot stays as it was.
        load("Button2", writeBmp(QStringLiteral("wide.bmp"), 2001, 16, diagonal));
        // Two messages, because the junk message from above is not cleared. The second names the
        // limit of 2000, which 2001 exceeds by one.
        QCOMPARE(prompt().messages.size(), std::size_t(2));
        QVERIFY(QString::fromStdString(prompt().messages[1]).contains(QStringLiteral("2000")));
        QVERIFY(form().project().picture(7) == before);
        QCOMPARE(label("Label19"), QStringLiteral("24"));
    }

    // What is no picture file is refused at once with its path and what it is: a FIFO nobody
    // writes to would otherwise hold the window for ever.
    void aFifoOrAFolderIsRefusedAtOnce() {
        load("Button2", writeBmp(QStringLiteral("first.bmp"), 24, 16, diagonal));
        const varnel::SlotPicture before = form().project().picture(7);
        const QString fifo = window().path(QStringLiteral("pipe.png"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString folder = window().path(QStringLiteral("folder.png"));
        QVERIFY(QDir().mkdir(folder));
        // Each case pairs a path with the reason that must close the message: a FIFO, a folder,
        // and a path that does not exist.
        const struct {
            QString path;
            std::string reason;
        } cases[] = {{fifo, "it is a FIFO (named pipe), not a file"},
                     {folder, "it is a folder"},
                     {window().path(QStringLiteral("gone.png")), "No such file or directory"}};
        // Messages are cleared per case, so the comparison sees exactly the one message this load
        // produced.
        for (const auto& c : cases) {
            prompt().messages.clear();
            load("Button2", c.path);
            // Equality with a one-element vector requires exactly one message with this exact
            // wording, period included.
            QCOMPARE(prompt().messages, std::vector<std::string>{
                                            "The file \"" + c.path.toStdString() +
                                            "\" cannot be loaded as a picture: " + c.reason + "."});
            QVERIFY(form().project().picture(7) == before);
            QCOMPARE(label("Label19"), QStringLiteral("24"));
        }
    }

    // A file cut short, a header that claims more than the file holds, a drawing that names
    // another file: refused with the file's name and why, and the slot keeps what it held.
    void damagedAndHostileFilesAreRefusedWithTheirName() {
        load("Button2", writeBmp(QStringLiteral("first.bmp"), 24, 16, diagonal));
        const varnel::SlotPicture before = form().project().picture(7);
        // A 200 x 16 baseline JPEG cut in half, and a progressive 16 x 16 one whose header is
        // rewritten to claim 2000 x 60000.
        const QByteArray jpeg =
            varnel::testing::encodedPicture(varnel::testing::patternImage(200, 16), "jpg");
        const QByteArray progressive =
            varnel::testing::encodedPicture(varnel::testing::patternImage(16, 16), "jpg", true);
        const struct {
            const char* name;
            QByteArray bytes;
            const char* reason;
        } cases[] = {
            {"cut.jpg", jpeg.left(jpeg.size() / 2), "the file ends before its picture does"},
            {"claims.jpg", varnel::testing::withJpegSize(progressive, 2000, 60000),
             "it is a progressive JPEG"},
            {"reaches.svg",
             varnel::testing::svgDrawing("<image width='9' height='9' xlink:href='first.bmp'/>"),
             "it refers to another file (first.bmp)"},
        };
        // Each case is written to disk under its own name, loaded into slot 7, and must leave slot
        // 7 and its 24-pixel label untouched.
        for (const auto& c : cases) {
            const QString path = window().path(QString::fromLatin1(c.name));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            file.close();
            prompt().messages.clear();
            load("Button2", path);
            QCOMPARE(prompt().messages.size(), std::size_t(1));
            const std::string& said = prompt().messages[0];
            // find(...) == 0 means the message starts with this text, so the reason may be
            // followed by more words, unlike the exact comparison for FIFOs and folders.
            QVERIFY2(said.find("The file \"" + path.toStdString() +
                               "\" cannot be loaded as a picture: " + c.reason) == 0,
                     said.c_str());
            QVERIFY(form().project().picture(7) == before);
            QCOMPARE(label("Label19"), QStringLiteral("24"));
        }
    }

    // A picture dialog starts in the user's pictures folder, or the home folder without one,
    // and then where the last picture came from; never in the program's folder.
    void pictureDialogsStartWhereThePersonsPicturesAre() {
        // HOME and XDG_CONFIG_HOME point into a temporary folder, so the outcome depends only on
        // the folders this test creates.
        QTemporaryDir home;
        varnel::testing::EnvironmentVariable homeVariable("HOME", home.path().toStdString());
        varnel::testing::EnvironmentVariable config("XDG_CONFIG_HOME",
                                                    (home.path() + "/.config").toStdString());
        // With no Pictures folder the start is home; once Pictures exists it wins. A last-used
        // folder wins over both while it exists, and Pictures comes back once that folder is
        // removed.
        QCOMPARE(pictureStartFolder(QString()), home.path());
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
        QCOMPARE(pictureStartFolder(QString()), home.path() + QStringLiteral("/Pictures"));
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("shop/logos")));
        const QString logos = home.path() + QStringLiteral("/shop/logos");
        QCOMPARE(pictureStartFolder(logos), logos);
        // A folder gone since is passed over.
        QVERIFY(QDir(home.path() + QStringLiteral("/shop")).removeRecursively());
        QCOMPARE(pictureStartFolder(logos), home.path() + QStringLiteral("/Pictures"));
    }

    void imageEditorStartsTheFirstOneFound() {
        // The script only touches a marker file, so the marker's existence proves the script ran.
        const QString marker = window().path(QStringLiteral("editor-ran"));
        const QString script = window().path(QStringLiteral("fake-editor"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        // The first name is not found, so the script, second in the list, must be the one started.
        form().setImageEditorPrograms({QStringLiteral("varnel-no-such-editor"), script});
        find<QPushButton>("suiButton1")->click();
        // Up to 5 seconds of waiting, since the editor runs as a separate process. The marker is
        // removed before the tool button's start, so the second wait proves that start too.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
        QFile::remove(marker);
        form().ToolButton2Click();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);

        // None found: nothing happens and nothing is reported.
        form().setImageEditorPrograms({QStringLiteral("varnel-no-such-editor")});
        // With no program found, the click shows no message and leaves the document unmodified.
        find<QPushButton>("suiButton1")->click();
        QVERIFY(prompt().messages.empty());
        QVERIFY(!form().document().modified());
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
