// Send and "Initial Screen" pressed in the editor window, with the virtual badge pinned as COM 3
// of the window's program folder.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <fstream>
#include <memory>

#include "encoder/badge_encoder.h"
#include "link/badge_send.h"
#include "support/editor_window.h"
#include "support/probe_retry.h"
#include "support/temp_folder.h"
#include "support/when_modal.h"
#include "tools/virtual_badge/badge_process.h"

namespace fs = std::filesystem;
using varnel::testing::BadgeProcess;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    // Counts each paint event and then hands the event to QObject::eventFilter, whose default
    // returns false, so the watched widget still receives and paints it; only the count is added.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace

// Each test gets a freshly started window from init() and loses it in cleanup(), while the program
// folder, report and dump paths are set once in initTestCase() and shared by every test.
class SendWindowTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    fs::path program_;
    // The virtual badge writes one entry per transfer into this JSON file under "sessions";
    // startBadge() deletes it so a test sees only its own sessions.
    fs::path report_;
    // The badge's whole memory as written out by the virtual badge, compared against the encoder's
    // image or a font file.
    fs::path dump_;

    QLineEdit* messageEdit(int slot) { return window().messageField(slot); }
    QComboBox* comBox() { return find<QComboBox>("ComBox"); }
    QProgressBar* progressBar() { return find<QProgressBar>("ProgressBar1"); }
    QPushButton* sendButton() { return find<QPushButton>("Send"); }

    // The old COM3 pin and report are removed before the badge starts so a stale link or an
    // earlier test's sessions can't be mistaken for this one's; the caller's flags come first, so
    // {"--once"} becomes {"--once", "--report", report, "--dump", dump}.
    std::unique_ptr<BadgeProcess> startBadge(std::vector<std::string> extra = {}) {
        fs::remove(program_ / "ports/COM3");
        fs::remove(report_);
        extra.insert(extra.end(), {"--report", report_.string(), "--dump", dump_.string()});
        auto badge = std::make_unique<BadgeProcess>(program_ / "ports/COM3", extra);
        return badge;
    }

    QImage picture(const char* name) {
        // The format is named because the files end in .dat, so Qt can't pick the BMP reader from
        // the suffix; the conversion puts both sides of an icon comparison in one pixel format.
        QImage image(QString::fromStdString((program_ / name).string()), "BMP");
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    std::vector<std::uint8_t> expectedImage() {
        // A prompt of its own keeps anything the encoder says out of the window's prompt(), which
        // the tests expect to stay empty.
        varnel::RecordingPrompt quiet;
        varnel::BadgeEncoder encoder(program_, quiet);
        encoder.encode(form().project(), form().document().edition());
        // Copies exactly badge_memory::kSize bytes, the size the dump is checked to have, so the
        // two can be compared at the same offsets.
        return {encoder.image().data(), encoder.image().data() + varnel::badge_memory::kSize};
    }

    // A transfer runs on a thread of its own; the window goes on meanwhile.
    void waitForTheTransfer(int timeoutMs = 30000) {
        QTRY_VERIFY_WITH_TIMEOUT(!form().transferRunning(), timeoutMs);
    }

    // Where the pin of COM 3 leads: the virtual badge's terminal.
    QString com3Device() {
        // The target of the COM 3 pin, that is the terminal the virtual badge opened; the status
        // line and port hints are expected to name it.
        return QString::fromStdString(fs::read_symlink(program_ / "ports/COM3").string());
    }

    QJsonObject onlySession() {
        QJsonArray sessions = varnel::testing::readReport(report_).value("sessions").toArray();
        // Anything but exactly one session gives an empty object, so "ok" reads false and counts
        // read 0 and the check fails instead of reading another session.
        return sessions.size() == 1 ? sessions.at(0).toObject() : QJsonObject();
    }

  private slots:
    void initTestCase() {
        freshWindow(varnel::testing::ProgramData::Linked, true);
        window().writeSetup(varnel::Language::English);
        program_ = window().folder();
        report_ = program_ / "report.json";
        dump_ = program_ / "memory.bin";
    }

    void init() {
        // Any message shown while starting fails the test at once, naming the first message.
        window().start();
        QVERIFY2(prompt().messages.empty(),
                 prompt().messages.empty() ? "" : prompt().messages[0].c_str());
    }

    void cleanup() { window().close(); }

    void sendWritesTheImageOnTheChosenPort() {
        // With "--once" the badge exits after one transfer, so waitForExit returning 0 confirms
        // the transfer reached it.
        auto badge = startBadge({"--once"});
        QVERIFY(badge->started());
        const QString device = com3Device();
        QTest::keyClicks(messageEdit(1), QStringLiteral("Hi ~H~S"));
        QTest::keyClicks(messageEdit(4), QStringLiteral("~O"));
        QCOMPARE(form().project().text(1), std::string("Hi ~H~S"));
        varnel::testing::pickItem(comBox(), 3);
        PaintCounter counter;
        // The filter is installed before Send and removed after the wait, so only paints during
        // the transfer are counted.
        progressBar()->installEventFilter(&counter);

        QTest::mouseClick(sendButton(), Qt::LeftButton);
        waitForTheTransfer();

        progressBar()->removeEventFilter(&counter);
        QCOMPARE(badge->waitForExit(5000), 0);
        QVERIFY(prompt().messages.empty());
        // It ends saying what went where.
        QCOMPARE(form().statusPanel(0), QStringLiteral("2 messages sent to COM 3, ") + device);
        // The bar counts 69 steps per packet: 8 + 3 = 11 packets, matching the session's packet
        // count, give a maximum of 759, and the value is back to 0 once it ends.
        QCOMPARE(progressBar()->maximum(), 69 * (8 + 3));
        QCOMPARE(progressBar()->value(), 0);
        QCOMPARE(varnel::testing::iconImage(sendButton()), picture("s6g.dat"));
        QVERIFY2(counter.paints >= 3, "the progress bar is painted while the transfer runs");

        const QJsonObject session = onlySession();
        QVERIFY(session.value("ok").toBool());
        QCOMPARE(session.value("probes").toInt(), 0);
        QCOMPARE(session.value("packets").toArray().size(), 8 + 3);
        QCOMPARE(session.value("end").toObject().value("mask").toInt(), 0x03);
        const std::vector<std::uint8_t> expected = expectedImage();
        const std::vector<unsigned char> memory = varnel::testing::fileBytes(dump_);
        QCOMPARE(memory.size(), varnel::badge_memory::kSize);
        // Only the ranges 0x0600–0x0800 and 0x0E00–0x0EC0 are compared with the encoder's image;
        // the rest of the dump is left unchecked.
        QVERIFY(std::equal(memory.begin() + 0x0600, memory.begin() + 0x0800,
                           expected.begin() + 0x0600));
        QVERIFY(std::equal(memory.begin() + 0x0E00, memory.begin() + 0x0EC0,
                           expected.begin() + 0x0E00));

        // A new Send does not leave the last one's line standing, whatever it ends with.
        varnel::testing::pickItem(comBox(), 4);
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        waitForTheTransfer();
        QVERIFY(!form().statusPanel(0).contains(QStringLiteral("sent")));
    }

    void autoFindsTheBadgeAndShowsItsPort() {
        QTest::keyClicks(messageEdit(2), QStringLiteral("AUTO"));
        varnel::testing::pickItem(comBox(), 0);
        // A probe that went unanswered on a busy machine (probe_retry.h) shows the "Warning !"
        // dialog; the Send is then tried again with a fresh badge.
        std::unique_ptr<BadgeProcess> badge;
        QString device;
        // A probe lost on a busy machine shows the "Warning !" box; each attempt starts a new
        // badge and tries Send again, and a Send without the box ends the loop, leaving badge as
        // the one that answered.
        for (int attempt = 1; attempt <= varnel::testing::kProbeAttempts; ++attempt) {
            badge = startBadge({"--once"});
            QVERIFY(badge->started());
            device = com3Device();
            // A new context object per attempt, so each attempt's whenModal handler sets that
            // attempt's own flag.
            QObject thisAttempt;
            bool warned = false;
            varnel::testing::whenModal(&thisAttempt, [&warned](QWidget* modal) {
                warned = true;
                modal->close();
            });
            QTest::mouseClick(sendButton(), Qt::LeftButton);
            waitForTheTransfer();
            if (!warned) {
                break;
            }
        }
        QCOMPARE(badge->waitForExit(5000), 0);
        QCOMPARE(form().statusPanel(0), QStringLiteral("1 message sent to COM 3, ") + device);
        // AUTO reports the port it found in panel 1, and panel 2, which lists available ports
        // after a failed scan, stays empty.
        QCOMPARE(form().statusPanel(1), QStringLiteral("COM:3"));
        QCOMPARE(form().statusPanel(2), QString());
        QCOMPARE(onlySession().value("letters").toString(), QStringLiteral("ABCDE"));
    }

    void failedScanShowsTheWarningDialog() {
        // With "--silent" the badge never answers a probe, so the AUTO scan fails and shows the
        // warning.
        auto badge = startBadge({"--silent"});
        QVERIFY(badge->started());
        QTest::keyClicks(messageEdit(1), QStringLiteral("x"));
        varnel::testing::pickItem(comBox(), 0);
        QString shown;
        // However late the dialog comes (a busy machine), it is answered.
        varnel::testing::whenModal(this, [&shown](QWidget* modal) {
            shown = modal->windowTitle();
            modal->close();
        });
        const QImage before = varnel::testing::iconImage(sendButton());
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        waitForTheTransfer();
        QCOMPARE(shown, QStringLiteral("Warning !"));
        // The failed scan still lists the port it found open, and the Send icon keeps its look
        // because nothing was sent.
        QCOMPARE(form().statusPanel(2), QStringLiteral("Available COM:3,"));
        QCOMPARE(varnel::testing::iconImage(sendButton()), before);
        QVERIFY(prompt().messages.empty());
    }

    void chosenPortThatDoesNotOpenTurnsSendRed() {
        QTest::keyClicks(messageEdit(1), QStringLiteral("x"));
        varnel::testing::pickItem(comBox(), 4);
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        waitForTheTransfer();
        const std::string why =
            "\nCOM 4 is switched off: its pin " + (program_ / "ports/COM4").string() + " is empty.";
        QCOMPARE(prompt().messages, std::vector<std::string>{"Can't Open the serial port!" + why});
        QCOMPARE(varnel::testing::iconImage(sendButton()), picture("s6r.dat"));

        // The Initial Screen button fails on the same port with its own wording but the same
        // reason line.
        form().findChild<QPushButton*>(QStringLiteral("suiButton5"))->click();
        waitForTheTransfer();
        QCOMPARE(prompt().messages.back(), "Serial port can't open!" + why);

        // A Russian window says it all in Russian: the transfer's own line and why.
        form().setWindowLanguage(varnel::Language::Russian);
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        waitForTheTransfer();
        QCOMPARE(prompt().messages.back(),
                 "Не удаётся открыть последовательный порт!\nCOM 4 отключён: его "
                 "привязка " +
                     (program_ / "ports/COM4").string() + " пуста.");
        // The window is put back into English before the test ends.
        form().setWindowLanguage(varnel::Language::English);
    }

    void cancelAtTheSizeQuestionSendsOnlyTheLeadIn() {
        auto badge = startBadge();
        QVERIFY(badge->started());
        std::string pictures;
        // A hundred "~H" give 200 cells per message in messages 1 and 2, enough to raise the size
        // question.
        for (int i = 0; i < 100; ++i) {
            pictures += "~H";  // two cells each
        }
        QTest::keyClicks(messageEdit(1), QString::fromStdString(pictures));
        QTest::keyClicks(messageEdit(2), QString::fromStdString(pictures));
        QCOMPARE(form().project().text(2), pictures);
        varnel::testing::pickItem(comBox(), 3);
        // The recorded prompt answers its questions in order from this list; false is No to the
        // size question.
        prompt().answers = {false};
        const QImage before = varnel::testing::iconImage(sendButton());
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        waitForTheTransfer();
        QCOMPARE(prompt().questions,
                 std::vector<std::string>{" Warning: Maybe too many words in message!\n"
                                          " Are you sure to send the message ? "});
        QCOMPARE(varnel::testing::iconImage(sendButton()), before);
        badge->stop();
        const QJsonObject session = onlySession();
        // One lead-in and no packets: the lead-in reaches the badge before the question is asked,
        // and No stops everything after it.
        QCOMPARE(session.value("leadIns").toInt(), 1);
        QVERIFY(session.value("packets").toArray().isEmpty());
    }

    void initialScreenUploadsTheResidentFont() {
        auto badge = startBadge({"--once"});
        QVERIFY(badge->started());
        varnel::testing::pickItem(comBox(), 0);
        // It asks first; No writes nothing.
        prompt().answers = {false};
        form().findChild<QPushButton*>(QStringLiteral("suiButton5"))->click();
        QVERIFY(!form().transferRunning());
        QCOMPARE(prompt().questions,
                 std::vector<std::string>{"Write the initial screen to the badge now?"});
        form().findChild<QPushButton*>(QStringLiteral("suiButton5"))->click();
        waitForTheTransfer();
        QCOMPARE(prompt().questions.size(), 2u);
        QCOMPARE(badge->waitForExit(5000), 0);
        QVERIFY(prompt().messages.empty());
        QCOMPARE(varnel::testing::iconImage(sendButton()), picture("s6g.dat"));
        // 48 packets of 69 steps each give a maximum of 3312.
        QCOMPARE(progressBar()->maximum(), 69 * 48);
        const std::vector<unsigned char> font =
            varnel::testing::fileBytes(program_ / "system16/_system/efont12_thin.bin");
        const std::vector<unsigned char> memory = varnel::testing::fileBytes(dump_);
        QCOMPARE(memory.size(), varnel::badge_memory::kSize);
        QVERIFY(font.size() >= 3072);
        // The first 3072 bytes of the resident font file must sit at the start of the badge's
        // memory, from address 0.
        QVERIFY(std::equal(font.begin(), font.begin() + 3072, memory.begin()));
    }

    void portToolTipsNameTheDevices() {
        auto badge = startBadge();
        QVERIFY(badge->started());
        // The hints are brought up to date when the user is about to look at them.
        QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), comBox()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(comBox(), &tip);
        QToolTip::hideText();
        const QString target =
            QString::fromStdString(fs::read_symlink(program_ / "ports/COM3").string());
        QCOMPARE(comBox()->itemData(3, Qt::ToolTipRole).toString(),
                 QStringLiteral("COM 3: %1 (ports/COM3)").arg(target));
        QCOMPARE(comBox()->itemData(4, Qt::ToolTipRole).toString(),
                 QStringLiteral("COM 4: switched off by ports/COM4"));
        QCOMPARE(comBox()->itemData(0, Qt::ToolTipRole).toString(),
                 QStringLiteral("AUTO: looks for the badge on\nCOM 3: %1").arg(target));
        // Each number shows its device; one without any says so, and "AUTO" keeps its place.
        QCOMPARE(comBox()->count(), 11);
        QCOMPARE(comBox()->itemText(0), QStringLiteral("AUTO"));
        QCOMPARE(comBox()->itemText(3), QStringLiteral("COM 3 — %1").arg(target));
        QCOMPARE(comBox()->itemText(4), QStringLiteral("COM 4 — no device"));
        // A port with a device keeps the default colour, while one without a device gets a
        // foreground colour of its own.
        QVERIFY(!comBox()->itemData(3, Qt::ForegroundRole).isValid());
        QVERIFY(comBox()->itemData(4, Qt::ForegroundRole).isValid());

        // The hints follow the pins and devices as they are when the user opens the list.
        badge->stop();
        // The pin is relinked to a device that does not exist; opening the list and escaping it
        // must refresh the hint to the new target.
        fs::create_symlink("/dev/ttyUSB-unplugged", program_ / "ports/COM3");
        QTest::mousePress(comBox(), Qt::LeftButton);
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                          : static_cast<QWidget*>(comBox()),
                        Qt::Key_Escape);
        QCOMPARE(comBox()->itemData(3, Qt::ToolTipRole).toString(),
                 QStringLiteral("COM 3: /dev/ttyUSB-unplugged (ports/COM3)"));
        // The pin is removed so that COM 3 does not point at the absent device once the test ends.
        fs::remove(program_ / "ports/COM3");
    }
};

QTEST_MAIN(SendWindowTest)
#include "send_window_test.moc"
