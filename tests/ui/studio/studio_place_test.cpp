// Where the picture studio opens: beside the main window, never over it where the screen has
// room, and always within the screen.  The windows stand on a 1920×1000 screen with frames.

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "shared/place_beside.h"
#include "studio/studio_window.h"
#include "support/editor_window.h"

class StudioPlaceTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private slots:
    void initTestCase() {
        freshWindow(varnel::testing::ProgramData::Linked, true);
        window().writeSetup(varnel::Language::English);
    }
    void init() { window().start(); }
    void cleanup() { window().close(); }

    // The rule on its own: right, left, below, above, else over as little as can be; inside.
    void theFrameGoesBesideAndStaysInside() {
        const QRect screen(0, 0, 1920, 1000);
        struct Case {
            const char* what;
            QRect main;
            QSize frame;
            QRect expected;
        };
        const Case cases[] = {
            {"room on the right", {100, 50, 800, 600}, {700, 400}, {900, 50, 700, 400}},
            {"room on the left only", {1100, 50, 800, 600}, {700, 400}, {400, 50, 700, 400}},
            {"lower than the screen allows: raised",
             {0, 800, 800, 200},
             {700, 400},
             {800, 600, 700, 400}},
            {"no side fits: below", {500, 0, 1000, 500}, {900, 400}, {500, 500, 900, 400}},
            {"nothing fits: the least overlap",
             {400, 200, 1200, 600},
             {900, 500},
             {0, 200, 900, 500}},
            {"larger than the screen: its top left",
             {0, 0, 800, 600},
             {2500, 1200},
             {0, 0, 2500, 1200}},
        };
        for (const Case& c : cases) {
            const QRect placed = placeBeside(c.main, c.frame, screen);
            QVERIFY2(placed == c.expected, qPrintable(QStringLiteral("%1: %2,%3 %4×%5")
                                                          .arg(QString::fromLatin1(c.what))
                                                          .arg(placed.x())
                                                          .arg(placed.y())
                                                          .arg(placed.width())
                                                          .arg(placed.height())));
        }
    }

    // The studio of the running window, the main window at either edge of the screen and in
    // its middle: its frame is within the screen and off the main window.
    void theStudioOpensBesideTheMainWindow() {
        const QRect screen = form().screen()->availableGeometry();
        QCOMPARE(screen.width(), 1920);
        for (const char* where : {"left", "right", "middle"}) {
            const QRect main = form().frameGeometry();
            const int x = std::string_view(where) == "left" ? 0
                          : std::string_view(where) == "right"
                              ? screen.right() - main.width()
                              : (screen.width() - main.width()) / 2;
            form().move(x, 40);
            QTRY_COMPARE(form().frameGeometry().left(), x);
            form().openPictureStudio(7);
            StudioWindow* studio = form().pictureStudio(7);
            QVERIFY(studio != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(studio));
            const QRect frame = studio->frameGeometry();
            QVERIFY2(screen.contains(frame), where);
            // A 1920-column screen has room beside the main window wherever it stands: the
            // studio is narrowed to the wider side when it is wider than that.
            QVERIFY2(!frame.intersects(form().frameGeometry()), where);
            QVERIFY2(studio->width() >= studio->minimumSizeHint().width(), where);
            studio->reject();
            QTRY_VERIFY(form().pictureStudio(7) == nullptr);
        }
    }
};

// A screen of 1920×1000 with window frames, for the offscreen platform.
int main(int argc, char** argv) {
    QTemporaryDir folder;
    const QString config = QDir(folder.path()).filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return 1;
    }
    file.write(R"({"windowFrameMargins": true, "screens": [{"name": "wide", "x": 0, "y": 0,
        "width": 1920, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(config).toUtf8());
    QApplication app(argc, argv);
    StudioPlaceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "studio_place_test.moc"
