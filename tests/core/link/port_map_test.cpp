#include "link/port_map.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <fstream>

#include "link/serial_devices.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

using testing::TempFolder;
using testing::writeFile;

DeviceLister devices(std::vector<fs::path> list) {
    return [list] { return list; };
}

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

TEST(PortMap, PinsInTheFolderFixTheirNumbers) {
    TempFolder program;
    fs::create_directories(program / "ports");
    fs::create_symlink("/dev/ttyACM0", program / "ports/COM1");
    writeFile(program / "ports/COM3", "  /dev/serial/by-id/usb-badge  \nignored\n");
    writeFile(program / "ports/COM4", "");  // switched off
    writeFile(program / "ports/COM5", "relative-device");
    fs::create_symlink("../elsewhere", program / "ports/COM6");
    PortMap map(program.path(), devices({"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyUSB1"}));

    auto all = map.all();
    EXPECT_EQ(all[0].device, fs::path("/dev/ttyACM0"));
    EXPECT_EQ(all[0].source, PortSource::Folder);
    EXPECT_EQ(all[1].device, fs::path("/dev/ttyUSB0")) << "first unpinned number";
    EXPECT_EQ(all[2].device, fs::path("/dev/serial/by-id/usb-badge"));
    EXPECT_EQ(all[3].device, std::nullopt);
    EXPECT_TRUE(all[3].pinned());
    EXPECT_EQ(all[4].device, program / "ports/relative-device");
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
    EXPECT_TRUE(testing::runUnprivileged([&] {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        PortMap map(program, devices({}));
        EXPECT_EQ(map.device(1), fs::path("/dev/ttyS0"));
        EXPECT_EQ(map.device(2), fs::path("/dev/pts/7"));
        EXPECT_EQ(map.device(3), config / "varnel/ports/relative");
        EXPECT_EQ(map.device(4), std::nullopt);
    }));
}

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

// A fake sysfs and device folder with the kinds of terminals a PC has.
TEST(SerialDevices, UsbAdaptersFirstThenRealUartsInNumberOrder) {
    TempFolder root;
    const fs::path sys = root / "sys";
    const fs::path dev = root / "dev";
    fs::create_directories(dev);
    auto tty = [&](const std::string& name, bool hardware, const char* type, bool inDev) {
        fs::create_directories(sys / name);
        if (hardware) {
            fs::create_directories(sys / name / "device");
        }
        if (type) {
            writeFile(root / ("sys/" + name + "/type"), std::string(type) + "\n");
        }
        if (inDev) {
            writeFile(root / ("dev/" + name), "");
        }
    };
    tty("ttyUSB10", true, nullptr, true);
    tty("ttyUSB2", true, nullptr, true);
    tty("ttyUSB3", true, nullptr, false);  // gone from /dev
    tty("ttyACM0", true, nullptr, true);
    tty("ttyS0", true, "4", true);  // the console
    tty("ttyS1", true, "0", true);  // legacy entry without a UART
    tty("ttyS12", true, "4", true);
    tty("ttyS2", true, "4", true);
    tty("ttyAMA0", true, nullptr, true);
    tty("tty1", false, nullptr, true);  // virtual console
    tty("ptmx", false, nullptr, true);
    tty("console", false, nullptr, true);
    writeFile(root / "sys/console/active", "tty0 ttyS0\n");

    std::vector<fs::path> found = listSerialDevices({sys, dev});
    EXPECT_EQ(found, (std::vector<fs::path>{dev / "ttyUSB2", dev / "ttyUSB10", dev / "ttyACM0",
                                            dev / "ttyAMA0", dev / "ttyS2", dev / "ttyS12"}));

    // Without sysfs only the USB adapters are known.
    EXPECT_EQ(listSerialDevices({root / "none", dev}),
              (std::vector<fs::path>{dev / "ttyUSB2", dev / "ttyUSB10", dev / "ttyACM0"}));
}

}  // namespace
}  // namespace varnel
