// The editor window as a user drives it: controls found by their names.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "documents/program_settings.h"
#include "files/document_file.h"
#include "shared/button_pictures.h"
#include "support/editor_window.h"

// A Qt Test suite that drives the editor window the way a user would, finding each control by its
// object name and checking both the widgets and the project or document behind them. initTestCase
// builds one fresh window with no program data and an English setup. Qt Test then runs init before
// each test function to start the window and cleanup after it to close it, so every test begins
// from a fresh start against the same folder. Saved files such as the stored pictures therefore
// persist from one test to the next. Dialogs are never shown; prompt() records their messages and
// questions and returns the answers the tests queue.
class MainWindowTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    // Typed lookups by object name, so a test reads as the names of the menu items and fields it
    // touches.
    QAction* action(const char* name) { return find<QAction>(name); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }

    // Key presses and programmatic focus only reach a widget in the active window, so the form is
    // activated before focus is set and then checked.
    void focus(QWidget* w) {
        QApplication::setActiveWindow(&form());
        w->setFocus();
        QVERIFY(w->hasFocus());
    }

    // Brings a project into the window the way a user does: as a document, opened.
    void openAsDocument(const varnel::BadgeProject& project) {
        // Checking the flag right after opening means later checks of modified() see only what the
        // test itself did.
        window().openDocument(project);
        QVERIFY(!form().document().modified());
    }

  private slots:
    void initTestCase() {
        // Only a parameter file (English, AUTO), so no start is a first start.
        freshWindow(varnel::testing::ProgramData::Nothing);
        // Runs once for the whole suite, so files written at the first start are still there for
        // later tests.
        window().writeSetup(varnel::Language::English);
    }

    void init() { window().start(); }
    void cleanup() { window().close(); }

    // A tool button and the menu item of the same command are one action: what happens to one
    // (its hint, whether it can run) happens to the other.
    void toolButtonsAndMenuItemsAreOneAction() {
        // Each button is paired with the menu item whose action it should carry; BtnSave is left
        // out because the next test shows its enabled state differs from Save1.
        const std::pair<const char*, const char*> pairs[] = {
            {"BtnNew", "New1"},           {"BtnOpen", "Open1"},    {"PicStar", "Star1"},
            {"ToolButton4", "Question1"}, {"ToolFont2", "Font31"}, {"ToolButton11", "Preview1"},
        };
        // Enabling is changed only through the item, in both directions, so the button must be
        // following the shared action rather than keeping its own state.
        for (const auto& [button, item] : pairs) {
            QToolButton* tool = find<QToolButton>(button);
            QCOMPARE(tool->defaultAction(), action(item));
            action(item)->setEnabled(false);
            QVERIFY2(!tool->isEnabled(), button);
            action(item)->setEnabled(true);
            QVERIFY2(tool->isEnabled(), button);
        }
        // Clicking the button runs the item's command.
        focus(edit("Edit3"));
        find<QToolButton>("ToolButton4")->click();
        // The click inserts "~Q" at the caret, and triggering the item then appends a second "~Q"
        // at the moved caret.
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("~Q"));
        action("Question1")->trigger();
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("~Q~Q"));
    }

    void startsCompactWithSaveButtonDisabledAndSaveItemEnabled() {
        // 620x465 is the compact height; the height toggle test expects 565 once expanded.
        QCOMPARE(form().size(), QSize(620, 465));
        // Button and menu item differ here: the button follows the modified flag, while Save1
        // stays available.
        QVERIFY(!find<QToolButton>("BtnSave")->isEnabled());
        QVERIFY(action("Save1")->isEnabled());
        QVERIFY(edit("Edit3")->hasFocus());
        QCOMPARE(find<QLabel>("Label19")->text(), QStringLiteral("0"));
        QCOMPARE(find<QLabel>("Label20")->text(), QStringLiteral("0"));
        QCOMPARE(edit("EditRunSeq")->text(), QStringLiteral("12345678"));
        // The Speed legend shows the digit pictures written at this very start.
        QVERIFY(!action("Faster1")->icon().isNull());
        // Its items set the speed of the row with the focus.
        QVERIFY(action("Faster1")->isEnabled());
    }

    void storedPicturesAreWrittenOnceAndNeverOverwritten() {
        for (const char* name :
             {"s1.dat", "s2.dat", "s3.dat", "s4.dat", "s5.dat", "s6r.dat", "s6g.dat"}) {
            // Each stored picture must exist after start as an 822-byte bitmap with the BM
            // signature and 24 bits per pixel in its header.
            QFile file(window().path(QString::fromLatin1(name)));
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            const QByteArray bytes = file.readAll();
            QCOMPARE(bytes.size(), 822);
            QVERIFY(bytes.startsWith("BM"));
            QCOMPARE(bytes.at(28), char(24));  // bits per pixel
        }
        {
            // The inner block closes the file before the restart, so the restarted window sees the
            // new contents.
            QFile edited(window().path(QStringLiteral("s3.dat")));
            QVERIFY(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
            edited.write("edited");
        }
        // A close followed by init stands in for a restart; s3.dat still reading "edited" shows
        // that the start skips files that already exist.
        window().close();
        init();
        QFile again(window().path(QStringLiteral("s3.dat")));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("edited"));
    }

    void unreadableButtonPicturesAreToldOnceNamingTheFiles() {
        // This folder has none of the action pictures that come with the program.
        auto pictureBoxes = [this] {
            QStringList boxes;
            for (const std::string& text : prompt().messages) {
                if (QString::fromStdString(text).contains(QStringLiteral("button picture"))) {
                    boxes << QString::fromStdString(text);
                }
            }
            return boxes;
        };
        QCOMPARE(pictureBoxes().size(), 1);
        for (const char* name : {"a1.dat", "a2.dat", "a4.dat", "a5.dat", "a6.dat"}) {
            // The one box must name the path of every missing action picture, not just the first.
            QVERIFY2(pictureBoxes()[0].contains(window().path(QLatin1String(name))), name);
        }
        // Stepping the actions shows them again, without telling again.
        for (int i = 0; i < 5; ++i) {
            find<QToolButton>("SpeedButton6")->click();
        }
        // Lets queued events run, so any box posted later would be counted too.
        QTest::qWait(20);
        QCOMPARE(pictureBoxes().size(), 1);
        QCOMPARE(form().project().action(1), 1);
    }

    // A settings folder that cannot take the user's files (a file stands in its place) is told
    // once, in the window's language, naming the real problem; the speed and Send pictures the
    // program carries still show, from its own copies, without a box about each.
    void anUnusableSettingsFolderIsToldOnce() {
        // The user folder's path is taken by a one-byte file, so it cannot become a directory.
        QTemporaryDir home;
        QTemporaryDir program;  // installed for everyone: none of the pictures written there
        const std::filesystem::path user = home.filePath(QStringLiteral("varnel")).toStdString();
        varnel::testing::writeBytes(QString::fromStdString(user.string()), QByteArray("x"));
        const varnel::SettingsFolder settings =
            varnel::SettingsFolder::perUser(program.path().toStdString(), user);
        varnel::RecordingPrompt boxes;
        tellSettingsFolderProblem(settings, boxes);
        QCOMPARE(boxes.messages.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(boxes.messages[0])
                    .startsWith(QStringLiteral("Your settings cannot be kept: ") +
                                QString::fromStdString(user.string()) +
                                QStringLiteral(" is a regular file, not a folder.")));
        // The pictures still come out non-null after writeStoredPictures, and the qWait that
        // follows shows no extra box is queued.
        ButtonPictures pictures(settings, boxes, nullptr);
        pictures.writeStoredPictures();
        for (const char* name :
             {"s1.dat", "s2.dat", "s3.dat", "s4.dat", "s5.dat", "s6r.dat", "s6g.dat"}) {
            QVERIFY2(!pictures.picture(name).isNull(), name);
        }
        QTest::qWait(20);
        QCOMPARE(boxes.messages.size(), std::size_t(1));
        // A folder that can take them has nothing to tell.
        boxes.messages.clear();
        // A portable folder at the writable program path must produce no message at all.
        tellSettingsFolderProblem(varnel::SettingsFolder::portable(program.path().toStdString()),
                                  boxes);
        QVERIFY(boxes.messages.empty());
    }

    void heightToggleSwitchesBetweenCompactAndExpanded() {
        auto* toggle = find<QToolButton>("suiImagePanel1");
        auto* band = find<QComboBox>("LangBox");
        QVERIFY(!band->isVisible());
        // Expanding adds 100 pixels of height (465 to 565) and shows LangBox; a second click
        // undoes both.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(form().size(), QSize(620, 565));
        QVERIFY(band->isVisible());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(form().size(), QSize(620, 465));
        QVERIFY(!band->isVisible());
        // From the keyboard too.
        focus(toggle);
        QTest::keyClick(toggle, Qt::Key_Space);
        QCOMPARE(form().size(), QSize(620, 565));
    }

    void saveButtonFollowsModifiedFlagButNotTheEnableBoxes() {
        // 0xFB is 0xFF with bit 2 clear; the box changes the mask without setting the modified
        // flag.
        QTest::mouseClick(find<QCheckBox>("suiCheckBox3"), Qt::LeftButton);
        QVERIFY(!find<QToolButton>("BtnSave")->isEnabled());
        QCOMPARE(form().project().enableMask, 0xFB);

        // Clicking a speed button does set the flag, and here it moves slot 1's speed to 0.
        find<QToolButton>("SpeedButton1")->click();
        QVERIFY(find<QToolButton>("BtnSave")->isEnabled());
        QCOMPARE(form().project().speed(1), 0);
    }

    void speedOutsideTheTableKeepsItsPictureUntilTheNextClick() {
        auto* button = find<QToolButton>("SpeedButton3");
        const QImage before = button->icon().pixmap(16, 16).toImage();
        varnel::BadgeProject fromDocument;
        // 7 is a speed that is not in the button's cycle, so the icon is left as it was until a
        // click brings the value back into the cycle at 0.
        fromDocument.speed(3) = 7;
        openAsDocument(fromDocument);
        QCOMPARE(form().project().speed(3), 7);
        QCOMPARE(button->icon().pixmap(16, 16).toImage(), before);
        button->click();
        QCOMPARE(form().project().speed(3), 0);
        QVERIFY(button->icon().pixmap(16, 16).toImage() != before);
        // The action picture of value 4 comes from a5.dat: nothing breaks when the file is
        // missing from this test folder; the cycle still runs.
        auto* actionButton = find<QToolButton>("SpeedButton16");
        for (int i = 0; i < 4; ++i) {
            actionButton->click();
        }
        QCOMPARE(form().project().action(8), 0);
    }

    void codesGoInAtTheCaret() {
        // Edit5 edits slot 3, as the project check below shows (Edit3 is slot 1 and Edit4 is slot
        // 2).
        QLineEdit* e = edit("Edit5");
        focus(e);
        QTest::keyClicks(e, "AB");
        e->setCursorPosition(0);
        // With the caret at 0, "~+" goes in front of "AB" and the caret moves past it to 2.
        find<QToolButton>("PicStar")->click();
        QCOMPARE(e->text(), QStringLiteral("~+AB"));
        QCOMPARE(e->cursorPosition(), 2);
        QCOMPARE(form().project().text(3), std::string("~+AB"));

        // In front of a selection, which stays.
        e->setSelection(2, 2);
        action("Heart1")->trigger();
        QCOMPARE(e->text(), QStringLiteral("~+~HAB"));
        QCOMPARE(e->cursorPosition(), 4);
    }

    void fontMenuItemInsertsWhatItsToolButtonInserts() {
        QLineEdit* e = edit("Edit4");
        focus(e);
        // The menu item and ToolFont1 both insert "~2"; UserDefine1 and Question1 then add "~M"
        // and "~Q".
        action("Bold1")->trigger();
        QCOMPARE(form().project().text(2), std::string("~2"));
        find<QToolButton>("ToolFont1")->click();
        QCOMPARE(form().project().text(2), std::string("~2~2"));
        action("UserDefine1")->trigger();
        action("Question1")->trigger();
        QCOMPARE(form().project().text(2), std::string("~2~2~M~Q"));
    }

    void codesStopAt249Bytes() {
        // 248 bytes plus the two-byte heart code makes exactly 250, the cap named by the paste
        // test's status message.
        openAsDocument(varnel::testing::projectWith({{1, std::string(248, 'x')}}));
        QLineEdit* e = edit("Edit3");
        focus(e);
        e->setCursorPosition(248);
        find<QToolButton>("BtnHeart")->click();
        QCOMPARE(form().project().text(1).size(), std::size_t(250));
        QCOMPARE(e->text().size(), 250);

        // 249 plus 2 would be 251, so nothing is inserted and the document stays unmodified.
        openAsDocument(varnel::testing::projectWith({{1, std::string(249, 'x')}}));
        focus(e);
        find<QToolButton>("BtnHeart")->click();
        QCOMPARE(form().project().text(1), std::string(249, 'x'));
        QVERIFY(!form().document().modified());
    }

    void nothingGoesInWhileTheRunSequenceHasTheFocus() {
        focus(edit("EditRunSeq"));
        find<QToolButton>("PicStar")->click();
        action("Full1")->trigger();
        action("Normal3")->trigger();
        // Neither codes nor font items may reach any of the six slots while the run sequence field
        // has focus.
        for (int slot = 1; slot <= 6; ++slot) {
            QVERIFY(form().project().text(slot).empty());
        }
        QCOMPARE(edit("EditRunSeq")->text(), QStringLiteral("12345678"));
    }

    void runSequenceIsCleanedWhenTheFieldIsLeft() {
        QLineEdit* run = edit("EditRunSeq");
        struct Case {
            const char* typed;
            const char* cleaned;
        };
        // An empty field falls back to 12345678, "11" collapses to one "1", and a full sequence is
        // kept as typed.
        for (Case c : {Case{"", "12345678"}, Case{"9a3", "13"}, Case{"11", "1"},
                       Case{"87654321", "87654321"}}) {
            focus(run);
            run->selectAll();
            QTest::keyClick(run, Qt::Key_Backspace);
            QTest::keyClicks(run, c.typed);
            // Moving focus away is what triggers the cleaning.
            focus(edit("Edit3"));
            QCOMPARE(run->text(), QString::fromLatin1(c.cleaned));
        }
    }

    void dividersAreLinesThatDoNothing() {
        openAsDocument(varnel::testing::projectWith({{1, "abc"}}));
        const QString title = form().windowTitle();
        // Each divider is a separator, and triggering it must leave the text, modified flag, title
        // and visibility as they were.
        for (const char* name : {"N1", "N2", "N3"}) {
            QAction* item = action(name);
            QVERIFY(item->isSeparator());
            item->trigger();
        }
        QCOMPARE(form().project().text(1), std::string("abc"));
        QVERIFY(!form().document().modified());
        QCOMPARE(form().windowTitle(), title);
        QVERIFY(form().isVisible());
    }

    void aLongerTextFromADocumentShowsWholeAndMayOnlyShrink() {
        // A 255-byte text from a file is shown whole, even though typing is capped at 250.
        openAsDocument(varnel::testing::projectWith({{1, std::string(254, 'x') + "y"}}));
        QLineEdit* e = edit("Edit3");
        QCOMPARE(e->text().size(), 255);
        QVERIFY(e->text().endsWith(QLatin1Char('y')));
        focus(e);
        e->end(false);
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(form().project().text(1), std::string(254, 'x'));
        // At 254 bytes the text is still over the cap, so typing "z" is refused; replacing all of
        // it with "short" works.
        QTest::keyClicks(e, "z");
        QCOMPARE(form().project().text(1), std::string(254, 'x'));
        e->selectAll();
        QTest::keyClicks(e, "short");
        QCOMPARE(form().project().text(1), std::string("short"));
    }

    void aPasteIsCutToFitAndTheStatusBarSaysWhy() {
        openAsDocument(varnel::testing::projectWith({{2, std::string(245, 'x')}}));
        QLineEdit* e = edit("Edit4");
        focus(e);
        e->end(false);
        QApplication::clipboard()->setText(QStringLiteral("0123456789"));
        // 245 + 10 would be 255, so only "01234" fits to reach 250, and the caret ends at 250.
        e->paste();
        QCOMPARE(form().project().text(2), std::string(245, 'x') + "01234");
        QCOMPARE(e->text(), QString(245, QLatin1Char('x')) + QStringLiteral("01234"));
        QCOMPARE(e->cursorPosition(), 250);
        QCOMPARE(form().statusPanel(0), QStringLiteral("At most 250 bytes in a message."));
    }

    void enterAndSpacePressTheFocusedButton() {
        varnel::BadgeProject withPicture;
        // The picture shows up as 5 in Label19; pressing Del must remove it and reset Label19 to
        // 0.
        withPicture.setPicture(7, varnel::SlotPicture(5, 16));
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            // Reopened for each key, so every key starts with the picture in place.
            openAsDocument(withPicture);
            QCOMPARE(find<QLabel>("Label19")->text(), QStringLiteral("5"));
            auto* del = find<QPushButton>("suiButton3");
            focus(del);
            QTest::keyClick(del, key);
            QVERIFY2(!form().project().holdsPicture(7), "the Del button did not react");
            QCOMPARE(find<QLabel>("Label19")->text(), QStringLiteral("0"));
        }
    }

    void countersShowByteLengths() {
        QLineEdit* e = edit("Edit8");
        focus(e);
        // Five ASCII characters are five bytes, so Label18 reads 5.
        QTest::keyClicks(e, "hello");
        QCOMPARE(find<QLabel>("Label18")->text(), QStringLiteral("5"));
    }

    void closingWithUnsavedChangesAsksFirst() {
        // An unchanged document closes without asking anything.
        QVERIFY(form().close());
        QVERIFY(prompt().questions.empty());

        form().show();
        find<QToolButton>("SpeedButton2")->click();
        // The queued DontSave answer lets the close go ahead after exactly one question.
        prompt().saveChoices = {varnel::SaveChoice::DontSave};
        QVERIFY(form().close());
        QCOMPARE(prompt().questions, std::vector<std::string>{" Save file ? "});
    }

    void statusBarFirstPanelShowsTheHintUnderThePointer() {
        auto* heart = find<QToolButton>("BtnHeart");
        // Sending the status tip event directly stands in for hovering, and panel 0 must show the
        // button's hint.
        QStatusTipEvent tip(heart->statusTip());
        QApplication::sendEvent(heart, &tip);
        QCOMPARE(form().statusPanel(0), QStringLiteral("~H   Heart"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
