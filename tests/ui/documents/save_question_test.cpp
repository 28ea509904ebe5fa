// The question about unsaved changes as the user meets it: a real box with Save, Don't Save and
// Cancel before Exit, closing the window, New, Open and opening a recent document.  Cancel,
// Escape and the box's close button go back to the document untouched; Don't Save goes on
// without writing.  And the question before a save writes over a read-only file.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "files/document_file.h"
#include "files/recent_files.h"
#include "support/editor_window.h"

namespace {

// The five ways a user can leave the box: pressing one of its three buttons, pressing Escape, or
// closing the box without pressing any button.
enum class Answer { Save, DontSave, Cancel, Escape, CloseBox };
enum class Command { Exit, CloseWindow, New, Open, Recent };

// What a box showed.
struct SeenBox {
    // The box's main text as shown, for comparison with the exact question the command should ask.
    QString text;
    // Every button caption in the box's order, with mnemonic ampersands stripped by plain().
    QStringList buttons;
    // Stays empty when the box has no default button, so the Save comparison then fails.
    QString defaultButton;
};

// Drops every '&' so captions compare as read, e.g. "&Save" becomes "Save" and "Don't Save" stays
// as it is.
QString plain(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

}  // namespace

// Registering both enums lets QTest::addColumn and QFETCH carry them as data columns.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Command)

class SaveQuestionTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    // The docs folder that init creates, so every document of a test lands in the same place the
    // final entryList check inspects.
    QString doc(const char* name) const {
        return window_->path(QStringLiteral("docs/") + QLatin1String(name));
    }
    static QByteArray fileBytes(const QString& path) { return varnel::testing::readBytes(path); }

    // The window with real boxes, its dialogs scripted.
    void openWindow() { window().start(nullptr); }

    // Acts on the next message box that comes up, as the user would.
    void whenBox(std::function<void(QMessageBox*)> act) {
        // A modal box runs its own event loop inside the call that raised it, so the box can only
        // be reached from a timer. The timer polls every 10 ms and is parented to the window so it
        // dies with it.
        auto* poll = new QTimer(&form());
        connect(poll, &QTimer::timeout, poll, [poll, act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            // Stopping before act means only the first box that comes up is answered; a second box
            // would wait for another whenBox.
            poll->stop();
            poll->deleteLater();
            act(box);
        });
        // Must be started before the command runs, because the command does not return until the
        // box is closed.
        poll->start(10);
    }

    // Answers the next box and tells what it showed.
    void answerNextBox(Answer answer, SeenBox& seen) {
        // seen is captured by reference and filled while the box is still up, so the caller's
        // SeenBox must outlive run().
        whenBox([answer, &seen](QMessageBox* box) {
            seen.text = box->text();
            for (QAbstractButton* button : box->buttons()) {
                seen.buttons.append(plain(button->text()));
            }
            if (box->defaultButton() != nullptr) {
                seen.defaultButton = plain(box->defaultButton()->text());
            }
            switch (answer) {
                case Answer::Save:
                    box->button(QMessageBox::Save)->click();
                    break;
                case Answer::DontSave:
                    // Don't Save is the box's Discard standard button.
                    box->button(QMessageBox::Discard)->click();
                    break;
                case Answer::Cancel:
                    box->button(QMessageBox::Cancel)->click();
                    break;
                case Answer::Escape:
                    // Escape goes to the box's escape button without any button being clicked by
                    // the test.
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
                case Answer::CloseBox:
                    // Closing the box, as its title-bar close button does.
                    box->close();
                    break;
            }
        });
    }

    // Runs a command; whether it went on (the program may end, or the project was replaced).
    bool run(Command command) {
        switch (command) {
            case Command::Exit: {
                // Exit ends the program's event loop when it goes on.
                QPointer<TForm1> window(&form());
                QTimer::singleShot(0, &form(), [window] {
                    window->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
                    // Queued behind the trigger, which only returns after the box was answered. If
                    // Exit did not end the loop by then, this ends it with code 1.
                    QTimer::singleShot(0, window, [] { QCoreApplication::exit(1); });
                });
                // Returns 0 only when the Exit action itself ended the loop, so a cancelled Exit
                // reads as not gone on.
                return QCoreApplication::exec() == 0;
            }
            case Command::CloseWindow:
                // close() is false when the window ignored its close event, that is, when the user
                // stayed.
                return form().close();
            case Command::New:
                find<QAction>("New1")->trigger();
                break;
            case Command::Open:
                find<QAction>("Open1")->trigger();
                break;
            case Command::Recent:
                find<QAction>("I01")->trigger();
                break;
        }
        // For New, Open and recent, going on replaces the project. New empties the field and the
        // other two load "Other", so only a kept "Mine" means the user stayed.
        return find<QLineEdit>("Edit3")->text() != QStringLiteral("Mine");
    }

  private slots:
    void init() {
        // Each test starts from a fresh window with English setup; mkdir fails if docs already
        // exists.
        freshWindow(varnel::testing::ProgramData::Linked, true);
        window().writeSetup(varnel::Language::English);
        QVERIFY(QDir(window().path(QString())).mkdir(QStringLiteral("docs")));
    }
    // Dropping the window after each row keeps rows from seeing one another's state.
    void cleanup() { window_.reset(); }

