// The document commands, the recent-file entries and the parameter file as the user meets them
// in the editor window.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "common/recovery_copy.h"
#include "files/document_file.h"
#include "support/cache_folder.h"
#include "support/editor_window.h"
#include "support/left_recovery_copy.h"

// Qt Test case on the editor window; each private slot is a test function, with init before and
// cleanup after each one, so every test starts from a fresh window with a docs folder and an
// English setup file.
class DocumentsTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    QAction* action(const char* name) { return find<QAction>(name); }

    // Documents go in the docs subfolder of the window's program folder, which init creates.
    QString doc(const QString& name) const { return window_->path(QStringLiteral("docs/") + name); }
    QString programFile(const char* name) const { return window_->path(QString::fromLatin1(name)); }
    static QByteArray fileBytes(const QString& path) { return varnel::testing::readBytes(path); }
    void writeProgramFile(const char* name, const QByteArray& bytes) {
        varnel::testing::writeBytes(programFile(name), bytes);
    }

    void openWindow() {
        window().start();
        // Only what the document commands show counts below.
        prompt().messages.clear();
    }
    void closeWindow() { window().close(); }
    void type(const char* editName, const QString& text) {
        varnel::testing::typeInto(find<QLineEdit>(editName), text);
    }
    // An empty list gives "(none)", so a failing QCOMPARE shows that nothing was shown instead of
    // calling front() on an empty vector.
    static QString firstOf(const std::vector<std::string>& boxes) {
        return boxes.empty() ? QStringLiteral("(none)") : QString::fromStdString(boxes.front());
    }

    // The recent entries are the actions I01, I11, I21 and I31 in that order; hidden ones are
    // skipped and numbers count visible ones only, so an entry numbered otherwise comes back
    // prefixed "unnumbered: " and fails the comparison.
    QStringList visibleRecentCaptions() {
        QStringList captions;
        for (const char* name : {"I01", "I11", "I21", "I31"}) {
            if (action(name)->isVisible()) {
                // Numbered from 1, the number the access key: "&1 first.bge".
                const QString prefix = QStringLiteral("&%1 ").arg(captions.size() + 1);
                const QString text = action(name)->text();
                captions.append(text.startsWith(prefix) ? text.mid(prefix.size())
                                                        : QStringLiteral("unnumbered: ") + text);
            }
        }
        return captions;
    }
    // The title ends with the document's name in brackets; an unsaved document's name carries a
    // leading '*', as failedSaveNamesTheFileAndKeepsTheChanges checks.
    bool captionShows(const QString& documentName) {
        return form().windowTitle().endsWith(QStringLiteral("[") + documentName +
                                             QStringLiteral("]"));
    }

  private slots:
    void init() {
        // The built program's data files, so the window starts as it does for the user.
        freshWindow(varnel::testing::ProgramData::Copied);
        QVERIFY(QDir(window().path(QString())).mkdir(QStringLiteral("docs")));
        window().writeSetup(varnel::Language::English);  // English XP, AUTO
        openWindow();
    }
    // Dropping the window after each test lets the next init build a fresh one.
    void cleanup() { window_.reset(); }

    // The steps share state in order: each check depends on the files and recent list left by the
    // steps before it.
    void saveAsOpenAndRecentEntries() {
        QVERIFY(captionShows(QStringLiteral("untitle.bge")));
        QVERIFY(visibleRecentCaptions().isEmpty());

        // Save As (Ctrl+Shift+S) writes the document, names the window after it and puts it on
        // the recent list.
        QCOMPARE(action("SaveAs1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        type("Edit3", QStringLiteral("Hello"));
        form().SpeedButtonClick(2);
        // The dialog's answer has no extension; the save adds ".bge", which is why the checks read
        // first.bge.
        window().saveAnswers = {doc(QStringLiteral("first"))};
        action("SaveAs1")->trigger();
        // proposedNames notes the name each save dialog was offered, so its size counts the
        // dialogs.
        QCOMPARE(window().proposedNames, QStringList{QStringLiteral("untitle.bge")});
        QCOMPARE(fileBytes(doc(QStringLiteral("first.bge"))), window().documentBytes());
        // The text is stored after a length byte: "Hello" has five letters, hence "\x05Hello".
        QVERIFY(fileBytes(doc(QStringLiteral("first.bge"))).contains("\x05Hello"));
        QVERIFY(captionShows(doc(QStringLiteral("first.bge"))));
        // The status bar says it went well.
        QCOMPARE(form().statusBar()->currentMessage(), QStringLiteral("Saved first.bge"));
        // Exit has the desktop's key.
        QCOMPARE(action("Exit1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        // Right after a save the document is unmodified, so the Save button is off.
        QVERIFY(!find<QToolButton>("BtnSave")->isEnabled());
        QCOMPARE(visibleRecentCaptions(), QStringList{QStringLiteral("first.bge")});

        // Save of a named document: no dialog, and the list shows it at once.
        type("Edit4", QStringLiteral("World"));
        QVERIFY(find<QToolButton>("BtnSave")->isEnabled());
        find<QToolButton>("BtnSave")->click();
        // Still one proposed name: saving a named document opened no dialog.
        QCOMPARE(window().proposedNames.size(), 1);
        QCOMPARE(fileBytes(doc(QStringLiteral("first.bge"))), window().documentBytes());
        QCOMPARE(visibleRecentCaptions(), QStringList{QStringLiteral("first.bge")});
        // History.ini with one entry: the path's length as one byte, the path in UTF-8, then three
        // zero bytes.
        QCOMPARE(fileBytes(programFile("History.ini")),
                 char(doc(QStringLiteral("first.bge")).toUtf8().size()) +
                     doc(QStringLiteral("first.bge")).toUtf8() + QByteArray(3, '\0'));

        // New with unsaved changes asks first; Don't Save goes on without saving.
        type("Edit3", QStringLiteral("!"));
        // saveChoices queues the answer to the three-way question about unsaved changes.
        prompt().saveChoices = {varnel::SaveChoice::DontSave};
        action("New1")->trigger();
        QCOMPARE(prompt().questions.size(), std::size_t(1));
        QCOMPARE(firstOf(prompt().questions), QStringLiteral(" Save current file ? "));
        QCOMPARE(find<QLineEdit>("Edit3")->text(), QString());
        // New reset the text and the speed of message 2 to 4.
        QCOMPARE(form().project().speed(2), 4);
        QVERIFY(captionShows(QStringLiteral("untitle.bge")));
        QVERIFY(!form().document().modified());
        QVERIFY(fileBytes(doc(QStringLiteral("first.bge"))).contains("\x05Hello"));
        // The typed "!" was thrown away: the file still holds "Hello" and never "Hello!".
        QVERIFY(!fileBytes(doc(QStringLiteral("first.bge"))).contains("Hello!"));

        // A second document through Save with its dialog.
        type("Edit3", QStringLiteral("Second"));
        window().saveAnswers = {doc(QStringLiteral("second.bge"))};
        // Save on the untitled document falls back to the dialog, and the new name goes to the
        // front of the list.
        action("Save1")->trigger();
        QCOMPARE(visibleRecentCaptions(),
                 (QStringList{QStringLiteral("second.bge"), QStringLiteral("first.bge")}));

        // Open brings the first back and to the front of the list.
        window().openAnswers = {doc(QStringLiteral("first.bge"))};
        // Opening a document already on the list moves it to the front.
        action("Open1")->trigger();
        QCOMPARE(find<QLineEdit>("Edit3")->text(), QStringLiteral("Hello"));
        QCOMPARE(find<QLineEdit>("Edit4")->text(), QStringLiteral("World"));
        QCOMPARE(form().project().speed(2), 0);
        QVERIFY(captionShows(doc(QStringLiteral("first.bge"))));
        QVERIFY(!form().document().modified());
        QCOMPARE(visibleRecentCaptions(),
                 (QStringList{QStringLiteral("first.bge"), QStringLiteral("second.bge")}));

        // A recent entry opens its document without reordering the list.
        action("I11")->trigger();
        QCOMPARE(find<QLineEdit>("Edit3")->text(), QStringLiteral("Second"));
        QVERIFY(captionShows(doc(QStringLiteral("second.bge"))));
        QCOMPARE(visibleRecentCaptions(),
                 (QStringList{QStringLiteral("first.bge"), QStringLiteral("second.bge")}));

        // The list comes back at the next start.
        closeWindow();
        openWindow();
        QCOMPARE(visibleRecentCaptions(),
                 (QStringList{QStringLiteral("first.bge"), QStringLiteral("second.bge")}));
        QVERIFY(prompt().messages.empty());
    }

    // An empty dialog answer stands for a cancelled dialog; Open first asks about the unsaved
    // text, answered Don't Save, and then its own dialog is cancelled.
    void cancelledDialogsWriteNothing() {
        type("Edit3", QStringLiteral("Unsaved"));
        window().saveAnswers = {QString()};
        find<QToolButton>("BtnSave")->click();
        window().openAnswers = {QString()};
        prompt().saveChoices = {varnel::SaveChoice::DontSave};
        action("Open1")->trigger();
        window().saveAnswers = {QString()};
        action("SaveAs1")->trigger();
        QVERIFY(form().document().modified());
        QVERIFY(find<QToolButton>("BtnSave")->isEnabled());
        QCOMPARE(find<QLineEdit>("Edit3")->text(), QStringLiteral("Unsaved"));
        // No file of any name was written into docs.
        QCOMPARE(QDir(window().path(QStringLiteral("docs"))).entryList(QDir::Files), QStringList());
        QVERIFY(!QFile::exists(QStringLiteral("untitle.bge")));
        // A cancelled Open still hands the current name to the recent list.
        QCOMPARE(visibleRecentCaptions(), QStringList{QStringLiteral("untitle.bge")});
    }

    // The missing subfolder makes the write fail; the message is the target path, " File Write
    // Error! ", a newline and the system's error text.
    void failedSaveNamesTheFileAndKeepsTheChanges() {
        type("Edit3", QStringLiteral("Unsaved"));
        const QString target = doc(QStringLiteral("missing/x.bge"));
        window().saveAnswers = {target};
        action("Save1")->trigger();
        QCOMPARE(prompt().messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompt().messages[0]),
                 target + QStringLiteral(" File Write Error! \nNo such file or directory"));
        QVERIFY(find<QToolButton>("BtnSave")->isEnabled());
        // The name stays untitle.bge, still marked unsaved with '*'.
        QVERIFY(captionShows(QStringLiteral("*untitle.bge")));
    }

    void missingRecentDocument() {
        type("Edit3", QStringLiteral("Gone"));
        window().saveAnswers = {doc(QStringLiteral("gone.bge"))};
        action("Save1")->trigger();
        QVERIFY(QFile::remove(doc(QStringLiteral("gone.bge"))));
        // I01 is gone.bge, just saved and so at the front.
        action("I01")->trigger();
        QCOMPARE(firstOf(prompt().messages), QStringLiteral("  File Not Found!  \n") +
                                                 doc(QStringLiteral("gone.bge")) +
                                                 QStringLiteral(": No such file or directory"));
        // The failed open keeps the current document and its text.
        QCOMPARE(find<QLineEdit>("Edit3")->text(), QStringLiteral("Gone"));
    }

    // Exit ends the event loop, so its trigger is queued with singleShot(0) to run inside exec;
    // the 5 s timer exits with 99, so a hang fails the QCOMPARE instead of blocking the test.
    void exitAsksAndSaves() {
        // window.ini is removed first, so finding it afterwards shows that Exit stored the
        // window's place.
        QFile::remove(programFile("window.ini"));
        window().saveAnswers = {doc(QStringLiteral("last"))};
        type("Edit3", QStringLiteral("Bye"));
        // Yes to " Save file ? " leads to the save dialog, answered with "last".
        prompt().answers = {true};
        QTimer::singleShot(0, &form(), [this] { action("Exit1")->trigger(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(firstOf(prompt().questions), QStringLiteral(" Save file ? "));
        QVERIFY(fileBytes(doc(QStringLiteral("last.bge")))
                    .contains("\x03"
                              "Bye"));

        // Exit closed the window as closing it does, and stored its place.
        QVERIFY(!form().isVisible());
        QVERIFY(QFile::exists(programFile("window.ini")));

        // Don't Save ends without saving.
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        type("Edit3", QStringLiteral("!"));
        prompt().saveChoices = {varnel::SaveChoice::DontSave};
        QTimer::singleShot(0, &form(), [this] { action("Exit1")->trigger(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
        // The "!" typed before the Don't Save exit never reached the file.
        QVERIFY(!fileBytes(doc(QStringLiteral("last.bge"))).contains("Bye!"));
    }

    void closeBoxOkSaves() {
        window().saveAnswers = {doc(QStringLiteral("closed"))};
        type("Edit3", QStringLiteral("Closing"));
        prompt().answers = {true};
        // close returns true when the window let itself be closed.
        QVERIFY(form().close());
        QCOMPARE(firstOf(prompt().questions), QStringLiteral(" Save file ? "));
        QVERIFY(fileBytes(doc(QStringLiteral("closed.bge"))).contains("Closing"));

        // Wanted saved but the dialog was cancelled: the window stays.
        form().show();
        action("New1")->trigger();
        type("Edit3", QStringLiteral("!"));
        prompt().answers = {true};
        window().saveAnswers = {QString()};
        // Yes to saving followed by a cancelled dialog makes close return false.
        QVERIFY(!form().close());
        QVERIFY(form().isVisible());
    }

    void longRunSequenceFromADocumentShowsWholeAndSavesUnchanged() {
        varnel::BadgeProject project;
        project.runSequence = "9999999993";
        project.text(1) = "Run";
        // Written with saveDocFile directly, not through the window, so its bytes are the
        // library's own.
        QVERIFY(varnel::saveDocFile(doc(QStringLiteral("run.bge")).toStdString(), project).ok());
        const QByteArray original = fileBytes(doc(QStringLiteral("run.bge")));
        window().openAnswers = {doc(QStringLiteral("run.bge"))};
        action("Open1")->trigger();
        auto* run = find<QLineEdit>("EditRunSeq");
        QCOMPARE(run->text(), QStringLiteral("9999999993"));

        // Saved without touching the field: the document keeps its bytes.
        type("Edit3", QStringLiteral("!"));
        action("Save1")->trigger();
        QByteArray expected = original;
        // The only change is Edit3's text and its length byte, "\x03Run" to "\x04Run!"; the run
        // sequence bytes stay as loaded.
        expected.replace("\x03Run", "\x04Run!");
        QCOMPARE(fileBytes(doc(QStringLiteral("run.bge"))), expected);

        // Leaving the field cleans it.
        QApplication::setActiveWindow(&form());
        run->setFocus();
        QVERIFY(run->hasFocus());
        find<QLineEdit>("Edit3")->setFocus();
        // The cleaned value is shown in the field and kept in the project alike.
        QCOMPARE(run->text(), QStringLiteral("13"));
        QCOMPARE(form().project().runSequence, std::string("13"));
    }

    void parameterFile() {
        // The stored choice is shown at start: English XP and AUTO.
        QCOMPARE(find<QComboBox>("LangBox")->currentIndex(), 4);
        QCOMPARE(find<QComboBox>("ComBox")->currentIndex(), 0);

        auto* com = find<QComboBox>("ComBox");
        // setCurrentIndex does not emit activated, the signal for a user's choice, so it is
        // emitted by hand to make the window write setup.ini.
        com->setCurrentIndex(3);
        emit com->activated(3);
        // The choice is written at once, not at close.
        QCOMPARE(fileBytes(programFile("setup.ini")),
                 varnel::testing::setupFile(varnel::Language::English, 3));

        closeWindow();
        // Written while the window is closed, so the next start reads it: Russian shows as index 5
        // and port 3 as "COM 3".
        writeProgramFile("setup.ini", varnel::testing::setupFile(varnel::Language::Russian, 3));
        openWindow();
        QCOMPARE(find<QComboBox>("ComBox")->currentText(), QStringLiteral("COM 3"));
        QCOMPARE(find<QComboBox>("LangBox")->currentIndex(), 5);
    }

    // The start-up box for a bad settings file names the file and what is wrong with it.
    void badSettingsFilesAreNamedAtStart() {
        auto startAndTakeBoxes = [this] { window().start(); };
        // A setup file is 23 bytes; keeping its first 20 and adding "XND" puts 'X' (0x58) at byte
        // 20, where the end mark starts.
        writeProgramFile("setup.ini",
                         varnel::testing::setupFile(varnel::Language::English, 3).left(20) + "XND");
        startAndTakeBoxes();
        QCOMPARE(firstOf(prompt().messages),
                 QStringLiteral(" End of File not found! \n") + programFile("setup.ini") +
                     QStringLiteral(": byte 20 is 0x58, where the end mark \"END\" belongs"));
        // Port 3 from the bytes before the bad end mark is still taken.
        QCOMPARE(find<QComboBox>("ComBox")->currentIndex(), 3);

        // A list of recent files that is there but cannot be read.
        writeProgramFile("setup.ini", varnel::testing::setupFile(varnel::Language::English, 0));
        // A folder named History.ini is there but cannot be read as a file, which gives "Is a
        // directory".
        QVERIFY(QDir(window().path(QString())).mkdir(QStringLiteral("History.ini")));
        startAndTakeBoxes();
        QCOMPARE(firstOf(prompt().messages), QStringLiteral(" File Read Error! \n") +
                                                 programFile("History.ini") +
                                                 QStringLiteral(": Is a directory"));
        QVERIFY(QDir(window().path(QString())).rmdir(QStringLiteral("History.ini")));
    }

    // A save cut short while it rewrote a document in place is offered at the next start, with
    // its file, when, and what would be put back; Enter writes nothing, Put Back does.
    void interruptedSaveIsOfferedAtStart() {
        varnel::testing::CacheFolder cache;
        varnel::BadgeProject project;
        project.text(1) = "Earlier";
        const std::string path = doc(QStringLiteral("cut.bge")).toStdString();
        QVERIFY(varnel::saveDocFile(path, project).ok());
        const varnel::ByteVector earlier = varnel::documentBytes(project);
        QVERIFY(!varnel::testing::leaveRecoveryCopy(path, earlier, varnel::ByteVector(60, 'x'))
                     .empty());
        // The document is overwritten with a few bytes, as a save cut short would leave it.
        QFile cut(doc(QStringLiteral("cut.bge")));
        QVERIFY(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write("half written");
        cut.close();

        // Decided later: nothing written, offered again.
        window().start();
        // QTRY_COMPARE polls because the offer may come after start has returned.
        QTRY_COMPARE(window().keptWorkOffers.size(), std::size_t(1));
        const varnel::KeptWorkOffer offer = window().keptWorkOffers[0];
        QCOMPARE(offer.file, path);
        QVERIFY(offer.content == earlier);
        QVERIFY(offer.canTake);
        QCOMPARE(fileBytes(doc(QStringLiteral("cut.bge"))), QByteArray("half written"));

        // With Take queued, the next start writes the earlier bytes back, and no interrupted save
        // remains afterwards.
        window().keptWorkAnswers = {varnel::KeptWorkChoice::Take};
        window().keptWorkOffers.clear();
        window().start();
        QTRY_COMPARE(window().keptWorkOffers.size(), std::size_t(1));
        QCOMPARE(fileBytes(doc(QStringLiteral("cut.bge"))),
                 QByteArray(reinterpret_cast<const char*>(earlier.data()),
                            static_cast<qsizetype>(earlier.size())));
        QVERIFY(varnel::interruptedSaves().empty());
    }

    void firstStartWritesTheParameterFile() {
        closeWindow();
        QVERIFY(QFile::remove(programFile("setup.ini")));
        // The language selector comes up modally at the first start; close it as the user would.
        QTimer::singleShot(300, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        openWindow();
        const QByteArray written = fileBytes(programFile("setup.ini"));
        // The written file has the size of setupFile's output, and matches it for the language the
        // selector left chosen and port 0, AUTO.
        QCOMPARE(written.size(), 23);
        const int language = find<QComboBox>("LangBox")->currentIndex();
        QCOMPARE(written, varnel::testing::setupFile(varnel::languageOrFallback(language), 0));
    }
};

// QTEST_MAIN supplies main and runs every private slot; the moc include is needed because the
// Q_OBJECT class is in this .cpp file.
QTEST_MAIN(DocumentsTest)
#include "documents_test.moc"
