// Send pressed in the editor when the messages need a glyph file that cannot be read: the user
// is told once, with every file and why, and asked whether to send with blank cells; No, the
// default, sends nothing.

#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "files/document_file.h"
#include "support/editor_window.h"
#include "support/glyph_folder.h"
#include "support/recording_prompt.h"
#include "support/send_projects.h"
#include "support/temp_folder.h"
#include "support/when_modal.h"
#include "tools/virtual_badge/badge_process.h"

namespace fs = std::filesystem;
using varnel::testing::BadgeProcess;

class GlyphQuestionTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    fs::path program_;
    fs::path report_;
    fs::path dump_;
    fs::path glyphs_;
    fs::path doc_;

    // The Japanese kanji file is missing; the picture file is a FIFO.
    fs::path missing() const { return glyphs_ / "JAPANESE/ms1.bin"; }
    fs::path fifo() const { return glyphs_ / "12 PICTURE.bin"; }

    std::unique_ptr<BadgeProcess> startBadge() {
        fs::remove(program_ / "ports/COM3");
        fs::remove(report_);
        return std::make_unique<BadgeProcess>(
            program_ / "ports/COM3",
            std::vector<std::string>{"--report", report_.string(), "--dump", dump_.string()});
    }

    // The window with the document open, its Japanese texts shown (the document records its
    // edition), COM 3 chosen.
    TForm1& openWindow(varnel::UserPrompt* prompt) {
        window().start(prompt);
        window().pickPort(3);
        form().MyOpenDocFile(doc_.string());
        return form();
    }

    void pressSend(TForm1& form) {
        QTest::mouseClick(varnel::testing::findControl<QPushButton>(&form, "Send"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!form.transferRunning(), 30000);
    }

    QJsonArray sessions() {
        return varnel::testing::readReport(report_).value("sessions").toArray();
    }

    const std::string question() const {
        return "Error: Font file not found!\n" + fifo().string() +
               ": it is a FIFO (named pipe), not a file\n" + missing().string() +
               ": No such file or directory\n\nThe characters drawn from these files would "
               "reach the badge as blank cells. Send all the same?";
    }

  private slots:
    void initTestCase() {
        freshWindow(varnel::testing::ProgramData::Linked, true);
        window().writeSetup(varnel::Language::English);
        program_ = window().folder();
        report_ = program_ / "report.json";
        dump_ = program_ / "memory.bin";
        doc_ = program_ / "doc.bge";
        // The program folder's glyph files linked one by one, so that two can be spoilt.
        fs::remove(program_ / "system16");
        const fs::path shipped = fs::path(VARNEL_PROGRAM_DIR) / "system16";
        fs::create_directories(program_ / "system16");
        fs::create_directory_symlink(shipped / "_config", program_ / "system16/_config");
        glyphs_ = program_ / "system16/_system";
        varnel::testing::linkEachGlyphFile(program_);
        fs::remove(missing());
        fs::remove(fifo());
        QCOMPARE(mkfifo(fifo().c_str(), 0644), 0);

        varnel::BadgeProject project;
        // A half-width katakana (drawn), a picture and two kanji (from the spoilt files).
        project.text(1) = "A\xB1~H" + varnel::testing::kanji(2);
        project.text(2) = "ok";
        project.edition = varnel::Language::Japanese;
        QVERIFY(varnel::saveDocFile(doc_, project).ok());
    }

    // No: nothing reaches the badge, and the question was the only box.
    void noSendsNothing() {
        auto badge = startBadge();
        QVERIFY(badge->started());
        varnel::RecordingPrompt prompt;
        prompt.riskAnswers = {false};
        pressSend(openWindow(&prompt));
        QCOMPARE(prompt.riskQuestions, std::vector<std::string>{question()});
        QVERIFY(prompt.questions.empty());
        QVERIFY(prompt.messages.empty());
        badge->stop();
        QVERIFY(sessions().isEmpty());
    }

    // Yes: the document goes out with the missing files' cells blank and everything else as
    // the encoder draws it, without a box for each glyph.
    void yesSendsBlankCells() {
        auto badge = startBadge();
        QVERIFY(badge->started());
        varnel::RecordingPrompt prompt;
        prompt.riskAnswers = {true};
        pressSend(openWindow(&prompt));
        QCOMPARE(prompt.riskQuestions, std::vector<std::string>{question()});
        QVERIFY(prompt.questions.empty());
        QVERIFY(prompt.messages.empty());
        const QJsonObject session = varnel::testing::waitForSessions(report_, 1)
                                        .value("sessions")
                                        .toArray()
                                        .at(0)
                                        .toObject();
        QVERIFY(session.value("ok").toBool());
        QCOMPARE(session.value("packets").toArray().size(), 8 + 3);
        const std::vector<std::uint8_t> memory = varnel::testing::fileBytes(dump_);
        QCOMPARE(memory.size(), std::size_t{0x8000});
        // Message 1: 'A', the katakana in cell 0, the picture in cells 1 and 2, the kanji in
        // cells 3 and 4.  The blank cells are blank, not a copy of the glyph read before them.
        const std::vector<std::uint8_t> header(memory.begin() + 0x0604, memory.begin() + 0x060D);
        QCOMPARE(header,
                 (std::vector<std::uint8_t>{'A', 0xE0, 0x00, 0xC0, 0x01, 0x80, 0x03, 0x80, 0x04}));
        QVERIFY(std::any_of(memory.begin() + 0x0E00, memory.begin() + 0x0E20,
                            [](std::uint8_t b) { return b != 0; }));
        QVERIFY(std::all_of(memory.begin() + 0x0E20, memory.begin() + 0x0EA0,
                            [](std::uint8_t b) { return b == 0; }));
    }

    // The box itself: Enter takes the default, No.
    void enterAnswersNo() {
        auto badge = startBadge();
        QVERIFY(badge->started());
        TForm1& shown = openWindow(nullptr);
        QString text;
        varnel::testing::whenModal(this, [&text](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                text = box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        pressSend(shown);
        QCOMPARE(text.toStdString(), question());
        badge->stop();
        QVERIFY(sessions().isEmpty());
    }
};

QTEST_MAIN(GlyphQuestionTest)
#include "glyph_question_test.moc"
