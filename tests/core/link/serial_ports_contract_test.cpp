// The same behaviour is asked of every implementation of SerialPorts: the fake the transfer tests
// run on, and the terminal backend on a pseudo-terminal.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/link/link_fakes.h"
#include "link/termios_serial_ports.h"
#include "support/pacing.h"

namespace varnel {
namespace {

// The only number each bench gives a device; kPort + 1 has none.
constexpr int kPort = 3;

// One implementation with the other end of its line.
class Bench {
  public:
    virtual ~Bench() = default;
    virtual SerialPorts& ports() = 0;
    virtual void peerWrite(std::uint8_t byte) = 0;
    // Everything that has arrived at the other end (waiting briefly for it).
    virtual std::vector<std::uint8_t> peerRead(std::size_t expected) = 0;
    // Makes the other end of the line go away, so later writes on the open port fail.
    virtual void hangUp() = 0;
    // True only where time passes for real. The timing checks are skipped for the fake, which
    // answers at once.
    virtual bool realTime() const = 0;
};

class FakeBench : public Bench {
  public:
    // Gives kPort a device in the fake, so only that number opens.
    FakeBench() { fake_.device(kPort); }
    SerialPorts& ports() override { return fake_; }
    void peerWrite(std::uint8_t byte) override { fake_.peerSend(kPort, byte); }
    // Ignores the expected count. It returns only the bytes the peer received since the last call,
    // using seen_ as the count already handed out.
    std::vector<std::uint8_t> peerRead(std::size_t) override {
        std::vector<std::uint8_t> all = fake_.peerReceived(kPort);
        std::vector<std::uint8_t> fresh(all.begin() + static_cast<long>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    void hangUp() override { fake_.unplug(kPort); }
    bool realTime() const override { return false; }

  private:
    testing::LinkLog log_;
    testing::FakeSerialPorts fake_{log_};
    std::size_t seen_ = 0;
};

class PtyBench : public Bench {
  public:
    // Opens a pseudo-terminal, grants and unlocks it, and takes the name of its slave side. It
    // then pins kPort to that name in a map with no ports folder and an empty lister, so kPort is
    // the only number with a device.
    PtyBench() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master_, 0);
        grantpt(master_);
        unlockpt(master_);
        char name[128] = {};
        ptsname_r(master_, name, sizeof name);
        slaveName_ = name;
        PortMap map("/nonexistent", [] { return std::vector<std::filesystem::path>{}; });
        map.pin(kPort, slaveName_);
        ports_ = std::make_unique<TermiosSerialPorts>(std::move(map));
    }
    // The port is released before the master is closed, so the backend closes its end while the
    // other end still exists. A hung-up master (-1) is not closed twice.
    ~PtyBench() override {
        ports_.reset();
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    SerialPorts& ports() override { return *ports_; }
    void peerWrite(std::uint8_t byte) override { ASSERT_EQ(::write(master_, &byte, 1), 1); }
    // Bytes may come in several reads. It keeps reading until the expected count is reached, a
    // poll waits 500 ms without data, or a read returns nothing or fails. It returns whatever
    // arrived, possibly short.
    std::vector<std::uint8_t> peerRead(std::size_t expected) override {
        std::vector<std::uint8_t> got;
        while (got.size() < expected) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 500) <= 0) {
                break;
            }
            std::uint8_t buffer[512];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }
    // Closing the master hangs up the slave the port holds. Setting -1 keeps the destructor from
    // closing it again.
    void hangUp() override {
        ::close(master_);
        master_ = -1;
    }
    bool realTime() const override { return true; }

    const std::string& slaveName() const { return slaveName_; }

  private:
    int master_ = -1;
    std::string slaveName_;
    std::unique_ptr<TermiosSerialPorts> ports_;
};

struct BenchKind {
    const char* name;
    std::function<std::unique_ptr<Bench>()> make;

