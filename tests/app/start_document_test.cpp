// "varnel FILE.bge": the document named on the command line is opened once the window is shown,
// after the language selector of a first run; a file that cannot be taken is told and leaves a
// new document.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "files/document_file.h"
#include "shell/varnel_windows.h"
#include "support/editor_window.h"
#include "support/find_control.h"
#include "support/recording_prompt.h"
#include "support/when_modal.h"

namespace fs = std::filesystem;

class StartDocumentTest : public QObject {
    Q_OBJECT

  private:
    // Each test gets a fresh temporary folder holding program and docs.
    std::unique_ptr<QTemporaryDir> folder_;
    // Made by startWith; cleanup resets it before the folder, so the windows are gone before their
    // program folder is deleted.
    std::unique_ptr<VarnelWindows> windows_;
    varnel::RecordingPrompt prompt_;

    fs::path program() const { return fs::path(folder_->path().toStdString()) / "program"; }
    fs::path docs() const { return fs::path(folder_->path().toStdString()) / "docs"; }
    TForm1& form() { return windows_->form1; }
    QLineEdit* edit(const char* name) {
        return varnel::testing::findControl<QLineEdit>(&form(), name);
    }

    // A document whose first two messages read as given.
    std::string storedDocument(const char* name, const char* first, const char* second) {
        varnel::BadgeProject project;
        project.text(1) = first;
        project.text(2) = second;
        // Speed 1 is stored as 0 and checked again after the load in
        // documentIsShownWithItsNameAndRemembered.
        project.speed(1) = 0;
        const fs::path path = docs() / name;
        if (!varnel::saveDocFile(path, project).ok()) {
            // qFatal ends the whole run, since every later check would otherwise fail for an
            // unrelated reason.
            qFatal("cannot write %s", path.c_str());
        }
        return path.string();
    }

    void startWith(const std::string& document) {
        // A new set of windows per start, with every message recorded in prompt_ instead of shown
        // in a box.
        windows_ = std::make_unique<VarnelWindows>(program(), &prompt_);
        form().showWithDocument(document);
    }

    bool captionShows(const std::string& documentName) {
        return form().windowTitle().endsWith(
            QStringLiteral("[%1]").arg(QString::fromStdString(documentName)));
    }

    QByteArray historyBytes() const {
        QFile history(QString::fromStdString((program() / "History.ini").string()));
        // An absent History.ini reads as empty, which the failure rows take as nothing remembered.
        return history.open(QIODevice::ReadOnly) ? history.readAll() : QByteArray();
    }

