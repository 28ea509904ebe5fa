/*
 * Checks how PortMap gives each COM number a device path and how serial devices are found,
 * filtered and ordered. A number's device comes from a pin set in memory, from a pin in a ports
 * folder (a symbolic link or a file naming the device), or else from the DeviceLister, whose
 * devices fill the unpinned numbers from 1 up in list order. The plug test shows the map asks its
 * lister again on later lookups, so numbers follow devices coming and going. The last tests drive
 * FakeDeviceSource, UsbAdapterSource and the system source through their descriptor, events and
 * device lists.
 */
#include "link/port_map.h"

#include <poll.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <fstream>

#include "link/serial_devices.h"
#include "link/usb_adapter_source.h"
#include "support/fake_device_source.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

using testing::FakeDeviceSource;
using testing::TempFolder;
using testing::writeFile;

// Builds a DeviceLister that answers a fixed list. The lambda captures the list by value, so the
// lister outlives the argument and gives the same list on every call.
DeviceLister devices(std::vector<fs::path> list) {
    return [list] { return list; };
}

// The program folder is empty, so nothing is pinned and numbers take devices in the lister's
// order, not by name: 1 is ttyUSB0, 2 ttyACM0, 3 ttyS4. Number 4 is past the end of the list, and
// 0 and 21 lie outside the numbers the map gives; each of them yields nullopt rather than an
// error.
TEST(PortMap, UnpinnedNumbersTakeTheSystemDevicesFromOneUp) {
    TempFolder program;
    PortMap map(program.path(), devices({"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyS4"}));
    EXPECT_EQ(map.device(1), fs::path("/dev/ttyUSB0"));
    EXPECT_EQ(map.device(2), fs::path("/dev/ttyACM0"));
    EXPECT_EQ(map.device(3), fs::path("/dev/ttyS4"));
    EXPECT_EQ(map.device(4), std::nullopt);
    EXPECT_EQ(map.device(0), std::nullopt);
    EXPECT_EQ(map.device(21), std::nullopt);
    EXPECT_FALSE(map.target(1).pinned());
}

// COM1 is a link to ttyACM0 and COM3 names a path with spaces around it. COM4 is empty, which pins
// the number to no device. COM5 names a relative path and COM6 is a relative link. COM2 and COM7
// are unpinned, so they take the listed devices in order, skipping ttyACM0 because a pin already
// holds it.
TEST(PortMap, PinsInTheFolderFixTheirNumbers) {
    TempFolder program;
    fs::create_directories(program / "ports");
    fs::create_symlink("/dev/ttyACM0", program / "ports/COM1");
    writeFile(program / "ports/COM3", "  /dev/serial/by-id/usb-badge  \nignored\n");
    writeFile(program / "ports/COM4", "");  // switched off
    writeFile(program / "ports/COM5", "relative-device");
    fs::create_symlink("../elsewhere", program / "ports/COM6");
    PortMap map(program.path(), devices({"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyUSB1"}));

    // all() is indexed from zero: all[k] describes COM k+1, so all[7] is COM 8, the first number
    // with neither a pin nor a device left.
    auto all = map.all();
    EXPECT_EQ(all[0].device, fs::path("/dev/ttyACM0"));
    EXPECT_EQ(all[0].source, PortSource::Folder);
    EXPECT_EQ(all[1].device, fs::path("/dev/ttyUSB0")) << "first unpinned number";
    // Only the first line of a pin file counts, with the spaces around it trimmed.
    EXPECT_EQ(all[2].device, fs::path("/dev/serial/by-id/usb-badge"));
    EXPECT_EQ(all[3].device, std::nullopt);
    // An empty pin still counts as pinned: the number is switched off, and it does not fall back
    // to a listed device.
    EXPECT_TRUE(all[3].pinned());
    // A relative name in a pin file is resolved against the ports folder that holds the pin.
    EXPECT_EQ(all[4].device, program / "ports/relative-device");
    // A relative link target is joined to the ports folder as written, without collapsing "..".
    EXPECT_EQ(all[5].device, program / "ports/../elsewhere");
    EXPECT_EQ(all[6].device, fs::path("/dev/ttyUSB1"))
        << "ttyACM0 is pinned at 1 and not given a second number";
    EXPECT_EQ(all[7].device, std::nullopt);
}

