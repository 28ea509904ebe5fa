// The editor window while a transfer runs on its own thread: the window repaints and answers,
// whatever could change the project waits, and Escape, the Stop button or closing the window
// stop the transfer after the packet being written.  The badge here is an in-process one, so
// the test runs on any machine.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>

#include "link/link_packet.h"
#include "support/editor_window.h"

namespace fs = std::filesystem;

namespace {

// A badge behind COM 3 that takes every byte at once and answers the probe; every other number
// has no device.  The bytes stay here for the test to look at.
class InProcessBadge : public varnel::SerialPorts {
  public:
    // One Line is shared by the test and by every badge the factory makes. The badge writes to it
    // on the transfer's thread and the test reads it on the window thread, so its mutex guards
    // each field.
    struct Line {
        std::mutex mutex;
        std::vector<std::uint8_t> written;
        bool open = false;
        int closes = 0;
    };

    explicit InProcessBadge(std::shared_ptr<Line> line) : line_(std::move(line)) {}

    // Only port 3 opens. Every other number reports NoSuchPort, which is why typeSixMessages picks
    // port 3 before sending.
    varnel::SerialError open(int port) override {
        if (port != 3) {
            return varnel::SerialError::make(varnel::SerialErrorKind::NoSuchPort, "COM", "none");
        }
        std::lock_guard<std::mutex> lock(line_->mutex);
        line_->open = true;
        return {};
    }
    varnel::SerialError setLine(int, const varnel::LineSettings&) override { return {}; }
    varnel::SerialError setReadTimeouts(int, int, int) override { return {}; }
    // Each byte is recorded under the lock. Writing a 'T' arms a single 'T' reply for the next
    // readByte, which is how the probe gets its answer.
    varnel::SerialError writeByte(int, std::uint8_t byte) override {
        std::lock_guard<std::mutex> lock(line_->mutex);
        line_->written.push_back(byte);
        answer_ = byte == 'T';
        return {};
    }
    // The armed reply is handed out once and then cleared, so a second read after one 'T' returns
    // no byte.
    varnel::ReadResult readByte(int) override {
        const bool answer = answer_;
        answer_ = false;
        return {{}, answer ? std::optional<std::uint8_t>('T') : std::nullopt};
    }
    varnel::SerialError drain(int) override { return {}; }
    // The stop test checks that the line is not left open once the transfer has ended.
    varnel::SerialError close(int) override {
        std::lock_guard<std::mutex> lock(line_->mutex);
        line_->open = false;
        ++line_->closes;
        return {};
    }
    std::string deviceName(int) const override { return "in-process"; }

  private:
    std::shared_ptr<Line> line_;
    bool answer_ = false;
};

}  // namespace

class TransferWindowTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private:
    fs::path program_;
    std::shared_ptr<InProcessBadge::Line> line_;

    QPushButton* sendButton() { return find<QPushButton>("Send"); }
    // The file is read as a BMP whatever its extension, and converted to ARGB32 before it is
    // compared with the Send button's icon.
    QImage picture(const char* name) {
        return QImage(QString::fromStdString((program_ / name).string()), "BMP")
            .convertToFormat(QImage::Format_ARGB32);
    }

    // Six messages of plain letters: no bitmap cells, 24 header packets, about 0.8 s of pauses.
    void typeSixMessages() {
        for (int slot = 1; slot <= 6; ++slot) {
            QTest::keyClicks(window().messageField(slot), QStringLiteral("Hello"));
        }
        window().pickPort(3);
    }

    // Returns a copy taken under the lock, so the test gets a whole snapshot while the transfer
    // thread may still be appending.
    std::vector<std::uint8_t> written() {
        std::lock_guard<std::mutex> lock(line_->mutex);
        return line_->written;
    }

  private slots:
    void initTestCase() {
        freshWindow(varnel::testing::ProgramData::Linked);
        window().writeSetup(varnel::Language::English);
        program_ = window().folder();
    }

    void init() {
        // Each test gets a new Line, so byte counts and the open flag from one test never reach
        // the next. beforeShow installs the factory before start(), so every transfer builds its
        // badge over this Line.
        line_ = std::make_shared<InProcessBadge::Line>();
        window().beforeShow = [line = line_](TForm1& form) {
            form.setSerialPortsFactory([line](const varnel::Cancellation&) {
                return std::make_unique<InProcessBadge>(line);
            });
        };
        window().start();
    }

    void cleanup() { window().close(); }

    void windowAnswersWhileATransferRuns() {
        typeSixMessages();
        int ticks = 0;
        // The longest the window thread went without taking an event, while the transfer ran.
        QElapsedTimer sinceLast;
        qint64 longestMs = 0;
        QTimer probe;
        probe.setInterval(5);
        // Fires every 5 ms on the window thread. A gap is counted only while a transfer runs, but
        // the timer restarts on every tick, so the first gap measured runs from the previous tick
        // rather than from the start.
        connect(&probe, &QTimer::timeout, this, [&] {
            if (form().transferRunning()) {
                longestMs = std::max(longestMs, sinceLast.elapsed());
                ++ticks;
            }
            sinceLast.restart();
        });
        std::set<int> positions;
        auto* progress = find<QProgressBar>("ProgressBar1");
        // A set keeps only distinct values, so a bar stuck at one value counts once.
        connect(progress, &QProgressBar::valueChanged, this,
                [&positions](int value) { positions.insert(value); });

        sinceLast.start();
        probe.start();
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        // Send returns while the transfer is still running, so the sending happens off the window
        // thread.
        QVERIFY(form().transferRunning());
        // What could change the project or start another transfer waits; the rest does not.
        QVERIFY(!find<QLineEdit>("Edit3")->isEnabled());
        QVERIFY(!find<QToolButton>("SpeedButton1")->isEnabled());
        QVERIFY(!find<QCheckBox>("suiCheckBox1")->isEnabled());
        QVERIFY(!find<QComboBox>("ComBox")->isEnabled());
        QVERIFY(!find<QLineEdit>("EditRunSeq")->isEnabled());
        QVERIFY(!sendButton()->isEnabled());
        QVERIFY(!find<QToolButton>("BtnOpen")->isEnabled());
        QVERIFY(!find<QToolButton>("PicStar")->isEnabled());
        QVERIFY(find<QToolButton>("ToolButton11")->isEnabled());
        QVERIFY(find<QPushButton>("StopButton")->isVisible());
        // A hint still shows while the line is paced.
        QTest::qWait(200);
        QStatusTipEvent tip(QStringLiteral("Preview"));
        QApplication::sendEvent(find<QToolButton>("ToolButton11"), &tip);
        QCOMPARE(form().statusPanel(0), QStringLiteral("Preview"));

        // The transfer gets up to 20 s to finish.
        QTRY_VERIFY_WITH_TIMEOUT(!form().transferRunning(), 20000);
        probe.stop();
        qInfo(
            "window thread: longest without events during the transfer %lld ms; %d timer "
            "ticks; %zu progress positions shown",
            longestMs, ticks, positions.size());
        QVERIFY2(ticks >= 4, "the window's timers keep firing during a transfer");
        QVERIFY2(positions.size() >= 3, "the progress bar moves as the bytes go out");
        // Any gap of 400 ms or more between probe ticks means the window thread was held.
        QVERIFY2(longestMs < 400, "the window thread is never held for long");
        QCOMPARE(varnel::testing::iconImage(sendButton()), picture("s6g.dat"));
        // One byte, then 24 packets of 69 bytes, then 3 more: 1 + 1656 + 3 = 1660 bytes in all.
        QCOMPARE(written().size(), 1 + 24 * 69 + 3u);
        QVERIFY(find<QLineEdit>("Edit3")->isEnabled());
        QVERIFY(sendButton()->isEnabled());
        QVERIFY(!find<QPushButton>("StopButton")->isVisible());
        QVERIFY(prompt().messages.empty());
    }

    // Each row stops the transfer in one way. The row's "how" value picks the branch below.
    void stopEndsTheTransferAfterThePacketBeingWritten_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("Stop button") << QStringLiteral("button");
        QTest::newRow("closing the window") << QStringLiteral("close");
    }
    void stopEndsTheTransferAfterThePacketBeingWritten() {
        QFETCH(QString, how);
        typeSixMessages();
        // The close row may be asked whether to save; this queued answer declines.
        prompt().saveChoices = {varnel::SaveChoice::DontSave};  // close without saving
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        // After 300 ms some packets have gone out, but the transfer is not yet done.
        QTest::qWait(300);
        QVERIFY(form().transferRunning());
        QElapsedTimer stopping;
        stopping.start();
        if (how == QLatin1String("escape")) {
            QTest::keyClick(&form(), Qt::Key_Escape);
        } else if (how == QLatin1String("button")) {
            QTest::mouseClick(find<QPushButton>("StopButton"), Qt::LeftButton);
        } else {
            form().close();
            // close() is put off while a transfer runs, so the window stays visible until it ends.
            QVERIFY2(form().isVisible(), "the window waits for the transfer to end");
        }
        QTRY_VERIFY_WITH_TIMEOUT(!form().transferRunning(), 5000);
        const qint64 tookMs = stopping.elapsed();
        qInfo("%s: the transfer ended %lld ms after the stop", qPrintable(how), tookMs);
        // The stop must take effect within a second.
        QVERIFY(tookMs < 1000);

        const std::vector<std::uint8_t> bytes = written();
        QVERIFY(bytes.size() > 1);
        // Past the first byte only whole packets were written, so the stop fell between packets.
        QCOMPARE((bytes.size() - 1) % varnel::LinkPacket::kSize, 0u);
        // Fewer than all 24 packets were written, so the stop cut the transfer short.
        QVERIFY(bytes.size() < 1 + 24 * 69u);
        {
            std::lock_guard<std::mutex> lock(line_->mutex);
            QVERIFY(!line_->open);
        }
        // The close row ends here: the window goes away once the transfer has ended, and the
        // status checks below do not apply to it.
        if (how == QLatin1String("close")) {
            QTRY_VERIFY(!form().isVisible());
            return;
        }
        QCOMPARE(form().statusPanel(0), QStringLiteral("Transfer cancelled."));
        QCOMPARE(varnel::testing::iconImage(sendButton()), picture("s6r.dat"));
        // The progress bar goes back to 0 after a cancelled transfer.
        QCOMPARE(find<QProgressBar>("ProgressBar1")->value(), 0);
        QVERIFY(prompt().messages.empty());
        QVERIFY(find<QLineEdit>("Edit3")->isEnabled());
    }
};

QTEST_MAIN(TransferWindowTest)
#include "transfer_window_test.moc"
