// File > Program Several Badges at Once: the open document on two virtual badges at once; the
// station view shows each port's state and the totals while the window goes on.

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "station/station_controller.h"
#include "station/station_window.h"
#include "support/editor_window.h"
#include "support/fake_device_source.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace fs = std::filesystem;

namespace {

// The test's devices, handed to each run of the station.
class SharedDevices : public varnel::SerialDeviceSource {
  public:
    // Every SharedDevices made by the factory forwards to the one FakeDeviceSource. So each run of
    // the station sees the plugs and unplugs the test makes, and the shared_ptr keeps that source
    // alive across runs.
    explicit SharedDevices(std::shared_ptr<varnel::testing::FakeDeviceSource> devices)
        : devices_(std::move(devices)) {}
    std::vector<varnel::SerialDeviceInfo> devices() override { return devices_->devices(); }
    int monitorDescriptor() override { return devices_->monitorDescriptor(); }
    std::vector<varnel::DeviceEvent> takeEvents() override { return devices_->takeEvents(); }

  private:
    std::shared_ptr<varnel::testing::FakeDeviceSource> devices_;
};

}  // namespace

class StationWindowTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private slots:
    void twoBadgesTakeTheDocumentAtOnce() {
        // The scratch folder holds each badge's port and its memory dump.
        varnel::testing::TempFolder scratch;
        auto devices = std::make_shared<varnel::testing::FakeDeviceSource>();
        freshWindow();
        window().startIn(varnel::Language::English);
        QTest::keyClicks(window().messageField(1), QStringLiteral("HELLO"));
        // The factory is set before Start is pressed, so the station lists the test's devices and
        // not real ones.
        form().station()->setDevicesFactory(
            [devices] { return std::make_unique<SharedDevices>(devices); });

        auto* item = form().findChild<QAction*>(QStringLiteral("Station1"));
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(), QStringLiteral("Program Several &Badges at Once…"));
        item->trigger();
        StationWindow* view = form().stationWindow();
        QVERIFY(view != nullptr);
        QCOMPARE(view->startButton()->text(), QStringLiteral("&Start"));
        QTest::mouseClick(view->startButton(), Qt::LeftButton);
        QTRY_VERIFY(form().station()->running());
        QCOMPARE(view->startButton()->text(), QStringLiteral("S&top"));

        std::vector<std::unique_ptr<varnel::testing::BadgeProcess>> badges;
        // Two badge processes are started, each dumping its memory to badgeN.bin. Each is plugged
        // in with serial S1 or S2, which the port column is later checked to show.
        for (int n = 1; n <= 2; ++n) {
            const fs::path dump = scratch / ("badge" + std::to_string(n) + ".bin");
            badges.push_back(std::make_unique<varnel::testing::BadgeProcess>(
                scratch / ("badge" + std::to_string(n)),
                std::vector<std::string>{"--dump", dump.string()}));
            QVERIFY(badges.back()->started());
            varnel::SerialDeviceInfo device =
                varnel::testing::deviceAt(badges.back()->device(), "1a86", "7523");
            device.serial = "S" + std::to_string(n);
            devices->plug(device);
        }
        // A row appears once the station has seen a plugged device. Rows may take up to 10 s to
        // show.
        QTRY_COMPARE_WITH_TIMEOUT(view->table()->rowCount(), 2, 10000);
        for (int row = 0; row < 2; ++row) {
            // Column 1 holds the port's state and column 0 its name. The name carries the serial
            // as "(S…".
            QTRY_VERIFY_WITH_TIMEOUT(
                view->table()->item(row, 1) != nullptr &&
                    view->table()->item(row, 1)->text().startsWith(QStringLiteral("done — ")),
                10000);
            QVERIFY(view->table()->item(row, 0)->text().contains(QStringLiteral("(S")));
        }
        QCOMPARE(view->totals()->text(), QStringLiteral("Done: 2  Failed: 0  Sending: 0"));
        for (int n = 1; n <= 2; ++n) {
            const std::vector<std::uint8_t> memory =
                varnel::testing::fileBytes(scratch / ("badge" + std::to_string(n) + ".bin"));
            QCOMPARE(memory.size(), std::size_t{32768});
            // The range 0x0604 to 0x0609 is five bytes, the length of "HELLO".
            QCOMPARE(std::string(memory.begin() + 0x0604, memory.begin() + 0x0609),
                     std::string("HELLO"));
        }

        // A badge pulled out leaves its port waiting for the next.
        devices->unplug(badges[0]->device());
        // Either row may belong to the unplugged badge, so both are checked.
        QTRY_VERIFY_WITH_TIMEOUT(view->table()->item(0, 1)->text() == QStringLiteral("waiting") ||
                                     view->table()->item(1, 1)->text() == QStringLiteral("waiting"),
                                 5000);

        // The start button now reads "S&top", so this click stops the station.
        QTest::mouseClick(view->startButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!form().station()->running(), 5000);
        QCOMPARE(view->startButton()->text(), QStringLiteral("&Start"));
        window().close();
    }
};

QTEST_MAIN(StationWindowTest)
#include "station_window_test.moc"
