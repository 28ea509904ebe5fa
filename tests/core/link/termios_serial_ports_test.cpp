/*
 * Tests TermiosSerialPorts, which opens and drives the device a PortMap gives a number, on
 * pseudo-terminals and through a SystemCalls seam whose subclasses inject failures. Pty gives a
 * master and slave pair, and mapWith pins one number to a path. The port keeps using the seam
 * object it was given: tests change that object's fields after building the port, and the next
 * call sees the change. Covered here: raw line settings, exclusive open, the message for each
 * unusable pin or device, errno mapped to error kinds, drain timing, partial writes, a cancelled
 * drain, and input dropped at open.
 */
#include "link/termios_serial_ports.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "core/link/link_fakes.h"
#include "link/badge_send.h"
#include "support/pacing.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

struct Pty {
    int master = -1;
    std::string slave;
    // Opens a pseudo-terminal and takes its slave's name; the tests open the slave by that name.
    // The destructor closes the master, which hangs up the slave.
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        char name[128] = {};
        ptsname_r(master, name, sizeof name);
        slave = name;
    }
    ~Pty() { ::close(master); }
};

PortMap mapWith(int port, const fs::path& device) {
    // No ports folder exists and the lister is empty, so the pinned number is the only one with a
    // device.
    PortMap map("/nonexistent", [] { return std::vector<fs::path>{}; });
    map.pin(port, device);
    return map;
}

// A second descriptor reads the slave's settings, showing they are on the device itself. Expected:
// 38400 baud both ways, eight data bits, no parity, one stop bit and no hardware flow control.
// Also CLOCAL set, no canonical mode, echo or signals, no software flow control or CR-to-NL
// translation, and no output processing.
TEST(TermiosSerialPorts, SetsTheBadgeLineRaw) {
    Pty pty;
    TermiosSerialPorts ports(mapWith(1, pty.slave));
    ASSERT_TRUE(ports.open(1).ok());
    ASSERT_TRUE(ports.setLine(1, kBadgeLine).ok());
    int other = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(other, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B38400);
    EXPECT_EQ(cfgetispeed(&t), B38400);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    ::close(other);
    ports.close(1);
}

