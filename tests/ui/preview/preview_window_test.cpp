// The capacity meter and the "Preview" window as a user drives them.

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "files/document_file.h"
#include "preview/preview_row.h"
#include "preview/preview_window.h"
#include "support/editor_window.h"

// Drives the main window through the EditorWindowTest base, whose find<T>(name) looks widgets up
// by object name; the preview window is the one named FormPreview.
class PreviewWindowTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    QLabel* meter(const char* name) { return find<QLabel>(name); }
    PreviewWindow* preview() { return find<PreviewWindow>("FormPreview"); }
    // Rows are named PreviewRow1, PreviewRow2 and so on from 1, by their place in the preview and
    // not by message number.
    PreviewRow* row(int n) {
        return preview()->findChild<PreviewRow*>(QStringLiteral("PreviewRow%1").arg(n));
    }
    // Counts rows up to the first missing number, so it is 0 when the preview shows no row.
    int rowCount() {
        int n = 0;
        while (row(n + 1) != nullptr) {
            ++n;
        }
        return n;
    }

    void openAsDocument(const varnel::BadgeProject& project) { window().openDocument(project); }
    void typeInto(const char* editName, const QString& text) {
        varnel::testing::typeInto(find<QLineEdit>(editName), text);
    }
    // ToolButton11 is the last tool-bar button, whose tooltip the first test checks to read
    // "Preview".
    void openPreview() {
        find<QToolButton>("ToolButton11")->click();
        QVERIFY(preview()->isVisible());
    }

  private slots:
    // freshWindow runs once for the whole object, so every test after it starts and closes that
    // same window.
    void initTestCase() {
        // English (a parameter file, so no start is a first start), and the program's real
        // glyph and text files.
        freshWindow(varnel::testing::ProgramData::Linked);
        window().writeSetup(varnel::Language::English);
    }

    // Every test starts the window again and closes it afterwards, so anything kept on disk, such
    // as preview.ini, carries over to the next start.
    void init() { window().start(); }
    void cleanup() { window().close(); }

    void theCommandsComeAfterTheLastToolButtonInThePictureMenuAndOnF5() {
        const QList<QAction*> tools = find<QToolBar>("ToolBar1")->actions();
        // The last action's widget must be the preview button, with ToolButton2 two places before
        // it.
        QWidget* last = find<QToolBar>("ToolBar1")->widgetForAction(tools.last());
        QCOMPARE(last->objectName(), QStringLiteral("ToolButton11"));
        QCOMPARE(static_cast<QToolButton*>(last)->toolTip(), QStringLiteral("Preview"));
        QCOMPARE(find<QToolBar>("ToolBar1")->widgetForAction(tools[tools.size() - 3])->objectName(),
                 QStringLiteral("ToolButton2"));
        QAction* item = find<QAction>("Preview1");
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F5));
        QVERIFY(find<QMenu>("Edit1")->actions().contains(item));
        // With the form active and the caret in message 1, triggering the menu item must open the
        // preview without taking focus from the edit.
        QApplication::setActiveWindow(&form());
        find<QLineEdit>("Edit3")->setFocus();
        item->trigger();
        QVERIFY(preview()->isVisible());
        QCOMPARE(preview()->windowTitle(), QStringLiteral("Preview"));
        // The editor keeps the caret: typing goes on into message 1.
        QVERIFY(find<QLineEdit>("Edit3")->hasFocus());
    }

    // The preview closes as desktop windows close, and opens within the screen.
    void escapeAndCtrlWCloseThePreview() {
        // Each key sequence opens the preview afresh, since the sequence before closed it.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            openPreview();
            // frameGeometry includes the window frame, so the whole window, title bar too, must
            // lie in the screen's available area.
            QVERIFY(form().screen()->availableGeometry().contains(preview()->frameGeometry()));
            QApplication::setActiveWindow(preview());
            QTest::keySequence(preview(), keys);
            QVERIFY2(!preview()->isVisible(), qPrintable(keys.toString()));
        }
    }

    // Help > Manual (F1) shows the manual the program folder carries, pictures and all.
    void theManualOpensFromTheHelpMenu() {
        QAction* manual = find<QAction>("Manual1");
        // QKeySequence::HelpContents is the platform's help key, F1 on common desktops.
        QCOMPARE(manual->shortcut(), QKeySequence(QKeySequence::HelpContents));
        manual->trigger();
        auto* text = find<QTextBrowser>("ManualText");
        QVERIFY(text->window()->isVisible());
        QCOMPARE(text->window()->windowTitle(), QStringLiteral("Varnel Manual"));
        QVERIFY(text->toPlainText().contains(QStringLiteral("Picture studio")));
        // The manual's picture must resolve as an image resource under its relative path
        // docs/studio.png.
        QVERIFY(
            text->document()
                ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("docs/studio.png")))
                .isValid());
        QApplication::setActiveWindow(text->window());
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!text->window()->isVisible());
    }

    void theMeterTakesFreeSpaceAndCoversNoControl() {
        QWidget* meterBox = find<QWidget>("CapacityMeter");
        QVERIFY(meterBox->isVisible());
        const QRect place = meterBox->geometry();
        // The meter must lie within the form's width and its top 400 pixels, and it may overlap no
        // other visible direct child of its parent.
        QVERIFY(QRect(0, 0, TForm1::kWidth, 400).contains(place));
        for (QWidget* other : meterBox->parentWidget()->findChildren<QWidget*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (other != meterBox && other->isVisible()) {
                QVERIFY2(!other->geometry().intersects(place), qPrintable(other->objectName()));
            }
        }
        // With nothing typed, the meter reads 0 cells of 912 and message 1 at 0 of 251.
        QCOMPARE(meter("MeterCells")->text(), QStringLiteral("Cells 0 / 912"));
        QCOMPARE(meter("MeterHeader")->text(), QStringLiteral("Message 1: 0 / 251"));
    }

    void typingChangesTheMeterAndThePreviewWithin100Ms() {
        openPreview();
        QCOMPARE(rowCount(), 0);
        QLineEdit* edit = find<QLineEdit>("Edit3");
        QApplication::setActiveWindow(&form());
        edit->setFocus();
        // Each pass types one letter, then waits in 5 ms steps on one clock for two things: the
        // header must read n and the strip must be 6 * n columns wide. Both must come within 100
        // ms of the key; for n = 3 that is "Message 1: 3 / 251" and 18 columns.
        for (int n = 1; n <= 3; ++n) {
            QElapsedTimer clock;
            clock.start();
            QTest::keyClick(edit, 'W');
            while (meter("MeterHeader")->text() != QStringLiteral("Message 1: %1 / 251").arg(n) &&
                   clock.elapsed() < 100) {
                QTest::qWait(5);
            }
            QCOMPARE(meter("MeterHeader")->text(), QStringLiteral("Message 1: %1 / 251").arg(n));
            // row(1) is looked up again on each pass because the preview has no row before the
            // first letter.
            while ((row(1) == nullptr || row(1)->strip().width() != 6 * n) &&
                   clock.elapsed() < 100) {
                QTest::qWait(5);
            }
            QVERIFY(row(1) != nullptr);
            QCOMPARE(row(1)->strip().width(), 6 * n);
            QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
        }
        // A picture code from the tool bar, a speed and a second message: each at once.
        find<QToolButton>("BtnHeart")->click();
        // Three letters at 6 columns each plus 32 for the heart picture: 18 + 32 = 50 columns.
        QCOMPARE(row(1)->strip().width(), 3 * 6 + 32);
        QCOMPARE(meter("MeterCells")->text(), QStringLiteral("Cells 2 / 912"));
        find<QToolButton>("SpeedButton1")->click();
        // The row names the speed and action as the main window does, not by their codes.
        QCOMPARE(row(1)->findChild<QLabel*>(QStringLiteral("MessageSettings"))->text(),
                 QStringLiteral("Slow\nScroll"));
        QVERIFY(row(1)->toolTip().contains(QStringLiteral("speed Slow, effect Scroll")));
        // Edit5 is message 3's field: the meter's header follows it. The preview gains a second
        // row whose number label reads 3, because rows list only messages with text.
        typeInto("Edit5", QStringLiteral("ab"));
        QCOMPARE(meter("MeterHeader")->text(), QStringLiteral("Message 3: 2 / 251"));
        QCOMPARE(rowCount(), 2);
        QCOMPARE(row(2)->findChild<QLabel*>(QStringLiteral("MessageNumber"))->text(),
                 QStringLiteral("3"));
        // The whole strip below shows the selected message.
        QCOMPARE(preview()->selectedRow(), 0);
        // Clicking row 2 selects it as index 1, and the whole-strip caption turns to message 3: 2
        // letters at 6 columns give 12.
        QTest::mouseClick(row(2), Qt::LeftButton);
        QCOMPARE(preview()->selectedRow(), 1);
        QCOMPARE(find<QLabel>("WholeCaption")->text(),
                 QStringLiteral("Message 3 whole: 12 columns, 2 header bytes"));
    }

    void aProjectThatDoesNotFitTurnsTheMeterRedNamingTheMessage() {
        varnel::BadgeProject tooLong;
        tooLong.text(2) = "fine";
        // 255 bytes is 4 more than the 251 the header line gives as a message's limit, so message
        // 6 is the one named.
        tooLong.text(6) = std::string(255, 'x');  // a document may bring 255 bytes
        openAsDocument(tooLong);
        QCOMPARE(meter("MeterWarning")->text(), QStringLiteral("Message 6 is too long"));
        QVERIFY(meter("MeterWarning")->styleSheet().contains(QStringLiteral("#c00000")));
        QCOMPARE(meter("MeterWarning")->toolTip(),
                 QStringLiteral("Message 6 is too long for the badge."));

        varnel::BadgeProject tooMany;
        // Four messages, each holding 125 times "~n" at two cells each: 250 cells apiece, 1000 in
        // all against 912. The first three come to 750, so message 4 is the one that passes the
        // limit.
        for (int slot = 1; slot <= 4; ++slot) {
            for (int i = 0; i < 125; ++i) {
                tooMany.text(slot) += "~n";  // two cells each
            }
        }
        openAsDocument(tooMany);
        QCOMPARE(meter("MeterCells")->text(), QStringLiteral("Cells 1000 / 912"));
        QVERIFY(meter("MeterCells")->styleSheet().contains(QStringLiteral("#c00000")));
        QCOMPARE(meter("MeterWarning")->text(), QStringLiteral("Message 4 does not fit"));
        QCOMPARE(meter("MeterWarning")->toolTip(),
                 QStringLiteral("The messages do not fit into the badge memory."));
        for (const std::string& box : prompt().messages) {  // nobody pressed Send
            QVERIFY2(box.find("fit") == std::string::npos, box.c_str());
        }

        openPreview();
        // Messages 1 to 3 fit and get rows; message 4 is listed among the problems instead.
        QCOMPARE(rowCount(), 3);
        QVERIFY(preview()
                    ->findChild<QLabel*>(QStringLiteral("PreviewProblems"))
                    ->text()
                    .contains(QStringLiteral("not shown: message 4")));

        // Fixed again: the meter is plain again at once.
        tooMany.text(4) = "short";
        openAsDocument(tooMany);
        QCOMPARE(meter("MeterWarning")->text(), QString());
        QCOMPARE(meter("MeterCells")->styleSheet(), QString());
    }

    // A message nearing full turns its meter line amber, a full one red; a refused key says why
    // (once beside the field, and in the status bar) and the words go when the text is shorter.
    // The stated limit is the one of the edition.
    void aFullMessageShowsWhereThePersonLooks() {
        QLineEdit* edit = find<QLineEdit>("Edit3");
        QApplication::setActiveWindow(&form());
        edit->setFocus();
        // 230 of the field's 250 letters turn the header amber. Of the next 30 letters only 20 are
        // taken and the rest are refused, which turns the header red and puts a reason in the
        // status bar.
        typeInto("Edit3", QString(230, QLatin1Char('a')));
        QVERIFY2(meter("MeterHeader")->styleSheet().contains(QStringLiteral("#b06000")),
                 qPrintable(meter("MeterHeader")->text()));
        typeInto("Edit3", QString(30, QLatin1Char('a')));
        QCOMPARE(edit->text().size(), 250);
        QVERIFY(meter("MeterHeader")->styleSheet().contains(QStringLiteral("#c00000")));
        QVERIFY(!form().statusPanel(0).isEmpty());
        // A further key is refused too: the length stays 250 and so does the status text.
        QTest::keyClick(edit, 'b');
        QCOMPARE(edit->text().size(), 250);
        QVERIFY(!form().statusPanel(0).isEmpty());
        // One letter fewer takes the status text away.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text().size(), 249);
        QCOMPARE(form().statusPanel(0), QString());

        // Cyrillic letters take one place each, as ASCII: the caption has nothing to add under
        // the Russian edition.
        QLabel* limit = find<QLabel>("Label1");
        QCOMPARE(limit->text(), QStringLiteral("Max Chars : 250 x 5 = 1250 :"));
        // Under the Russian edition the caption keeps the same 250 limit and gains a tooltip.
        window().pickEdition(varnel::Language::Russian, 1);
        QCOMPARE(limit->text(), QStringLiteral("Max Chars : 250 x 5 = 1250 :"));
        QVERIFY(!limit->toolTip().isEmpty());
    }

    void aZeroByteIsNamedWhereTheBadgeStops() {
        varnel::BadgeProject cafe;
        cafe.text(1) = std::string("caf\0e", 5);  // only a document brings a zero byte
        openAsDocument(cafe);
        QCOMPARE(meter("MeterWarning")->text(), QStringLiteral("Message 1 stops at a zero byte"));
        openPreview();
        // Only the three letters before the zero byte are drawn: 3 letters at 6 columns make 18.
        QCOMPARE(row(1)->strip().width(), 18);
        QCOMPARE(find<QLabel>("WholeNote")->text(),
                 QStringLiteral("The badge shows nothing of message 1 from a zero byte on: a "
                                "zero byte ends a message."));
    }

    // Accented letters go on the badge set with their word in a strip of full-width cells and
    // a last half-width one: the preview shows "café" whole, narrower than the badge's own
    // letters would make it.
    void accentedLettersShowSetInTheirWord() {
        varnel::BadgeProject cafe;
        cafe.text(1) = "caf\xE9";
        openAsDocument(cafe);
        QCOMPARE(meter("MeterWarning")->text(), QString());
        openPreview();
        const int width = row(1)->strip().width();
        // The strip must be a whole number of 8-column cells, and narrower than 3 letters at 6
        // columns plus one 8-column cell, that is 26.
        QCOMPARE(width % 8, 0);
        QVERIFY(width < 3 * 6 + 8);
        int lit = 0;
        // The last 8 columns across all 16 rows hold 128 LEDs; more than 8 of them must be lit, so
        // a letter is drawn in that last cell.
        for (int column = width - 8; column < width; ++column) {
            for (int r = 0; r < 16; ++r) {
                lit += row(1)->strip().lit(r, column) ? 1 : 0;
            }
        }
        QVERIFY(lit > 8);
    }

    void theBadgeWidthIsKeptAcrossRunsBesideSetupIni() {
        openPreview();
        // 48 columns is the width the preview starts with when no preview.ini is kept.
        QCOMPARE(preview()->badgeWidth(), 48);
        auto* box = preview()->findChild<QComboBox*>(QStringLiteral("BadgeWidthBox"));
        box->setCurrentIndex(box->findData(96));
        // QComboBox emits activated only on a user's choice, not on setCurrentIndex, so the test
        // emits it to act as the user.
        emit box->activated(box->currentIndex());
        QCOMPARE(preview()->badgeWidth(), 96);
        QFile kept(window().path(QStringLiteral("preview.ini")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The width goes to preview.ini as a single line, while the setup file keeps exactly the
        // bytes of an English setup.
        QCOMPARE(kept.readAll(), QByteArray("BadgeWidth=96\n"));
        QCOMPARE(window().setupBytes(), varnel::testing::setupFile(varnel::Language::English));

        // Closing and starting the window again makes the preview read the width back from
        // preview.ini.
        cleanup();
        init();
        openPreview();
        QCOMPARE(preview()->badgeWidth(), 96);
        QCOMPARE(preview()->findChild<QComboBox*>(QStringLiteral("BadgeWidthBox"))->currentText(),
                 QStringLiteral("96 columns"));
        // Removed so that no later start begins with 96 columns.
        QFile::remove(window().path(QStringLiteral("preview.ini")));
    }
};

QTEST_MAIN(PreviewWindowTest)
#include "preview_window_test.moc"
