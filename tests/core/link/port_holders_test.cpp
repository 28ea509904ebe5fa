/*
 * Checks how findPortHolders picks the processes that hold a device and how the busy-port message
 * names them. Two tests build a made-up /proc in a temporary folder, with comm names, descriptor
 * links and fdinfo files. The last test opens a real pseudo-terminal and lets a helper process
 * hold its slave side. It expects TermiosSerialPorts to refuse the port and name that helper, then
 * to open the port once the helper is gone.
 */
#include "link/port_holders.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

#include "link/port_messages.h"
#include "link/termios_serial_ports.h"
#include "support/holder_process.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::writeFile;

// A process in a made-up /proc: its name and the files its descriptors stand for.
struct FakeProcess {
    int pid;
    std::string name;
    std::vector<fs::path> descriptors;
    // Descriptors past the end of this list get an fdinfo with pos and flags but no tty-index.
    std::vector<std::string> fdinfo;  // per descriptor, may be shorter
};

// Writes comm, an fd link to each descriptor's target and a matching fdinfo file for each process;
// descriptors are numbered from 3, after the standard streams.
void makeProc(const fs::path& proc, const std::vector<FakeProcess>& processes) {
    for (const FakeProcess& p : processes) {
        const fs::path folder = proc / std::to_string(p.pid);
        fs::create_directories(folder / "fd");
        fs::create_directories(folder / "fdinfo");
        writeFile(folder / "comm", p.name + "\n");
        for (std::size_t i = 0; i < p.descriptors.size(); ++i) {
            fs::create_symlink(p.descriptors[i], folder / "fd" / std::to_string(i + 3));
            writeFile(folder / "fdinfo" / std::to_string(i + 3),
                      i < p.fdinfo.size() ? p.fdinfo[i] : "pos:\t0\nflags:\t02\n");
        }
    }
}

TEST(PortHolders, OtherProcessesHoldingTheDeviceAreNamed) {
    TempFolder root;
    const fs::path device = root / "dev/ttyUSB0";
    const fs::path other = root / "dev/ttyUSB1";
    writeFile(device, "");
    writeFile(other, "");
    writeFile(root / "log.txt", "");
    makeProc(root / "proc", {
                                {612, "ModemManager", {root / "log.txt", device}, {}},
                                {4711, "minicom", {device}, {}},
                                {800, "bash", {root / "log.txt", other}, {}},
                                {42, "varnel", {device}, {}},  // the caller itself
                            });
    // Process 800 holds only the other device and 42 is passed as the caller's pid, so only 612
    // and 4711 are expected, in that order.
    const std::vector<PortHolder> holders = findPortHolders(device, root / "proc", 42);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].pid, 612);
    EXPECT_EQ(holders[0].name, "ModemManager");
    EXPECT_EQ(holders[1].pid, 4711);
    // With ModemManager among the holders, the message adds the hint on stopping it or keeping it
    // off the adapter.
    EXPECT_EQ(portError(ErrorKind::Busy, "/dev/ttyUSB0", PortMessage::InUseBy,
                        holderWords("/dev/ttyUSB0", holders))
                  .explanation,
              "/dev/ttyUSB0 is in use by ModemManager (pid 612) and minicom (pid 4711): close "
              "that program and try again.\nModemManager probes new serial adapters: stop it "
              "(sudo systemctl stop ModemManager), or keep it off the adapter with a udev rule "
              "that sets ENV{ID_MM_DEVICE_IGNORE}=\"1\".");
    EXPECT_TRUE(findPortHolders(root / "dev/ttyUSB9", root / "proc", 42).empty());
}

// The process that holds the master side of the same pseudo-terminal is the other end of the
// line, whatever else of the line it keeps open; the master of another one is not.
TEST(PortHolders, FarEndOfThePseudoTerminalIsNoHolder) {
    TempFolder root;
    const fs::path pts = root / "dev/pts/5";
    const fs::path ptmx = root / "dev/ptmx";
    writeFile(pts, "");
    writeFile(ptmx, "");
    makeProc(root / "proc", {
                                {1000, "varnel-badge", {ptmx, pts}, {"tty-index:\t5\n"}},
                                {1001, "socat", {ptmx, pts}, {"pos:\t0\ntty-index:\t6\n"}},
                            });
    // Process 1000's ptmx has tty-index 5, which makes it the master of pts/5 itself, so it is
    // skipped even though it also holds pts/5. Process 1001's master is pts/6, so its hold counts.
    // A pid of -1 excludes nobody.
    const std::vector<PortHolder> holders = findPortHolders(pts, root / "proc", -1);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0].pid, 1001);
}

TEST(PortHolders, PortHeldByAnotherProgramIsRefusedUntilItLetsGo) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    char name[128] = {};
    ASSERT_EQ(::ptsname_r(master, name, sizeof name), 0);
    const std::string slave = name;

    // There is no pin folder and an empty listing, so port 2 exists only through the pin to the
    // slave side.
    PortMap map("/nonexistent", [] { return std::vector<fs::path>{}; });
    map.pin(2, slave);
    TermiosSerialPorts ports(std::move(map));
    {
        testing::HolderProcess holder(slave, "term-program");
        const SerialError e = ports.open(2);
        EXPECT_EQ(e.kind, SerialErrorKind::Busy);
        // Only the helper is named, and with no ModemManager among the holders no hint follows.
        EXPECT_EQ(e.explanation, slave + " is in use by term-program (pid " +
                                     std::to_string(holder.pid()) +
                                     "): close that program and try again.");
    }
    // Let go: the same port opens; the test itself holds the master side and is no holder.
    const SerialError free = ports.open(2);
    EXPECT_TRUE(free.ok()) << free.explanation;
    ports.close(2);
    ::close(master);
}

}  // namespace
}  // namespace varnel
