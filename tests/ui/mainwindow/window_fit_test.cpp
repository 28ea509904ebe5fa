// The main window as it fits the screen and the language: its size, what grows with it, every
// text whole in each of the six languages, the names a screen reader says, and the speeds and
// actions picked by name.

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "language/language_id.h"
#include "shared/varnel_style.h"
#include "support/editor_window.h"

class WindowFitTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    // The program folder as the build lays it out, texts and all, and a parameter file; then
    // the window.
    void startIn(varnel::Language language) {
        freshWindow(varnel::testing::ProgramData::Settings);
        window().startIn(language);
    }
    void start() { window().start(); }
    // Picks an item of the list that opens next by its text.
    void pickFromPopup(const QString& text) {
        varnel::testing::whenPopup(this, [text](QMenu* menu) {
            QVERIFY2(varnel::testing::pickFromPopup(menu, text), qPrintable(text));
        });
    }
    void expand() {
        if (!form().expanded()) {
            QTest::mouseClick(find<QToolButton>("suiImagePanel1"), Qt::LeftButton);
        }
        QVERIFY(form().expanded());
    }
    static QString accessibleName(QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a != nullptr ? a->text(QAccessible::Name) : QString();
    }
    // The controls a user sees, the tool bar's buttons included.
    QList<QWidget*> visibleControls() {
        QList<QWidget*> out;
        for (QWidget* w : form().findChildren<QWidget*>()) {
            if (w->isVisible() && !w->objectName().isEmpty() &&
                !w->objectName().startsWith(QLatin1String("qt_"))) {
                out.append(w);
            }
        }
        return out;
    }

  private slots:
    void cleanup() { window_.reset(); }

    // The window's own layout is the smallest size; larger, the message fields take the width.
    void windowGrowsAndTheFieldsTakeTheWidth() {
        startIn(varnel::Language::English);
        QCOMPARE(form().minimumSize(), QSize(TForm1::kWidth, TForm1::kCompactHeight));
        QCOMPARE(form().size(), QSize(TForm1::kWidth, TForm1::kCompactHeight));
        auto* field = find<QLineEdit>("Edit3");
        QCOMPARE(field->width(), 473);

        form().resize(1280, 700);
        QTRY_COMPARE(form().width(), 1280);
        const int room = field->contentsRect().width();
        QVERIFY2(room >= 120 * field->fontMetrics().averageCharWidth(),
                 qPrintable(QString::number(room)));
        // The columns stay at the right edge, in their order.
        auto* speed = find<QToolButton>("SpeedButton1");
        auto* action = find<QToolButton>("SpeedButton6");
        auto* counter = find<QLabel>("Label13");
        auto* box = find<QCheckBox>("suiCheckBox1");
        QVERIFY(field->geometry().right() < speed->x());
        QVERIFY(speed->geometry().right() < action->x());
        QVERIFY(action->geometry().right() < counter->x());
        QVERIFY(counter->geometry().right() < box->x());
        QVERIFY(box->geometry().right() < 1280 && box->geometry().right() > 1280 - 40);
        // The picture rows end where the fields do.
        QCOMPARE(find<QPushButton>("suiButton3")->geometry().right(), field->geometry().right());

        form().resize(300, 200);
        QTRY_COMPARE(form().size(), form().minimumSize());
    }

    // The size and the expanded band come back at the next start.
    void sizeAndBandAreRemembered() {
        startIn(varnel::Language::English);
        form().resize(700, 470);
        QTRY_COMPARE(form().size(), QSize(700, 470));
        expand();
        QCOMPARE(form().size(), QSize(700, 570));
        QVERIFY(form().close());
        start();
        QVERIFY(form().expanded());
        QVERIFY(find<QComboBox>("LangBox")->isVisible());
        QCOMPARE(form().size(), QSize(700, 570));
        QCOMPARE(form().minimumSize(), QSize(TForm1::kWidth, TForm1::kExpandedHeight));
        // Folding the band gives its height back.
        QTest::mouseClick(find<QToolButton>("suiImagePanel1"), Qt::LeftButton);
        QCOMPARE(form().size(), QSize(700, 470));
    }

    // The place is a settings file as any: a FIFO in its place holds nothing up and is left as
    // it is; a link leads to a file that is replaced whole.
    void thePlaceFileIsReadAndWrittenSafely() {
        startIn(varnel::Language::English);
        window().close();
        const std::string place = window().path(QStringLiteral("window.ini")).toStdString();
        std::filesystem::remove(place);
        QCOMPARE(::mkfifo(place.c_str(), 0600), 0);
        ::alarm(60);  // a start or a close that waited on the FIFO would hold the test here
        start();
        QCOMPARE(form().size(), QSize(TForm1::kWidth, TForm1::kCompactHeight));
        QVERIFY(form().close());
        ::alarm(0);
        QVERIFY(std::filesystem::is_fifo(place));

        std::filesystem::remove(place);
        const std::string kept = window().path(QStringLiteral("kept-place")).toStdString();
        varnel::testing::writeBytes(QString::fromStdString(kept), QByteArray("650 480 0\n"));
        struct stat before {};
        QCOMPARE(::stat(kept.c_str(), &before), 0);
        std::filesystem::create_symlink(kept, place);
        start();
        QCOMPARE(form().size(), QSize(650, 480));
        form().resize(700, 490);
        QTRY_COMPARE(form().size(), QSize(700, 490));
        QVERIFY(form().close());
        QVERIFY(std::filesystem::is_symlink(place));
        struct stat after {};
        QCOMPARE(::stat(kept.c_str(), &after), 0);
        QVERIFY(after.st_ino != before.st_ino);
        QCOMPARE(varnel::testing::readBytes(QString::fromStdString(kept)),
                 QByteArray("700 490 0\n"));
    }

    void everyTextIsWholeInEachLanguage_data() {
        QTest::addColumn<int>("language");
        for (varnel::Language language : varnel::kAllLanguages) {
            QTest::newRow(varnel::languageInfo(language).suffix.data()) << int(language);
        }
    }
    // No visible text is cut or touches its frame, and none is a raw key; under the five other
    // languages none of the window's added texts stays English.
    void everyTextIsWholeInEachLanguage() {
        QFETCH(int, language);
        const auto lang = static_cast<varnel::Language>(language);
        startIn(lang);
        expand();
        QTest::qWait(0);
        int checked = 0;
        for (QWidget* w : visibleControls()) {
            const QString name = w->objectName();
            if (name.startsWith(QLatin1String("StatusPanel"))) {
                continue;  // cut with "..." on purpose; the whole text is the panel's tool tip
            }
            QString text;
            int needs = 0;
            int room = w->width();
            if (auto* label = qobject_cast<QLabel*>(w)) {
                text = label->text();
                needs = label->sizeHint().width();
                QVERIFY2(label->sizeHint().height() <= label->height() + 2, qPrintable(name));
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                text = group->title();
                // The title sits inside the frame with room at both ends.
                needs = group->fontMetrics().horizontalAdvance(text) + 16;
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                text = button->text();
                needs = button->sizeHint().width();
            } else if (auto* check = qobject_cast<QCheckBox*>(w);
                       check && !check->text().isEmpty()) {
                text = check->text();
                needs = check->sizeHint().width();
            }
            const QString what = name + QStringLiteral(": ") + text;
            QVERIFY2(!text.startsWith(QLatin1String("main.")), qPrintable(what));
            QVERIFY2(!w->toolTip().startsWith(QLatin1String("main.")), qPrintable(what));
            if (text.isEmpty()) {
                continue;
            }
            QVERIFY2(needs <= room,
                     qPrintable(what + QStringLiteral(" needs %1, has %2").arg(needs).arg(room)));
            // Inside what holds it.
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(what));
            ++checked;
        }
        QVERIFY(checked > 20);
        // No two controls of the sheet overlap.
        QWidget* sheet = find<QWidget>("suiForm1");
        const QList<QWidget*> placed = sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* a : placed) {
            for (QWidget* b : placed) {
                if (a != b && a->isVisible() && b->isVisible()) {
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + QStringLiteral(" / ") + b->objectName()));
                }
            }
        }
        if (lang != varnel::Language::English) {
            for (const char* name : {"suiButton3", "suiButton1", "suiButton4", "suiButton5"}) {
                const QString shown = find<QPushButton>(name)->text();
                QVERIFY2(shown != QLatin1String("Del") && shown != QLatin1String("Image Editor") &&
                             shown != QLatin1String("Display Font") &&
                             shown != QLatin1String("Initial Screen"),
                         qPrintable(shown));
            }
            QVERIFY(find<QComboBox>("ComBox")->itemText(0) != QLatin1String("AUTO"));
            QVERIFY(find<QToolButton>("BtnNew")->toolTip() != QLatin1String("Create a new file"));
        } else {
            QCOMPARE(find<QPushButton>("suiButton3")->text(), QStringLiteral("Del"));
            QCOMPARE(find<QGroupBox>("Language")->title(), QStringLiteral("Windows Version "));
            QCOMPARE(find<QToolButton>("PicStar")->toolTip(), QStringLiteral("~+   Star"));
        }
    }

    // Every control a user can reach or read has a name a screen reader says, in the window's
    // language, and the speed and action buttons say their values.
    void everyControlHasAnAccessibleName_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message1");
        QTest::addColumn<QString>("speed1");
        QTest::newRow("en") << int(varnel::Language::English) << "Message 1"
                            << "Speed of message 1: Fastest";
        QTest::newRow("ru") << int(varnel::Language::Russian) << "Сообщение 1"
                            << "Скорость сообщения 1: Очень быстро";
        QTest::newRow("jp") << int(varnel::Language::Japanese) << "メッセージ 1" << QString();
    }
    void everyControlHasAnAccessibleName() {
        QFETCH(int, language);
        QFETCH(QString, message1);
        QFETCH(QString, speed1);
        startIn(static_cast<varnel::Language>(language));
        expand();
        for (QWidget* w : visibleControls()) {
            const bool control =
                w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(w) != nullptr;
            if (!control || qobject_cast<QMenuBar*>(w) || qobject_cast<QToolBar*>(w) ||
                w->objectName() == QLatin1String("CentralScroll")) {
                continue;
            }
            QVERIFY2(!accessibleName(w).isEmpty(), qPrintable(w->objectName()));
        }
        QCOMPARE(accessibleName(find<QLineEdit>("Edit3")), message1);
        // A screen reader names a list by its label: the port list's is its group's title.
        const auto labels = QAccessible::queryAccessibleInterface(find<QComboBox>("ComBox"))
                                ->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), find<QGroupBox>("GroupBox2"));
        if (!speed1.isEmpty()) {
            QCOMPARE(accessibleName(find<QToolButton>("SpeedButton1")), speed1);
        }
        // The tool bar's buttons are named by what they do, each its own name.
        QMap<QString, QString> named;
        for (QToolButton* tool : find<QToolBar>("ToolBar1")->findChildren<QToolButton*>()) {
            const QString name = accessibleName(tool);
            if (!tool->isVisible() || name.isEmpty()) {
                continue;
            }
            QVERIFY2(!name.startsWith(QLatin1Char('~')), qPrintable(name));
            QVERIFY2(!named.contains(name),
                     qPrintable(named.value(name) + QStringLiteral(" / ") + tool->objectName() +
                                QStringLiteral(": ") + name));
            named.insert(name, tool->objectName());
        }
        // A step changes what is said.
        const QString before = accessibleName(find<QToolButton>("SpeedButton6"));
        find<QToolButton>("SpeedButton6")->click();
        QVERIFY(accessibleName(find<QToolButton>("SpeedButton6")) != before);
    }

    // A row's buttons open the list of values by name and still step; the Speed and Action menus
    // set the value of the row that had the focus; each is a step Undo takes back.
    void speedsAndActionsArePickedByName() {
        startIn(varnel::Language::English);
        auto* speed = find<QToolButton>("SpeedButton2");
        QCOMPARE(form().project().speed(2), 4);  // a new document's speed: the fastest
        pickFromPopup(QStringLiteral("Slow"));
        emit speed->customContextMenuRequested(QPoint(2, 2));
        QCOMPARE(form().project().speed(2), 0);
        QVERIFY(form().document().canUndo());

        // Stepping is kept: a click goes round, the arrow keys go up and down, round too.
        speed->click();
        QCOMPARE(form().project().speed(2), 1);
        QApplication::setActiveWindow(&form());
        speed->setFocus();
        QTest::keyClick(speed, Qt::Key_Down);
        QCOMPARE(form().project().speed(2), 0);
        QTest::keyClick(speed, Qt::Key_Down);
        QCOMPARE(form().project().speed(2), 4);
        QTest::keyClick(speed, Qt::Key_Up);
        QCOMPARE(form().project().speed(2), 0);
        // The keyboard opens the list too.
        pickFromPopup(QStringLiteral("Fast"));
        QTest::keyClick(speed, Qt::Key_F4);
        QCOMPARE(form().project().speed(2), 2);

        // The Action menu acts on the row whose field has the caret.
        QApplication::setActiveWindow(&form());
        find<QLineEdit>("Edit5")->setFocus();
        QCOMPARE(form().focusedRow(), 3);
        const int action2 = form().project().action(2);
        const int action3 = form().project().action(3);
        auto* twinkle = find<QAction>("Twinkle2");
        QVERIFY(twinkle->isEnabled());
        twinkle->trigger();
        QCOMPARE(form().project().action(3), 4);
        QCOMPARE(form().project().action(2), action2);
        form().document().undo();
        QCOMPARE(form().project().action(3), action3);
        QCOMPARE(form().project().speed(2), 2);
    }

    // Rows 7 and 8 say they take pictures while they hold none.
    void emptyPictureSlotsSayWhatTheyAreFor() {
        startIn(varnel::Language::English);
        auto* placeholder = find<QLabel>("Placeholder7");
        QVERIFY(placeholder->isVisible());
        QVERIFY(placeholder->text().contains(QStringLiteral("Picture")));
        varnel::SlotPicture picture(8, 16, varnel::SlotPicture::kOff);
        picture.set(0, 0, varnel::SlotPicture::kLit);
        form().document().loadPicture(7, picture);
        QVERIFY(!placeholder->isVisible());
        QVERIFY(find<QLabel>("Placeholder8")->isVisible());
        find<QPushButton>("suiButton3")->click();
        QVERIFY(placeholder->isVisible());
    }
    // Tab, from the first message round to it again, stops only on controls a person sees,
    // each with a focus ring drawn over its picture: the height toggle and the edition in the
    // status bar among them, the scrolling sheet behind the controls never.
    void tabStopsAreVisibleAndMarked() {
        applyVarnelStyle();
        startIn(varnel::Language::English);
        form().show();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        expand();
        auto* first = find<QLineEdit>("Edit3");  // message 1
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> chain;
        for (int i = 0; i < 120; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == first) {
                break;
            }
            chain.append(QApplication::focusWidget());
        }
        QCOMPARE(QApplication::focusWidget(), first);
        for (QWidget* stop : chain) {
            QVERIFY2(stop->isVisible(), qPrintable(stop->objectName()));
            QVERIFY2(qobject_cast<QAbstractScrollArea*>(stop) == nullptr,
                     qPrintable(stop->objectName()));
        }
        auto* toggle = find<QToolButton>("suiImagePanel1");
        QVERIFY(chain.contains(toggle));
        QVERIFY(chain.contains(find<QWidget>("EditionIndicator")));
        // The ring is two pixels of the highlight colour along each edge of the toggle, whose
        // picture fills the whole button.
        toggle->setFocus(Qt::TabFocusReason);
        const QImage ring = toggle->grab().toImage();
        const QColor highlight = toggle->palette().color(QPalette::Highlight);
        const int w = ring.width(), h = ring.height();
        for (const QPoint& p :
             {QPoint(w / 2, 1), QPoint(1, h / 2), QPoint(w / 2, h - 2), QPoint(w - 2, h / 2)}) {
            const QColor seen = ring.pixelColor(p);
            QVERIFY2(
                qAbs(seen.red() - highlight.red()) < 40 &&
                    qAbs(seen.blue() - highlight.blue()) < 40,
                qPrintable(QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(seen.name())));
        }
    }
};

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
