// The main window on a 1920 x 1000 screen at twice the size (run with QT_SCALE_FACTOR=2 on a
// screen of that size): with the band open it stays inside the screen, and what does not fit
// is reached by scrolling.

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "support/editor_window.h"

class ScaledScreenTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private slots:
    void cleanup() { window_.reset(); }

    void theWindowStaysOnTheScreenWithTheBandOpen() {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // The screen the test asks for, in the window's own (doubled) pixels.
        QCOMPARE(room.size(), QSize(960, 500));
        freshWindow(varnel::testing::ProgramData::Settings);
        window().startIn(varnel::Language::English);
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        // Placed low on the screen, as a window manager may place it.
        form().move(room.left() + 10, room.bottom() - form().frameGeometry().height() / 2);
        QTest::mouseClick(find<QToolButton>("suiImagePanel1"), Qt::LeftButton);
        QVERIFY(form().expanded());
        QTRY_VERIFY2(room.contains(form().frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(form().frameGeometry().x())
                                    .arg(form().frameGeometry().y())
                                    .arg(form().frameGeometry().width())
                                    .arg(form().frameGeometry().height())));
        // The band's last control is reached by scrolling.
        auto* scroll = find<QScrollArea>("CentralScroll");
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QWidget* last = find<QWidget>("suiButton5");
        scroll->ensureWidgetVisible(last);
        const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(scroll->viewport()->rect().contains(shown));
    }
};

QTEST_MAIN(ScaledScreenTest)
#include "scaled_screen_test.moc"