// keeper opens the slave before the port does, so exclusive mode cannot refuse it. The flag can
// therefore be read through keeper once first has opened. A second TermiosSerialPorts on the same
// slave is then Busy. The flag must be cleared at close, or the device would stay locked for
// others.
TEST(TermiosSerialPorts, OpenIsExclusiveAgainstOtherProgramsAndReleasedOnClose) {
    Pty pty;
    int keeper = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);  // someone holding the device
    ASSERT_GE(keeper, 0);
    TermiosSerialPorts first(mapWith(1, pty.slave));
    TermiosSerialPorts second(mapWith(2, pty.slave));
    ASSERT_TRUE(first.open(1).ok());
    int exclusive = 0;
    ASSERT_EQ(ioctl(keeper, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    SerialError busy = second.open(2);
    EXPECT_EQ(busy.kind, SerialErrorKind::Busy);
    EXPECT_EQ(busy.explanation,
              pty.slave + " is in use by another program: close that program and try again.");
    first.close(1);
    ASSERT_EQ(ioctl(keeper, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "exclusive mode must not outlive our use of the device";
    EXPECT_TRUE(second.open(2).ok());
    second.close(2);
    ::close(keeper);
}

// Whatever stands wrongly for a port number, the user is told which number, which path and
// what is wrong with it.
TEST(TermiosSerialPorts, PortThatCannotBeUsedSaysWhatAndWhy) {
    testing::TempFolder folder;
    const fs::path program = folder / "program";
    const fs::path pins = program / "ports";
    fs::create_directories(pins);
    const fs::path file = folder / "not-a-tty";
    testing::writeFile(file, "x");
    fs::create_symlink("/dev/ttyUSB-not-there", pins / "COM1");
    testing::writeFile(pins / "COM2", "");
    fs::create_symlink(folder.path(), pins / "COM3");
    fs::create_directories(pins / "COM4");
    testing::writeFile(pins / "COM5", "/dev/ttyACM-gone\n");
    fs::create_symlink(file, pins / "COM6");
    // COM 1 to COM 6 are pinned in the folder and COM 8 to COM 10 in memory. COM 7 has no pin, and
    // the lister is empty, so it has no device.
    PortMap map(program, [] { return std::vector<fs::path>{}; });
    map.pin(8, file);
    map.pin(9, fs::path("/dev/null"));
    map.pin(10, fs::path("/dev/ttyUSB-typo"));
    TermiosSerialPorts ports(std::move(map));

    // Nothing there is no fault; something there that is no serial device is one, which a scan
    // names too.
    constexpr SerialErrorKind kAbsent = SerialErrorKind::NoSuchPort;
    constexpr SerialErrorKind kWrong = SerialErrorKind::IoError;
    struct Case {
        int port;
        SerialErrorKind kind;
        std::string explanation;
    };
    const std::string p = pins.string();
    // Something missing gives NoSuchPort, while something present that is no serial device gives
    // IoError: a folder, a regular file, /dev/null. Folder pins name the pin's path, saying
    // "points to" for a link and "names" for a file. Memory pins name only the device. COM 10's
    // message adds "check the path", since the path was given directly.
    const std::vector<Case> cases = {
        {1, kAbsent,
         "COM 1: the pin " + p +
             "/COM1 points to /dev/ttyUSB-not-there, which is not there (No such file or "
             "directory); check that the adapter is plugged in."},
        {2, kAbsent, "COM 2 is switched off: its pin " + p + "/COM2 is empty."},
        {3, kWrong,
         "COM 3: the pin " + p + "/COM3 points to " + folder.path().string() +
             ", which is a folder, not a serial device."},
        {4, kWrong,
         "COM 4: its pin " + p +
             "/COM4 is a folder; make it a symbolic link to the device or a file naming it."},
        {5, kAbsent,
         "COM 5: the pin " + p +
             "/COM5 names /dev/ttyACM-gone, which is not there (No such file or directory); "
             "check that the adapter is plugged in."},
        {6, kWrong,
         "COM 6: the pin " + p + "/COM6 points to " + file.string() +
             ", which is a regular file, not a serial device."},
        {7, kAbsent, "No serial device stands for COM 7: the system has no serial device."},
        {8, kWrong, file.string() + " is a regular file, not a serial device."},
        {9, kWrong, "/dev/null is a character device that is no terminal, not a serial device."},
        {10, kAbsent,
         "/dev/ttyUSB-typo is not there (No such file or directory); check the path and that "
         "the adapter is plugged in."},
    };
    for (const Case& c : cases) {
        const SerialError e = ports.open(c.port);
        EXPECT_EQ(e.kind, c.kind) << c.port;
        EXPECT_EQ(e.explanation, c.explanation) << c.port;
    }
}

// COM 5 is past the two listed devices, so the message names each number that does have one.
TEST(TermiosSerialPorts, NumberWithoutDeviceNamesThoseThatArePresent) {
    PortMap map("/nonexistent", [] {
        return std::vector<fs::path>{"/dev/ttyUSB0", "/dev/ttyACM0"};
    });
    TermiosSerialPorts ports(std::move(map));
    EXPECT_EQ(ports.open(5).explanation,
              "No serial device stands for COM 5: COM 1 is /dev/ttyUSB0, COM 2 is /dev/ttyACM0.");
}

// Faults the system can report, injected at the system-call seam.
class FaultyCalls : public SystemCalls {
  public:
    // When nonzero, open fails with this errno instead of opening.
    int openErrno = 0;
    int writeErrno = 0;
    // When true, stat answers with deviceStatus instead of the real file's status, so a path that
    // does not exist can pass for a device.
    bool fakeStatus = false;
    struct stat deviceStatus {};
    int flushes = 0;

    int open(const char* path, int flags) override {
        if (openErrno != 0) {
            errno = openErrno;
            return -1;
        }
        return SystemCalls::open(path, flags);
    }
    ssize_t write(int fd, const void* buffer, std::size_t count) override {
        if (writeErrno != 0) {
            errno = writeErrno;
            return -1;
        }
        return SystemCalls::write(fd, buffer, count);
    }
    int stat(const char* path, struct stat* status) override {
        if (!fakeStatus) {
            return SystemCalls::stat(path, status);
        }
        *status = deviceStatus;
        return 0;
    }
    int tcflush(int fd, int queue) override {
        if (queue == TCOFLUSH) {
            ++flushes;
        }
        return SystemCalls::tcflush(fd, queue);
    }
};

// The group's real id goes into the faked status, so looking up the id gives the name dialout.
// With mode 0660 the group may use the device, so the message says to join it. With 0600 only the
// owner may, so the message says to ask the administrator. EBUSY maps to Busy. EIO maps to
// IoError, with the system's text for the errno.
TEST(TermiosSerialPorts, DeviceThatMayNotBeOpenedNamesItsGroup) {
    group* dialout = getgrnam("dialout");
    if (!dialout) {
        GTEST_SKIP() << "no group dialout here";
    }
    FaultyCalls calls;
    calls.openErrno = EACCES;
    calls.fakeStatus = true;
    calls.deviceStatus.st_gid = dialout->gr_gid;
    calls.deviceStatus.st_mode = S_IFCHR | 0660;
    TermiosSerialPorts ports(mapWith(1, "/dev/ttyUSB9"), calls);
    SerialError e = ports.open(1);
    EXPECT_EQ(e.kind, SerialErrorKind::NoPermission);
    EXPECT_EQ(e.subject, "/dev/ttyUSB9");
    EXPECT_EQ(e.explanation,
              "You may not use /dev/ttyUSB9, which belongs to the group dialout: add your user to "
              "that group and log in again.");

    calls.deviceStatus.st_mode = S_IFCHR | 0600;
    EXPECT_EQ(
        ports.open(1).explanation,
        "You may not use /dev/ttyUSB9: ask the administrator to give your user access to it.");

    calls.openErrno = EBUSY;
    EXPECT_EQ(ports.open(1).kind, SerialErrorKind::Busy);
    calls.openErrno = EIO;
    SerialError io = ports.open(1);
    EXPECT_EQ(io.kind, SerialErrorKind::IoError);
    EXPECT_EQ(io.explanation, "/dev/ttyUSB9 could not be opened (Input/output error).");
}

// A device node whose device has gone (an adapter pulled out while its node stays) says so with
// the system's reason, injected at the seam.
TEST(TermiosSerialPorts, DeviceThatIsGoneSaysSoWithTheReason) {
    FaultyCalls calls;
    // The faked status is a character device, so the open's errno alone decides the message. ENXIO
    // and ENODEV both give NoSuchPort, each with its own system text and the cable hint.
    calls.fakeStatus = true;
    calls.deviceStatus.st_mode = S_IFCHR | 0660;
    TermiosSerialPorts ports(mapWith(1, "/dev/ttyUSB9"), calls);
    const struct {
        int error;
        const char* reason;
    } cases[] = {{ENXIO, "No such device or address"}, {ENODEV, "No such device"}};
    for (const auto& c : cases) {
        calls.openErrno = c.error;
        const SerialError e = ports.open(1);
        EXPECT_EQ(e.kind, SerialErrorKind::NoSuchPort) << c.reason;
        EXPECT_EQ(e.subject, "/dev/ttyUSB9");
        EXPECT_EQ(e.explanation, std::string("/dev/ttyUSB9 is not there (") + c.reason +
                                     "); check that the cable is plugged in.");
    }
}

// One system call fails on an open port, injected at the seam.
class SeamFaults : public SystemCalls {
  public:
    std::string call;   // the call that fails: write, tcgetattr, tcsetattr, ioctl, close, poll
    int error = 0;      // its errno
    int outQueue = -1;  // what TIOCOUTQ reports (-1: the real answer)
    short writePollEvents = 0;  // what poll() reports while a write waits (0: time-out)
    int outputFlushes = 0;

    ssize_t write(int fd, const void* buffer, std::size_t count) override {
        if (call == "write") {
            errno = error;
            return -1;
        }
        return SystemCalls::write(fd, buffer, count);
    }
    int tcgetattr(int fd, termios* settings) override {
        return fail("tcgetattr") ? -1 : SystemCalls::tcgetattr(fd, settings);
    }
    int tcsetattr(int fd, int when, const termios* settings) override {
        return fail("tcsetattr") ? -1 : SystemCalls::tcsetattr(fd, when, settings);
    }
    // A set outQueue replaces only the TIOCOUTQ answer. An "ioctl" failure is likewise limited to
    // TIOCOUTQ, so the port's other ioctls keep working.
    int ioctl(int fd, unsigned long request, void* argument) override {
        if (request == TIOCOUTQ && outQueue >= 0) {
            *static_cast<int*>(argument) = outQueue;
            return 0;
        }
        if (request == TIOCOUTQ && fail("ioctl")) {
            return -1;
        }
        return SystemCalls::ioctl(fd, request, argument);
    }
    // While writes fail, a poll waiting to write answers with writePollEvents: 0 reads as a
    // time-out and POLLHUP as a hang-up. Other polls go to the real call unless poll itself is the
    // one set to fail.
    int poll(pollfd* fds, nfds_t count, int timeoutMs) override {
        if (call == "write" && (fds[0].events & POLLOUT) != 0) {
            fds[0].revents = writePollEvents;
            return writePollEvents != 0 ? 1 : 0;
        }
        return fail("poll") ? -1 : SystemCalls::poll(fds, count, timeoutMs);
    }
    int close(int fd) override {
        // The real close runs even when failure is reported, so the descriptor is released and the
        // next Pty can be used.
        const int result = SystemCalls::close(fd);
        return fail("close") ? -1 : result;
    }
    int tcflush(int fd, int queue) override {
        outputFlushes += queue == TCOFLUSH ? 1 : 0;
        return SystemCalls::tcflush(fd, queue);
    }

  private:
    // Sets errno only for the named call, so the other calls keep the errno the system gave them.
    bool fail(const char* name) {
        if (call != name) {
            return false;
        }
        errno = error;
        return true;
    }
};

// Every failure the system can report on an open port comes back as an I/O error that names the
// device and the system's reason; a port whose bytes could not leave drops them at the close
// instead of waiting on them.
TEST(TermiosSerialPorts, EverySystemFailureNamesTheDeviceAndTheReason) {
    struct Case {
        std::string call;
        int error;
        std::string operation;    // line, timeouts, write, read, drain, close
        std::string explanation;  // after the device's path
        bool droppedAtClose;
        int outQueue = -1;
        short writePollEvents = 0;
    };
    // For write with EAGAIN, the poll outcome chooses the message: a time-out gives "takes no more
    // bytes" and POLLHUP gives "hung up". The drain case with no fault reports a queue of 40 that
    // never shrinks, so after stallMs it gives "takes no more bytes". droppedAtClose marks the
    // cases whose unsent bytes close must flush.
    const std::vector<Case> cases = {
        {"tcgetattr", EIO, "line", " did not give its line settings (Input/output error).", false},
        {"tcsetattr", EINVAL, "line", " rejected the line settings (Invalid argument).", false},
        {"write", EIO, "write",
         " rejected a write; check the cable and try again (Input/output error).", true},
        {"write", EAGAIN, "write", " takes no more bytes; check the cable and the badge.", true},
        {"write", EAGAIN, "write", " hung up; check the cable and the badge.", true, -1, POLLHUP},
        {"poll", EIO, "read", " cannot be read (Input/output error).", false},
        {"ioctl", EIO, "drain", " could not be drained (Input/output error).", true},
        {"", 0, "drain", " takes no more bytes; check the cable and the badge.", true, 40},
        {"close", EIO, "close",
         " could not be closed; the last bytes may be lost (Input/output error).", false},
    };
    for (const Case& c : cases) {
        const std::string what = c.call + "/" + c.operation;
        Pty pty;
        SeamFaults calls;
        TermiosOptions options;
        // A 50 ms stall limit keeps the cases that wait on a stuck queue short.
        options.stallMs = 50;
        TermiosSerialPorts ports(mapWith(1, pty.slave), calls, options);
        ASSERT_TRUE(ports.open(1).ok()) << what;
        // Faults are armed only after open and setup, so setup runs on real calls. The "line" case
        // skips setup because setLine is the call under test there.
        if (c.operation != "line") {
            ASSERT_TRUE(ports.setLine(1, kBadgeLine).ok()) << what;
            ASSERT_TRUE(ports.setReadTimeouts(1, 10, 10).ok()) << what;
        }
        calls.call = c.call;
        calls.error = c.error;
        calls.outQueue = c.outQueue;
        calls.writePollEvents = c.writePollEvents;
        SerialError e;
        if (c.operation == "line") {
            e = ports.setLine(1, kBadgeLine);
        } else if (c.operation == "write") {
            e = ports.writeByte(1, 0x02);
        } else if (c.operation == "read") {
            e = ports.readByte(1).error;
        } else if (c.operation == "drain") {
            ASSERT_TRUE(ports.writeByte(1, 0x02).ok()) << what;
            e = ports.drain(1);
        }
        // The count is taken just before close, so only flushes done by close itself count.
        const int flushesBefore = calls.outputFlushes;
        const SerialError closed = ports.close(1);
        if (c.operation == "close") {
            e = closed;
        } else {
            EXPECT_TRUE(closed.ok()) << what << ": " << closed.explanation;
        }
        EXPECT_EQ(e.kind, SerialErrorKind::IoError) << what;
        EXPECT_EQ(e.subject, pty.slave) << what;
        EXPECT_EQ(e.explanation, pty.slave + c.explanation) << what;
        EXPECT_EQ(calls.outputFlushes > flushesBefore, c.droppedAtClose) << what;
    }
}

// A Send whose line cannot be set up ends there, with the reason, and never claims success.
TEST(TermiosSerialPorts, SendOverALineThatCannotBeSetUpEndsWithTheReason) {
    // tcsetattr fails with EIO, so the line cannot be set up. sendToBadge must then end with
    // PortNotOpened, and the log must hold the reason then "failed", with nothing about a send.
    // Reopening port 2 afterwards shows the send closed the port it opened. The image is kSize
    // zero bytes, and the job's last field, 2, is the number mapWith pins.
    Pty pty;
    SeamFaults calls;
    calls.call = "tcsetattr";
    calls.error = EIO;
    TermiosSerialPorts ports(mapWith(2, pty.slave), calls);
    testing::LinkLog log;
    testing::RecordingSleeper sleeper(log);
    testing::RecordingLinkUser user(log);
    std::vector<std::uint8_t> image(badge_memory::kSize);
    const SendJob job{
        "1", std::span<const std::uint8_t, badge_memory::kSize>(image.data(), image.size()), 0, 2};
    const LinkResult r = sendToBadge(job, ports, sleeper, user);
    EXPECT_EQ(r.outcome, LinkOutcome::PortNotOpened);
    EXPECT_EQ(testing::outline(log),
              (std::vector<std::string>{"message 'Can't Open the serial port!\n" + pty.slave +
                                            " rejected the line settings (Input/output error).'",
                                        "failed"}));
    EXPECT_TRUE(ports.open(2).ok()) << "the port was let go";
    ports.close(2);
}

// The pause after a packet belongs on the line: draining waits for the time the bytes take at
// the line's rate even where the system hands them on at once (a pseudo-terminal hides its
// queue, an adapter its buffer), plus half a millisecond for bytes that reach the line late, and
// for a queue the driver reports.
TEST(TermiosSerialPorts, DrainWaitsForTheBytesToLeaveAtTheLinesRate) {
    // Counts the looks at the driver's queue: a drain that has nothing to wait for looks once.
    class QueueLooks : public SystemCalls {
      public:
        // Counts TIOCOUTQ requests, then passes each call to the real one.
        int looks = 0;
        int ioctl(int fd, unsigned long request, void* argument) override {
            looks += request == TIOCOUTQ ? 1 : 0;
            return SystemCalls::ioctl(fd, request, argument);
        }
    };
    // 69 bytes at ten bits each take 690 bits on the line. At 38400 baud that is 17.97 ms, plus
    // the 0.5 ms margin, 18.47 ms. At 115200 baud it is 5.99 ms, plus 0.5, 6.49 ms. The elapsed
    // time may only be longer than that.
    for (int baud : {38400, 115200}) {
        Pty pty;
        QueueLooks calls;
        TermiosSerialPorts ports(mapWith(1, pty.slave), calls);
        ASSERT_TRUE(ports.open(1).ok());
        LineSettings line = kBadgeLine;
        line.baud = baud;
        ASSERT_TRUE(ports.setLine(1, line).ok());
        const testing::Stopwatch stopwatch;
        for (int i = 0; i < 69; ++i) {
            ASSERT_TRUE(ports.writeByte(1, 0x55).ok());
        }
        ASSERT_TRUE(ports.drain(1).ok());
        // A wait can only run over on a busy machine, never fall short: only the least is a
        // figure a test can hold (how close it comes is the send benchmark's).
        const double wireMs = 69 * 10 * 1000.0 / baud + 0.5;
        EXPECT_GE(stopwatch.ms(), wireMs) << baud;
        // Drained already: nothing more to wait for.
        calls.looks = 0;
        ASSERT_TRUE(ports.drain(1).ok());
        // The first drain has already waited the line time, so a second drain looks at the queue
        // once and returns.
        EXPECT_EQ(calls.looks, 1) << baud;
        ports.close(1);
    }

    // A queue the driver reports is waited for until it is empty.
    class ShrinkingQueue : public SystemCalls {
      public:
        // Each TIOCOUTQ answer is the current count, which then drops by ten: 30, 20, 10, 0. An
        // empty queue therefore takes at least four looks.
        int queued = 30;
        int asked = 0;
        int ioctl(int fd, unsigned long request, void* argument) override {
            if (request == TIOCOUTQ) {
                ++asked;
                *static_cast<int*>(argument) = queued;
                queued = std::max(0, queued - 10);
                return 0;
            }
            return SystemCalls::ioctl(fd, request, argument);
        }
    };
    Pty pty;
    ShrinkingQueue calls;
    TermiosSerialPorts ports(mapWith(1, pty.slave), calls);
    ASSERT_TRUE(ports.open(1).ok());
    ASSERT_TRUE(ports.setLine(1, kBadgeLine).ok());
    ASSERT_TRUE(ports.drain(1).ok());
    EXPECT_EQ(calls.queued, 0);
    EXPECT_GE(calls.asked, 4);
    ports.close(1);
}

// A driver may take a record a few bytes at a time and say now and then that its queue is full:
// the record still arrives whole and in order, and the line time counts every byte.
TEST(TermiosSerialPorts, RecordTakenInPiecesArrivesWholeAndIsTimedWhole) {
    class PieceByPiece : public SystemCalls {
      public:
        int calls = 0;
        ssize_t write(int fd, const void* buffer, std::size_t count) override {
            // Every third write fails with EAGAIN, and the others take at most 5 bytes. 69 bytes
            // need 14 accepted writes: 13 of 5 and one of 4. Skipping calls 3, 6, 9 and so on, the
            // 14th success falls on call 20, hence at least 20 calls.
            if (++calls % 3 == 0) {
                errno = EAGAIN;
                return -1;
            }
            return SystemCalls::write(fd, buffer, std::min<std::size_t>(count, 5));
        }
    };
    Pty pty;
    PieceByPiece calls;
    TermiosSerialPorts ports(mapWith(1, pty.slave), calls);
    ASSERT_TRUE(ports.open(1).ok());
    ASSERT_TRUE(ports.setLine(1, kBadgeLine).ok());
    std::vector<std::uint8_t> record(69);
    for (std::size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<std::uint8_t>(i * 7);
    }
    const testing::Stopwatch stopwatch;
    ASSERT_TRUE(ports.writeBytes(1, record).ok());
    ASSERT_TRUE(ports.drain(1).ok());
    // The least line time for 69 bytes at 38400 baud, about 17.97 ms.
    EXPECT_GE(stopwatch.ms(), 69 * 10 * 1000.0 / 38400);
    EXPECT_GE(calls.calls, 20);
    std::vector<std::uint8_t> arrived;
    std::uint8_t buffer[128];
    // Reads from the master with 20 ms polls, up to 100 of them, until the whole record has
    // arrived.
    for (int tries = 0; arrived.size() < record.size() && tries < 100; ++tries) {
        pollfd waiting{pty.master, POLLIN, 0};
        if (poll(&waiting, 1, 20) > 0) {
            const ssize_t n = ::read(pty.master, buffer, sizeof buffer);
            arrived.insert(arrived.end(), buffer, buffer + std::max<ssize_t>(n, 0));
        }
    }
    EXPECT_EQ(arrived, record);
    ports.close(1);
}

// The driver's queue is stuck at 17 bytes, so without a stop, drain would wait the full 5000 ms
// stall limit. Another thread cancels after 20 ms, and drain must return well within a second. Its
// result is not checked; only the time matters.
TEST(TermiosSerialPorts, StopRequestEndsTheWaitForAStalledLine) {
    class StuckQueue : public SystemCalls {
      public:
        int ioctl(int fd, unsigned long request, void* argument) override {
            if (request == TIOCOUTQ) {
                *static_cast<int*>(argument) = 17;
                return 0;
            }
            return SystemCalls::ioctl(fd, request, argument);
        }
    };
    Pty pty;
    StuckQueue calls;
    Cancellation cancel;
    TermiosOptions options;
    options.cancel = &cancel;
    options.stallMs = 5000;
    TermiosSerialPorts ports(mapWith(1, pty.slave), calls, options);
    ASSERT_TRUE(ports.open(1).ok());
    ASSERT_TRUE(ports.setLine(1, kBadgeLine).ok());
    std::thread stopper([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cancel.cancel();
    });
    const testing::Stopwatch stopwatch;
    ports.drain(1);
    stopper.join();
    EXPECT_LT(stopwatch.ms(), 1000);
}

// keeper holds the slave open in raw mode, so the byte written from the master stays waiting as
// input. The 20 ms sleep gives it time to reach the slave. Opening the port must discard it: the
// first read, with 10 ms time-outs, finds nothing.
TEST(TermiosSerialPorts, StaleInputIsDroppedWhenThePortOpens) {
    Pty pty;
    int keeper = ::open(pty.slave.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(keeper, &raw);
    cfmakeraw(&raw);
    tcsetattr(keeper, TCSANOW, &raw);
    // An answer that came after the last user had given up.
    ASSERT_EQ(::write(pty.master, "T", 1), 1);
    usleep(20000);
    TermiosSerialPorts ports(mapWith(1, pty.slave));
    ASSERT_TRUE(ports.open(1).ok());
    ports.setLine(1, kBadgeLine);
    ports.setReadTimeouts(1, 10, 10);
    EXPECT_EQ(ports.readByte(1).byte, std::nullopt);
    ports.close(1);
    ::close(keeper);
}

}  // namespace
}  // namespace varnel