    // Gives the bench's name to googletest's output for the parameter.
    friend void PrintTo(const BenchKind& kind, std::ostream* out) { *out << kind.name; }
};

// Each test gets a fresh bench. bench is declared before ports, so it is built first and ports can
// refer to it.
struct Contract : ::testing::TestWithParam<BenchKind> {
    std::unique_ptr<Bench> bench = GetParam().make();
    SerialPorts& ports = bench->ports();
};

// A number with no device, 0, and one past kLastPortNumber all give NoSuchPort, and the first says
// why.
TEST_P(Contract, NumberWithoutDeviceIsNoSuchPort) {
    SerialError e = ports.open(kPort + 1);
    EXPECT_EQ(e.kind, SerialErrorKind::NoSuchPort);
    EXPECT_FALSE(e.explanation.empty());
    EXPECT_EQ(ports.open(0).kind, SerialErrorKind::NoSuchPort);
    EXPECT_EQ(ports.open(kLastPortNumber + 1).kind, SerialErrorKind::NoSuchPort);
}

// A second open of an open port is Busy rather than a second handle. Closing twice must do
// nothing, and the port opens again afterwards.
TEST_P(Contract, OpenTwiceIsBusyUntilClosed) {
    ASSERT_TRUE(ports.open(kPort).ok());
    EXPECT_EQ(ports.open(kPort).kind, SerialErrorKind::Busy);
    ports.close(kPort);
    ports.close(kPort);  // closing twice is harmless
    EXPECT_TRUE(ports.open(kPort).ok());
    ports.close(kPort);
}

// Each call on a port that was never opened fails with IoError and does nothing to a device.
TEST_P(Contract, CallsOnAPortThatIsNotOpenFail) {
    EXPECT_EQ(ports.writeByte(kPort, 'x').kind, SerialErrorKind::IoError);
    const std::uint8_t record[] = {0x02, '3', 0x01};
    EXPECT_EQ(ports.writeBytes(kPort, record).kind, SerialErrorKind::IoError);
    EXPECT_EQ(ports.readByte(kPort).error.kind, SerialErrorKind::IoError);
    EXPECT_EQ(ports.setLine(kPort, kBadgeLine).kind, SerialErrorKind::IoError);
    EXPECT_EQ(ports.setReadTimeouts(kPort, 10, 10).kind, SerialErrorKind::IoError);
}

// All 256 byte values are sent: 0 to 127 one at a time, 128 to 255 as a single record. The peer
// must get all of them in order, with none translated, added or dropped.
TEST_P(Contract, EveryByteValueGoesOutUnchanged) {
    ASSERT_TRUE(ports.open(kPort).ok());
    ASSERT_TRUE(ports.setLine(kPort, kBadgeLine).ok());
    // Half of them one by one, the other half as one record.
    std::vector<std::uint8_t> all;
    for (int b = 0; b < 128; ++b) {
        all.push_back(static_cast<std::uint8_t>(b));
        ASSERT_TRUE(ports.writeByte(kPort, static_cast<std::uint8_t>(b)).ok());
    }
    std::vector<std::uint8_t> record;
    for (int b = 128; b < 256; ++b) {
        record.push_back(static_cast<std::uint8_t>(b));
    }
    ASSERT_TRUE(ports.writeBytes(kPort, record).ok());
    all.insert(all.end(), record.begin(), record.end());
    EXPECT_EQ(bench->peerRead(all.size()), all);
    ports.close(kPort);
}

// With both read time-outs at 10, a silent line gives no byte and no error. On a real line that
// wait must take at least 10 ms and stay under 90.
TEST_P(Contract, ReadTakesThePeersByteOrGivesUpAfterTheTimeOut) {
    ASSERT_TRUE(ports.open(kPort).ok());
    ports.setLine(kPort, kBadgeLine);
    ports.setReadTimeouts(kPort, 10, 10);
    const testing::Stopwatch stopwatch;
    ReadResult silent = ports.readByte(kPort);
    const double waitedMs = stopwatch.ms();
    EXPECT_TRUE(silent.error.ok());
    EXPECT_EQ(silent.byte, std::nullopt);
    if (bench->realTime()) {
        EXPECT_GE(waitedMs, 10);
        EXPECT_LT(waitedMs, 90);  // VTIME would give 100
    }
    // Control bytes and a carriage return must each come back exactly as sent, one read per byte.
    for (std::uint8_t b :
         {std::uint8_t{'T'}, std::uint8_t{0x11}, std::uint8_t{0x13}, std::uint8_t{'\r'}}) {
        bench->peerWrite(b);
        ReadResult r = ports.readByte(kPort);
        EXPECT_TRUE(r.error.ok());
        EXPECT_EQ(r.byte, b);
    }
    ports.close(kPort);
}

TEST_P(Contract, WriteAfterTheDeviceWentAwayFails) {
    ASSERT_TRUE(ports.open(kPort).ok());
    ports.setLine(kPort, kBadgeLine);
    ASSERT_TRUE(ports.writeByte(kPort, 1).ok());
    bench->hangUp();
    const std::uint8_t record[] = {2, 3, 4};
    // Both calls run when the list is built, before the loop. Each must fail as IoError, with its
    // subject, the device, named in its explanation.
    for (const SerialError& e : {ports.writeByte(kPort, 2), ports.writeBytes(kPort, record)}) {
        EXPECT_EQ(e.kind, SerialErrorKind::IoError);
        EXPECT_FALSE(e.subject.empty());
        EXPECT_NE(e.explanation.find(e.subject), std::string::npos);
    }
    ports.close(kPort);
}

// Runs every contract test once on the fake and once on a pseudo-terminal. The bench's name
// becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    SerialPorts, Contract,
    ::testing::Values(BenchKind{"Fake", [] { return std::unique_ptr<Bench>(new FakeBench); }},
                      BenchKind{"Pty", [] { return std::unique_ptr<Bench>(new PtyBench); }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace varnel