TEST(PortMap, InstalledProgramReadsTheUsersPinsFirst) {
    // A program folder the user cannot write to: the user's own pins come first, the program
    // folder's pins stand for the numbers the user has not pinned.
    TempFolder root;
    testing::openToEveryone(root.path());
    const fs::path program = root / "program";
    const fs::path config = root / "config";
    writeFile(program / "ports/COM1", "/dev/ttyS0");
    writeFile(program / "ports/COM2", "/dev/ttyS1");
    fs::create_directories(config / "varnel/ports");
    fs::create_symlink("/dev/pts/7", config / "varnel/ports/COM2");
    writeFile(config / "varnel/ports/COM3", "relative");
    testing::ReadOnlyFolder readOnly(program);
    // PortMap is built inside the unprivileged run, after XDG_CONFIG_HOME is set there, so it
    // reads the user's pins from config/varnel/ports. The outer EXPECT_TRUE checks that the run
    // itself succeeded. The lister is empty, so COM 4 has no device.
    EXPECT_TRUE(testing::runUnprivileged([&] {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        PortMap map(program, devices({}));
        EXPECT_EQ(map.device(1), fs::path("/dev/ttyS0"));
        EXPECT_EQ(map.device(2), fs::path("/dev/pts/7"));
        // A relative pin in the user's folder resolves against that folder, not against the
        // program folder.
        EXPECT_EQ(map.device(3), config / "varnel/ports/relative");
        EXPECT_EQ(map.device(4), std::nullopt);
    }));
}

// The folder pins COM2 to ttyUSB7, but pin() in memory wins for that number and reports
// PortSource::Memory. pin(1, nullopt) switches COM 1 off. COM 2 is pinned as well, so the only
// listed device, ttyUSB0, lands on COM 3, the first number with no pin of any kind.
TEST(PortMap, MemoryPinTakesPrecedence) {
    TempFolder program;
    writeFile(program / "ports/COM2", "/dev/ttyUSB7");
    PortMap map(program.path(), devices({"/dev/ttyUSB0"}));
    map.pin(2, fs::path("/tmp/some-pty"));
    map.pin(1, std::nullopt);
    EXPECT_EQ(map.device(2), fs::path("/tmp/some-pty"));
    EXPECT_EQ(map.target(2).source, PortSource::Memory);
    EXPECT_EQ(map.device(1), std::nullopt);
    EXPECT_EQ(map.device(3), fs::path("/dev/ttyUSB0"));
}

// Four shapes of tool tip. An unpinned number shows its device. An empty pin shows "switched off
// by" and the pin's path relative to the program folder. A pinned device shows the device, then
// its pin in parentheses. A number with nothing gives "no serial device".
TEST(PortMap, DescribesEachNumberForItsToolTip) {
    TempFolder program;
    writeFile(program / "ports/COM2", "");
    writeFile(program / "ports/COM3", "/dev/pts/9");
    PortMap map(program.path(), devices({"/dev/ttyUSB0"}));
    EXPECT_EQ(describePort(map, 1), "COM 1: /dev/ttyUSB0");
    EXPECT_EQ(describePort(map, 2), "COM 2: switched off by ports/COM2");
    EXPECT_EQ(describePort(map, 3), "COM 3: /dev/pts/9 (ports/COM3)");
    EXPECT_EQ(describePort(map, 4), "COM 4: no serial device");
}

// The terminals a PC has, as the device manager lists them: which are kept, and their order.
TEST(SerialDevices, UsbAdaptersFirstThenRealUartsInNumberOrder) {
    // Each case gives what isBadgeCandidate is asked about and whether it keeps the device. It
    // drops the console, a serial entry whose UART type is "0", and anything that is not hardware.
    struct Case {
        const char* name;
        bool hardware;
        bool console;
        const char* uartType;
        bool kept;
    };
    const Case cases[] = {
        {"ttyUSB10", true, false, "", true}, {"ttyUSB2", true, false, "", true},
        {"ttyACM0", true, false, "", true},  {"ttyS0", true, true, "4", false},  // the console
        {"ttyS1", true, false, "0", false},  // legacy entry without a UART
        {"ttyS12", true, false, "4", true},  {"ttyS2", true, false, "4", true},
        {"ttyAMA0", true, false, "", true},  {"tty1", false, false, "", false},  // virtual console
        {"ptmx", false, false, "", false},
    };
    // Only the kept devices are plugged into the fake source, so the list checked below tests the
    // sorting alone.
    std::vector<SerialDeviceInfo> kept;
    for (const Case& c : cases) {
        EXPECT_EQ(isBadgeCandidate(c.name, c.hardware, c.console, c.uartType), c.kept) << c.name;
        if (c.kept) {
            kept.push_back(testing::deviceAt(fs::path("/dev") / c.name));
        }
    }
    FakeDeviceSource source;
    for (const SerialDeviceInfo& device : kept) {
        source.plug(device);
    }
    // The devices go in table order but come out grouped as ttyUSB, ttyACM, ttyAMA, then ttyS,
    // each group by number and not by text. So ttyUSB2 comes before ttyUSB10 and ttyS2 before
    // ttyS12.
    EXPECT_EQ(listSerialDevices(&source),
              (std::vector<fs::path>{"/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0",
                                     "/dev/ttyAMA0", "/dev/ttyS2", "/dev/ttyS12"}));
}

