// The port box follows the serial devices: a badge plugged in while the window is open shows in
// its list and hints at once, and goes when it is pulled out.

#include <QComboBox>
#include <QTest>

#include "support/editor_window.h"
#include "support/fake_device_source.h"

class PortBoxDevicesTest : public varnel::testing::EditorWindowTest {
    Q_OBJECT

  private slots:
    void followsPlugAndUnplug() {
        freshWindow();
        auto devices = std::make_shared<varnel::testing::FakeDeviceSource>();
        window().beforeShow = [devices](TForm1& form) { form.setDeviceSource(devices); };
        window().startIn(varnel::Language::English);
        auto* box = find<QComboBox>("ComBox");
        QVERIFY(box != nullptr);
        QTRY_VERIFY(box->itemText(1).contains(QStringLiteral("no device")));

        devices->plug(varnel::testing::deviceAt("/dev/ttyUSB4", "1a86", "7523"));
        QTRY_COMPARE(box->itemText(1), QStringLiteral("COM 1 — /dev/ttyUSB4"));
        QVERIFY(box->itemData(0, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("COM 1: /dev/ttyUSB4")));

        devices->plug(varnel::testing::deviceAt("/dev/ttyACM0"));
        QTRY_COMPARE(box->itemText(2), QStringLiteral("COM 2 — /dev/ttyACM0"));

        devices->unplug("/dev/ttyUSB4");
        QTRY_COMPARE(box->itemText(1), QStringLiteral("COM 1 — /dev/ttyACM0"));
        QVERIFY(box->itemText(2).contains(QStringLiteral("no device")));
        window().close();
    }
};

QTEST_MAIN(PortBoxDevicesTest)
#include "port_box_devices_test.moc"