    void everyAnswerAtEveryQuestion_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<Answer>("answer");
        const std::pair<const char*, Command> commands[] = {{"Exit", Command::Exit},
                                                            {"close window", Command::CloseWindow},
                                                            {"New", Command::New},
                                                            {"Open", Command::Open},
                                                            {"recent document", Command::Recent}};
        const std::pair<const char*, Answer> answers[] = {{"Save", Answer::Save},
                                                          {"Don't Save", Answer::DontSave},
                                                          {"Cancel", Answer::Cancel},
                                                          {"Escape", Answer::Escape},
                                                          {"close box", Answer::CloseBox}};
        // Crosses the 5 commands with the 5 answers into 25 rows named like "Open, Escape".
        for (const auto& [commandName, command] : commands) {
            for (const auto& [answerName, answer] : answers) {
                QTest::addRow("%s, %s", commandName, answerName) << command << answer;
            }
        }
    }

    void everyAnswerAtEveryQuestion() {
        QFETCH(Command, command);
        QFETCH(Answer, answer);
        // other.bge, holding "Other", is what both Open and the first recent entry load.
        varnel::BadgeProject other;
        other.text(1) = "Other";
        QVERIFY(varnel::saveDocFile(doc("other.bge").toStdString(), other).ok());
        varnel::RecentFiles recent(window().folder());
        recent.save(doc("other.bge").toStdString());
        openWindow();
        // Scripted file dialogs: Open picks other.bge, and Save As gets "saved", checked below as
        // saved.bge.
        window().openAnswers = {doc("other.bge")};
        window().saveAnswers = {doc("saved")};

        auto* edit = window().messageField(1);
        varnel::testing::typeInto(edit, QStringLiteral("Mine"));
        SeenBox seen;
        // Registered before run(), since run() blocks while the box is shown.
        answerNextBox(answer, seen);
        const bool wentOn = run(command);

        // Exit and closing the window ask a different question from New, Open and recent.
        const bool asksOnExit = command == Command::Exit || command == Command::CloseWindow;
        QCOMPARE(seen.text, asksOnExit ? QStringLiteral(" Save file ? ")
                                       : QStringLiteral(" Save current file ? "));
        QCOMPARE(seen.buttons.size(), 3);
        QVERIFY(seen.buttons.contains(QStringLiteral("Save")));
        QVERIFY(seen.buttons.contains(QStringLiteral("Don't Save")));
        QVERIFY(seen.buttons.contains(QStringLiteral("Cancel")));
        QCOMPARE(seen.defaultButton, QStringLiteral("Save"));

        // True only when the written file holds the typed text; Save is the one answer that may
        // write.
        const bool saved = fileBytes(doc("saved.bge")).contains("\x04Mine");
        QCOMPARE(saved, answer == Answer::Save);
        if (answer == Answer::Save || answer == Answer::DontSave) {
            QVERIFY(wentOn);
            if (command == Command::Open || command == Command::Recent) {
                QCOMPARE(edit->text(), QStringLiteral("Other"));
            }
            return;
        }
        // Back to the document, untouched.
        QVERIFY(!wentOn);
        QVERIFY(form().isVisible());
        QCOMPARE(edit->text(), QStringLiteral("Mine"));
        QVERIFY(form().document().modified());
        QVERIFY(form().windowTitle().endsWith(QStringLiteral("[*untitle.bge]")));
        // No file dialog came up, so Open and recent stopped before picking a file.
        QCOMPARE(window().openDialogs, 0);
        // Nothing was written next to other.bge.
        QCOMPARE(QDir(window().path(QStringLiteral("docs"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("other.bge")});
    }

    // Saving over a read-only document asks first, with No the answer for Enter.
    void readOnlyDocumentAsksFirst() {
        varnel::BadgeProject stored;
        stored.text(1) = "Stored";
        const std::string path = doc("locked.bge").toStdString();
        QVERIFY(varnel::saveDocFile(path, stored).ok());
        const QByteArray before = fileBytes(doc("locked.bge"));
        // Read-only for everyone, so the save must ask before writing over it.
        QFile::setPermissions(doc("locked.bge"),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        openWindow();
        // Opening the file names the document, so Save1 writes to this path without a dialog.
        form().MyOpenDocFile(path);
        auto* edit = window().messageField(1);
        varnel::testing::typeInto(edit, QStringLiteral("!"));

        // Enter takes the default, No: nothing is written, the changes stay unsaved.
        QString asked;
        QString defaultButton;
        whenBox([&](QMessageBox* box) {
            asked = box->text();
            defaultButton = plain(box->defaultButton()->text());
            // Return presses whichever button is the default.
            QTest::keyClick(box, Qt::Key_Return);
        });
        find<QAction>("Save1")->trigger();
        QCOMPARE(asked, QStringLiteral("The file is read-only. Save anyway?"));
        QCOMPARE(defaultButton, QStringLiteral("No"));
        // Byte for byte as before: No wrote nothing.
        QCOMPARE(fileBytes(doc("locked.bge")), before);
        QVERIFY(form().document().modified());

        // Yes writes it, and it stays read-only.
        whenBox([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        find<QAction>("Save1")->trigger();
        QVERIFY(fileBytes(doc("locked.bge")).contains("\x07Stored!"));
        QVERIFY(!form().document().modified());
        // The write went through while the file's owner write permission stayed off.
        QVERIFY(!(QFile::permissions(doc("locked.bge")) & QFile::WriteOwner));

        // In the window's language.
        form().setWindowLanguage(varnel::Language::Japanese);
        // A further key makes the document modified again, so Save asks once more, now in
        // Japanese.
        QTest::keyClicks(edit, QStringLiteral("?"));
        whenBox([&](QMessageBox* box) {
            asked = box->text();
            // No, so the file is left as it was.
            box->button(QMessageBox::No)->click();
        });
        find<QAction>("Save1")->trigger();
        QCOMPARE(asked,
                 QString::fromUtf8("このファイルは読み取り専用です。それでも保存しますか？"));
    }
};

// QTEST_MAIN builds a QApplication, which the widgets and message boxes need.
QTEST_MAIN(SaveQuestionTest)
#include "save_question_test.moc"