  private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        varnel::testing::makeProgramFolder(program(), varnel::testing::ProgramData::Linked, true);
        // An English setup.ini means no first run, so the language selector stays away unless a
        // test removes this file.
        varnel::testing::writeBytes(QString::fromStdString((program() / "setup.ini").string()),
                                    varnel::testing::setupFile(varnel::Language::English));
        fs::create_directories(docs());
        // Reset so messages from a previous test are not counted.
        prompt_ = varnel::RecordingPrompt();
    }
    void cleanup() {
        windows_.reset();
        folder_.reset();
    }

    void documentIsShownWithItsNameAndRemembered() {
        const std::string path = storedDocument("hello.bge", "Hello badge", "second line");
        startWith(path);
        // Polled because the document is opened only once the window is shown and the event loop
        // has run.
        QTRY_COMPARE(edit("Edit3")->text(), QStringLiteral("Hello badge"));
        QCOMPARE(edit("Edit4")->text(), QStringLiteral("second line"));
        QCOMPARE(form().project().speed(1), 0);
        QVERIFY2(captionShows(path), qPrintable(form().windowTitle()));
        QVERIFY(!form().document().modified());
        QTRY_VERIFY(!varnel::testing::findControl<QToolButton>(&form(), "BtnSave")->isEnabled());
        QVERIFY(prompt_.messages.empty());
        // It heads the recent documents, as one chosen in the open dialog does.
        auto* recent = varnel::testing::findControl<QAction>(&form(), "I01");
        QTRY_VERIFY(recent->isVisible());
        // The recent entry shows the file name alone, numbered from 1 with its access key, not the
        // full path.
        QCOMPARE(recent->text(), QStringLiteral("&1 hello.bge"));  // numbered, with its access key
    }

    void fileThatCannotBeTakenIsToldAndLeavesANewDocument_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // %1: the file's path
        QTest::newRow("missing") << "gone.bge"
                                 << "%1 File No Found !";
        QTest::newRow("a folder") << "folder.bge"
                                  << "%1: Is a directory";
        QTest::newRow("not a document")
            << "junk.bge"
            << " File Read Error! \n%1: no document header: its third byte is 0x74, where a "
               "document has 'a'";
    }
    void fileThatCannotBeTakenIsToldAndLeavesANewDocument() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // All three bad inputs are set up in every row; only the row's own name is opened.
        fs::create_directory(docs() / "folder.bge");
        QFile junk(QString::fromStdString((docs() / "junk.bge").string()));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a badge document");
        junk.close();
        const std::string path = (docs() / name.toStdString()).string();
        startWith(path);
        // Exactly one message: the failure is told once and nothing else is reported.
        QTRY_COMPARE(prompt_.messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(prompt_.messages.front()),
                 message.arg(QString::fromStdString(path)));
        // untitle.bge is the name a new document shows, so a failed open leaves the window as
        // after a plain start.
        QVERIFY(captionShows("untitle.bge"));
        QCOMPARE(edit("Edit3")->text(), QString());
        QVERIFY(!form().document().modified());
        // A file that failed to open is not added to the recent documents.
        QVERIFY(historyBytes().isEmpty());
    }

    void languageSelectorOfAFirstRunComesFirst() {
        // Without setup.ini the start counts as a first run and the language selector comes up.
        fs::remove(program() / "setup.ini");
        const std::string path = storedDocument("first.bge", "after the language", "");
        // Only the dialog handler overwrites this marker, so it also shows whether the selector
        // appeared at all.
        QString textWhileSelecting = QStringLiteral("(selector not shown)");
        // Registered before startWith so the handler is waiting when the modal selector opens.
        varnel::testing::whenModal(this, [&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Language Selector"));
            textWhileSelecting = edit("Edit3")->text();
            QTest::mouseClick(varnel::testing::findControl<QPushButton>(dialog, "suiButton1"),
                              Qt::LeftButton);
        });
        startWith(path);
        QTRY_COMPARE(edit("Edit3")->text(), QStringLiteral("after the language"));
        // While the selector was up the document was not yet loaded; it is opened only after the
        // language is chosen.
        QCOMPARE(textWhileSelecting, QString());
        QVERIFY(captionShows(path));
        // Closing the selector with OK writes setup.ini, so the next start is no first run.
        QVERIFY(fs::exists(program() / "setup.ini"));
    }

    // The program itself: the command line's document reaches the window (its name, made
    // absolute, heads the recent documents), and a wrong command line is refused.
    void programOpensTheDocumentOfItsCommandLine() {
        const std::string path = storedDocument("named.bge", "from the command line", "");
        // The program runs from the test's program folder, where the check below looks for
        // History.ini.
        fs::copy_file(fs::path(VARNEL_PROGRAM_DIR) / "varnel", program() / "varnel");
        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // HOME points into the temporary folder, so per-user settings land there and not in the
        // real home.
        env.insert(QStringLiteral("HOME"), folder_->path());
        editor.setProcessEnvironment(env);
        // Started in docs with a relative name, so the history check also proves the name was made
        // absolute.
        editor.setWorkingDirectory(QString::fromStdString(docs().string()));
        editor.start(QString::fromStdString((program() / "varnel").string()),
                     {QStringLiteral("named.bge")});
        QVERIFY(editor.waitForStarted());
        // History.ini starts with the path's length in one byte followed by the path, e.g. a
        // 40-character path gives byte 40 and then its 40 characters.
        const QByteArray expected = char(path.size()) + QByteArray::fromStdString(path);
        // The editor does not exit by itself, so the history file is polled for up to 30 seconds
        // and the process is then killed.
        QTRY_VERIFY_WITH_TIMEOUT(historyBytes().startsWith(expected), 30000);
        editor.kill();
        editor.waitForFinished();

        // An unknown option and two file names are both usage errors: exit code 2 and the usage
        // line on standard error.
        for (const QStringList& wrong :
             {QStringList{QStringLiteral("--no-such-option")},
              QStringList{QStringLiteral("a.bge"), QStringLiteral("b.bge")}}) {
            editor.start(QString::fromStdString((program() / "varnel").string()), wrong);
            QVERIFY(editor.waitForFinished(30000));
            QCOMPARE(editor.exitCode(), 2);
            QVERIFY(editor.readAllStandardError().contains("usage: varnel [FILE.bge]"));
        }
        // --help prints the same usage line on standard output and exits with 0.
        editor.start(QString::fromStdString((program() / "varnel").string()),
                     {QStringLiteral("--help")});
        QVERIFY(editor.waitForFinished(30000));
        QCOMPARE(editor.exitCode(), 0);
        QVERIFY(editor.readAllStandardOutput().startsWith("usage: varnel [FILE.bge]"));
    }
};

QTEST_MAIN(StartDocumentTest)
#include "start_document_test.moc"