// Devices plugged in and pulled out come as events on a descriptor a notifier can watch, and the
// port numbers follow them.
TEST(SerialDevices, PlugAndUnplugReachTheMonitorAndThePortMap) {
    // The lister asks the fake source on each call, so the map sees plugs and unplugs without
    // being rebuilt. readable() polls with a zero time-out, checking for a pending event without
    // waiting.
    TempFolder program;
    FakeDeviceSource source;
    PortMap map(program.path(), [&source] { return listSerialDevices(&source); });
    const int fd = source.monitorDescriptor();
    ASSERT_GE(fd, 0);
    auto readable = [fd] {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    };
    EXPECT_FALSE(readable());
    EXPECT_FALSE(map.device(1));

    source.plug(testing::deviceAt("/dev/ttyUSB1", "1a86", "7523"));
    source.plug(testing::deviceAt("/dev/ttyUSB0", "10c4", "ea60"));
    EXPECT_TRUE(readable());
    // takeEvents returns the pending events in plug order, ttyUSB1 first, and empties the queue.
    // That is why the descriptor is no longer readable afterwards.
    std::vector<DeviceEvent> events = source.takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, DeviceEvent::Kind::Added);
    EXPECT_EQ(events[0].device.usbIds(), "1a86:7523");
    EXPECT_FALSE(readable());
    // The map's numbers follow the sorted device list, not the plug order: ttyUSB0 is COM 1
    // although it was plugged second.
    EXPECT_EQ(map.device(1), fs::path("/dev/ttyUSB0"));
    EXPECT_EQ(map.device(2), fs::path("/dev/ttyUSB1"));

    source.unplug("/dev/ttyUSB0");
    events = source.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, DeviceEvent::Kind::Removed);
    EXPECT_EQ(events[0].device.node, fs::path("/dev/ttyUSB0"));
    // Numbers are not kept for a device: once ttyUSB0 is gone, ttyUSB1 moves up from COM 2 to COM
    // 1.
    EXPECT_EQ(map.device(1), fs::path("/dev/ttyUSB1"));
    EXPECT_FALSE(map.device(2));
}

// A station looks at the USB adapters only; a removal is passed on whatever it was.
TEST(SerialDevices, UsbAdaptersOnly) {
    // UsbAdapterSource takes ownership of the fake, and the reference taken just before lets the
    // test keep plugging into it. The wrapper reports the fake's own descriptor. Its events and
    // device list hold only the USB adapter, so the added ttyS0 is filtered out.
    auto all = std::make_unique<FakeDeviceSource>();
    FakeDeviceSource& fake = *all;
    UsbAdapterSource usb(std::move(all));
    fake.plug(testing::deviceAt("/dev/ttyS0"));
    fake.plug(testing::deviceAt("/dev/ttyUSB0", "1a86", "7523"));
    EXPECT_EQ(usb.monitorDescriptor(), fake.monitorDescriptor());
    std::vector<DeviceEvent> events = usb.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].device.node, fs::path("/dev/ttyUSB0"));
    ASSERT_EQ(usb.devices().size(), 1u);
    EXPECT_EQ(usb.devices()[0].node, fs::path("/dev/ttyUSB0"));
    // ttyS0's addition was never passed on, yet its removal is. Anything reading these events must
    // accept removals of devices it never saw added.
    fake.unplug("/dev/ttyS0");
    events = usb.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, DeviceEvent::Kind::Removed);
}

// The system's device manager answers without a daemon too: every device it lists is a device
// node, in the program's order.
TEST(SerialDevices, SystemSourceListsNodesInOrder) {
    // Runs against the real machine, so the list may be empty and the loop may check nothing. Each
    // node must sit directly under /dev and must not sort before the one ahead of it. Right after
    // creation there are no events to take.
    std::unique_ptr<SerialDeviceSource> system = makeSystemDeviceSource();
    const std::vector<SerialDeviceInfo> devices = system->devices();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i].node.parent_path(), fs::path("/dev"));
        if (i > 0) {
            EXPECT_FALSE(serialDeviceBefore(devices[i].node, devices[i - 1].node));
        }
    }
    EXPECT_TRUE(system->takeEvents().empty());
}

}  // namespace
}  // namespace varnel
