/*
 * Tests the launcher window: its design before it is shown, how showing it reads
 * system/Install.dat into the title, headline, button captions and two program paths, how
 * system/Font.ini changes faces and heights, and what the buttons and the headline do. Each test
 * gets an emptied temporary folder to serve as the launcher's folder, writes the files it needs
 * there, and builds a shown window whose message box is replaced by a recorder, so messages_
 * collects every text that would have been shown. Starting a program changes the process's current
 * directory, so init saves it and cleanup puts it back.
 */
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "launcher_window.h"
#include "support/cli_run.h"
#include "support/find_control.h"

using launcher::LauncherWindow;

namespace {

// Builds a Font.ini record: one length byte, the face bytes, the height as four little-endian
// bytes of its two's complement, then the character-set byte. For example, "Ab" with height -16
// and set 0 gives 02 'A' 'b' F0 FF FF FF 00. The length byte holds only faces up to 255 bytes.
QByteArray fontRecord(const QByteArray& face, qint32 height, quint8 charSet) {
    QByteArray bytes(1, static_cast<char>(face.size()));
    bytes += face;
    // The cast keeps the bit pattern, so a negative height is written as its two's complement.
    const auto h = static_cast<quint32>(height);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((h >> shift) & 0xFF);
    }
    bytes += static_cast<char>(charSet);
    return bytes;
}

}  // namespace

class LauncherWindowTest : public QObject {
    Q_OBJECT

  private:
    // Serves as the launcher's folder in every test; init empties it rather than making a new one.
    QTemporaryDir folder_;
    QString startDirectory_;
    QStringList messages_;

    // The trailing slash lets relative paths be appended directly and matches the form of the
    // expected program paths.
    QString folderPath() const { return folder_.path() + QLatin1Char('/'); }

    // Creates any parent folders first; each QVERIFY returns from this helper only, so a failure
    // here is reported but does not stop the calling test.
    void write(const QString& relative, const QByteArray& bytes) {
        const QString path = folderPath() + relative;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Showing the window is what reads the menu and fonts; the move to (120, 90) lets a test see
    // that showing places the window at (0, 0). The recorder stands in for modal message boxes,
    // which would block the test.
    std::unique_ptr<LauncherWindow> shownWindow() {
        auto window = std::make_unique<LauncherWindow>(folder_.path());
        window->setMessageBox([this](QWidget*, const QString& text) { messages_ << text; });
        window->move(120, 90);
        window->show();
        return window;
    }

    // Looks a control up by object name through the shared test helper.
    template <typename T>
    static T* child(LauncherWindow& window, const char* name) {
        return varnel::testing::findControl<T>(&window, name);
    }

  private slots:
    // Removing and recreating the folder gives each test an empty launcher folder, so no menu or
    // font file from an earlier test is left behind.
    void init() {
        QVERIFY(folder_.isValid());
        QDir(folder_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(folder_.path()));
        startDirectory_ = QDir::currentPath();
        messages_.clear();
    }

    // Restores the directory a program start may have changed, so later tests resolve paths as
    // before.
    void cleanup() { QDir::setCurrent(startDirectory_); }

    // The window is built but never shown, so the menu is not read and every value checked here is
    // the design's own.
    void designBeforeTheMenuIsRead() {
        LauncherWindow window(folder_.path());
        QCOMPARE(window.objectName(), QStringLiteral("Form1"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(window.size(), QSize(401, 280));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("suiForm1")) != nullptr);

        auto* label = child<QLabel>(window, "Label1");
        QCOMPARE(label->text(), QStringLiteral("Label1"));
        QCOMPARE(label->pos(), QPoint(16, 32));
        QCOMPARE(label->font().pixelSize(), 32);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0xFF));
        QVERIFY(!label->autoFillBackground());

        const struct {
            const char* name;
            int top;
        } buttons[] = {{"Button1", 88}, {"Button2", 128}, {"Button3", 168}};
        for (const auto& b : buttons) {
            auto* button = child<QPushButton>(window, b.name);
            QCOMPARE(button->text(), QString::fromLatin1(b.name));
            QCOMPARE(button->geometry(), QRect(48, b.top, 289, 25));
        }
        QVERIFY(window.programPath1().isEmpty());
        QVERIFY(window.programPath2().isEmpty());
    }

    // The expected results show blank lines being skipped and a tab splitting one line into two
    // captions: "Start" and "Varnel" come from the same line, "Close" follows, and the ninth entry
    // is not used.
    void showReadsTheMenuIntoTitleCaptionsAndPrograms() {
        write("system/Install.dat",
              "\r\nVarnel\r\n\r\nLED Badge Software\r\nStart\tVarnel\r\nClose\r\nbin\\varnel\r\n"
              "varnel-badge\r\nignored\r\n");
        const auto window = shownWindow();
        // Showing moved the window from (120, 90) to the corner.
        QCOMPARE(window->pos(), QPoint(0, 0));
        QCOMPARE(window->windowTitle(), QStringLiteral("Varnel"));
        QCOMPARE(child<QLabel>(*window, "Label1")->text(), QStringLiteral("LED Badge Software"));
        QCOMPARE(child<QPushButton>(*window, "Button1")->text(), QStringLiteral("Start"));
        QCOMPARE(child<QPushButton>(*window, "Button2")->text(), QStringLiteral("Varnel"));
        QCOMPARE(child<QPushButton>(*window, "Button3")->text(), QStringLiteral("Close"));
        // The backslash in the menu line becomes a slash and the path is joined onto the
        // launcher's folder.
        QCOMPARE(window->programPath1(), folderPath() + QStringLiteral("bin/varnel"));
        QCOMPARE(window->programPath2(), folderPath() + QStringLiteral("varnel-badge"));
        // Without Font.ini the design fonts stay.
        QCOMPARE(child<QLabel>(*window, "Label1")->font().pixelSize(), 32);
        QCOMPARE(child<QPushButton>(*window, "Button1")->font(), QApplication::font());
    }

    // After blank lines are skipped only two entries remain, so the buttons and both program paths
    // get nothing.
    void missingLinesLeaveTheirTargetsEmpty() {
        write("system/Install.dat", "Title\n\nHeadline\n");
        const auto window = shownWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Title"));
        QCOMPARE(child<QLabel>(*window, "Label1")->text(), QStringLiteral("Headline"));
        for (const char* name : {"Button1", "Button2", "Button3"}) {
            QCOMPARE(child<QPushButton>(*window, name)->text(), QString());
        }
        // The program path is the bare folder, which is no file.
        QCOMPARE(window->programPath1(), folderPath());
        // Starting the bare folder reports its full path instead of starting anything.
        QTest::mouseClick(child<QPushButton>(*window, "Button1"), Qt::LeftButton);
        QCOMPARE(messages_, QStringList{folderPath()});
    }

    void japaneseFontAndShiftJisTexts() {
        // "日本語", "見出し", "開始", "閉じる" in Shift-JIS.
        write("system/Install.dat",
              "\x93\xfa\x96\x7b\x8c\xea\n\x8c\xa9\x8f\x6f\x82\xb5\n\x8a\x4a\x8e\x6e\n"
              "\x95\x5c\n\x95\xc2\x82\xb6\x82\xe9\na\nb\n");
        // A negative height in the record is expected to become a pixel size: -16 gives 16 px on
        // each button.
        write("system/Font.ini", fontRecord("Noto Sans CJK JP", -16, 128));
        const auto window = shownWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("日本語"));
        QCOMPARE(child<QLabel>(*window, "Label1")->text(), QStringLiteral("見出し"));
        QCOMPARE(child<QPushButton>(*window, "Button1")->text(), QStringLiteral("開始"));
        QCOMPARE(child<QPushButton>(*window, "Button2")->text(), QStringLiteral("表"));
        QCOMPARE(child<QPushButton>(*window, "Button3")->text(), QStringLiteral("閉じる"));

        for (const char* name : {"Button1", "Button2", "Button3"}) {
            const QFont font = child<QPushButton>(*window, name)->font();
            QCOMPARE(font.family(), QStringLiteral("Noto Sans CJK JP"));
            QCOMPARE(font.pixelSize(), 16);
        }
        // The headline takes the face but keeps its own height and colour.
        auto* label = child<QLabel>(*window, "Label1");
        QCOMPARE(label->font().family(), QStringLiteral("Noto Sans CJK JP"));
        QCOMPARE(label->font().pixelSize(), 32);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0xFF));
        QVERIFY(label->width() > 3 * 24);  // sized to its text
    }

    // A positive height is expected to set the character cell height, so ascent plus descent of
    // the buttons' font should come to 30 within a pixel and a half; the headline keeps its design
    // size of 32.
    void positiveHeightIsTheCellHeight() {
        write("system/Install.dat", "T\nH\nB1\nB2\nB3\na\nb\n");
        write("system/Font.ini", fontRecord("DejaVu Sans", 30, 0));
        const auto window = shownWindow();
        const QFontMetricsF metrics(child<QPushButton>(*window, "Button1")->font());
        QVERIFY2(qAbs(metrics.ascent() + metrics.descent() - 30) <= 1.5,
                 qPrintable(QString::number(metrics.ascent() + metrics.descent())));
        QCOMPARE(child<QLabel>(*window, "Label1")->font().pixelSize(), 32);
    }

    // A record with an empty face leaves every font as designed, while its character-set byte
    // still decides how the menu bytes are read.
    void emptyFaceChangesNoFont() {
        write("system/Install.dat", "T\n\xcf\xf0\xe8\xe2\xe5\xf2\nB1\nB2\nB3\na\nb\n");
        write("system/Font.ini", fontRecord("", -40, 204));
        const auto window = shownWindow();
        QCOMPARE(child<QPushButton>(*window, "Button1")->font(), QApplication::font());
        QCOMPARE(child<QLabel>(*window, "Label1")->font().pixelSize(), 32);
        // The texts still read in the record's code page.
        QCOMPARE(child<QLabel>(*window, "Label1")->text(), QStringLiteral("Привет"));
    }

    // The same program written with a slash, a backslash and a leading separator must all resolve
    // to tools/record-cwd.sh in the launcher's folder.
    void programStartsInItsOwnFolder_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("slash") << QByteArray("tools/record-cwd.sh");
        QTest::newRow("backslash") << QByteArray("tools\\record-cwd.sh");
        QTest::newRow("leading separator") << QByteArray("/tools/record-cwd.sh");
    }

    void programStartsInItsOwnFolder() {
        QFETCH(QByteArray, line);
        const QString record = folderPath() + QStringLiteral("cwd.txt");
        // The script writes to a .part file and renames it, so the record appears only when
        // complete and the polling below never reads half a line.
        write("tools/record-cwd.sh", "#!/bin/sh\npwd > \"" + QFile::encodeName(record) +
                                         ".part\" && mv \"" + QFile::encodeName(record) +
                                         ".part\" \"" + QFile::encodeName(record) + "\"\n");
        QFile::setPermissions(folderPath() + QStringLiteral("tools/record-cwd.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The first program path is the data row's line; the second names nothing.
        write("system/Install.dat", "T\nH\nB1\nB2\nB3\n" + line + "\nnone\n");

        const auto window = shownWindow();
        QTest::mouseClick(child<QPushButton>(*window, "Button1"), Qt::LeftButton);
        QVERIFY(messages_.isEmpty());
        // Canonical paths are compared so that links in the temporary folder's path do not make
        // equal folders look different.
        const QString tools = QFileInfo(folderPath() + QStringLiteral("tools")).canonicalFilePath();
        // The launcher's own process has moved into the program's folder, which is why cleanup
        // restores the directory.
        QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(), tools);

        // The program runs on its own, so its record is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QFile recorded(record);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        QCOMPARE(
            QFileInfo(QString::fromLocal8Bit(recorded.readAll().trimmed())).canonicalFilePath(),
            tools);
        QVERIFY(window->isVisible());  // the launcher stays open
    }

    // Both a folder and a missing file are reported by full path, and the current directory is
    // left as it was.
    void programThatIsNoFileShowsItsFullPath() {
        QVERIFY(QDir().mkpath(folderPath() + QStringLiteral("tools")));
        write("system/Install.dat", "T\nH\nB1\nB2\nB3\ntools\nmissing-program\n");
        const auto window = shownWindow();
        QTest::mouseClick(child<QPushButton>(*window, "Button1"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*window, "Button2"), Qt::LeftButton);
        QCOMPARE(messages_, (QStringList{folderPath() + QStringLiteral("tools"),
                                         folderPath() + QStringLiteral("missing-program")}));
        QCOMPARE(QDir::currentPath(), startDirectory_);
    }

    // A double click on the headline shows the version text through the message box.
    void headlineDoubleClickShowsTheVersion() {
        write("system/Install.dat", "T\nH\n");
        const auto window = shownWindow();
        QTest::mouseDClick(child<QLabel>(*window, "Label1"), Qt::LeftButton);
        QCOMPARE(messages_, QStringList{QStringLiteral("Intallation Software V10.00.01")});
    }

    void button3Closes() {
        write("system/Install.dat", "T\nH\n");
        const auto window = shownWindow();
        QTest::mouseClick(child<QPushButton>(*window, "Button3"), Qt::LeftButton);
        QVERIFY(!window->isVisible());
    }

    // With Font.ini present but no menu, the window hides and keeps its design title and fonts, so
    // the font file is not applied without a menu. QTRY_VERIFY polls, allowing the hiding to
    // happen after show returns.
    void missingMenuClosesTheWindow() {
        write("system/Font.ini", fontRecord("Noto Sans CJK JP", -16, 128));
        const auto window = shownWindow();
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(child<QPushButton>(*window, "Button1")->font(), QApplication::font());
    }

    void missingMenuEndsTheProgram() {
        // The copy sits in the test's emptied folder, where no system/Install.dat exists.
        const QString copy = folderPath() + QStringLiteral("Install");
        QVERIFY(QFile::copy(QStringLiteral(INSTALL_EXECUTABLE), copy));
        varnel::testing::CliOptions options;
        // The offscreen platform lets the program run without a display.
        options.env = {{"QT_QPA_PLATFORM", "offscreen"}};
        options.timeoutMs = 20000;
        const varnel::testing::CliRun run =
            varnel::testing::runProgram(copy.toStdString(), {}, options);
        // It must end by itself within the twenty-second limit and with status 0.
        QVERIFY2(!run.timedOut, "Install did not end");
        QVERIFY2(run.status == 0, run.err.c_str());
    }
};

// QTEST_MAIN supplies main and the QApplication the widgets need.
QTEST_MAIN(LauncherWindowTest)
#include "launcher_window_test.moc"
