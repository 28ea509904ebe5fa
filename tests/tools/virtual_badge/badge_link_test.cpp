// The program's link code against the virtual badge on a real pseudo-terminal: what the badge
// stores and reports is checked against what was meant to be sent.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <QJsonArray>
#include <QJsonObject>

#include "core/link/link_fakes.h"
#include "link/badge_send.h"
#include "link/initial_screen_upload.h"
#include "link/link_packet.h"
#include "link/termios_serial_ports.h"
#include "support/forwarding_ports.h"
#include "support/pacing.h"
#include "support/probe_retry.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::BadgeProcess;

struct BadgeLink : ::testing::Test {
    testing::TempFolder program;
    fs::path report = program / "report.json";
    fs::path dump = program / "memory.bin";
    testing::LinkLog log;
    testing::RecordingLinkUser user{log};
    SystemSleeper sleeper;

    void SetUp() override { fs::create_directories(program / "ports"); }

    std::unique_ptr<BadgeProcess> startBadge(std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--report", report.string(), "--dump", dump.string()});
        auto badge = std::make_unique<BadgeProcess>(program / "ports/COM3", extra);
        EXPECT_TRUE(badge->started());
        return badge;
    }

    // Only the pins count: the machine's own serial devices stay out of the test.
    TermiosSerialPorts ports() {
        return TermiosSerialPorts(PortMap(program.path(), [] { return std::vector<fs::path>{}; }));
    }

    // A transfer that scans for a badge that answers: when the probe went unanswered on a busy
    // machine (probe_retry.h), `again` readies a fresh try and the transfer runs again.  Counts
    // the probes that went unanswered.
    LinkResult scanning(const std::function<LinkResult()>& transfer,
                        const std::function<void()>& again, int* unanswered = nullptr) {
        LinkResult r;
        for (int attempt = 1; attempt <= testing::kProbeAttempts; ++attempt) {
            r = transfer();
            if (r.outcome != LinkOutcome::NoBadgeFound || attempt == testing::kProbeAttempts) {
                break;
            }
            if (unanswered != nullptr) {
                ++*unanswered;
            }
            again();
        }
        return r;
    }
};

std::vector<std::uint8_t> pattern() {
    std::vector<std::uint8_t> image(badge_memory::kSize);
    for (std::size_t a = 0; a < image.size(); ++a) {
        image[a] = static_cast<std::uint8_t>(a * 13 + 5);
    }
    return image;
}

// Every packet's checksum and address right, and nothing cut short or out of place.  The pauses
// are checked at the sender (expectPacedWrites): what the badge measured depends on when it got
// to run, which on a busy machine says little about the line.
void expectWellFormed(const QJsonObject& session) {
    EXPECT_TRUE(session.value("ok").toBool());
    EXPECT_EQ(session.value("truncatedRecords").toInt(), 0);
    EXPECT_TRUE(session.value("unexpectedBytes").toArray().isEmpty());
    for (const auto& value : session.value("packets").toArray()) {
        const QJsonObject p = value.toObject();
        EXPECT_TRUE(p.value("checksumOk").toBool());
        EXPECT_TRUE(p.value("addressOk").toBool());
    }
}

// Passes every call on to the real port and notes when each byte was handed over.
class TimedPorts : public testing::ForwardingPorts {
  public:
    using ForwardingPorts::ForwardingPorts;

    SerialError writeByte(int port, std::uint8_t byte) override {
        writes.push_back({byte, std::chrono::steady_clock::now()});
        return ForwardingPorts::writeByte(port, byte);
    }
    // Byte by byte, so that each byte is noted as it is handed over.
    SerialError writeBytes(int port, std::span<const std::uint8_t> bytes) override {
        return SerialPorts::writeBytes(port, bytes);
    }

    struct Write {
        std::uint8_t byte;
        testing::SteadyTime at;
    };
    std::vector<Write> writes;
};

// The pacing at its source: the next record's first byte is written no sooner than the previous
// record has had its time on the line at 38400 baud (ten bits a byte) and the pause after it.
void expectPacedWrites(const std::vector<TimedPorts::Write>& writes, std::size_t firstPacket,
                       int firstPauseMs) {
    constexpr double kByteMs = 10 * 1000.0 / 38400;
    int pause = firstPauseMs;
    std::size_t i = firstPacket;
    std::size_t previous = firstPacket - 1;  // the first byte of the record before
    while (i + 3 <= writes.size()) {
        if (pause > 0) {
            const double wireMs = static_cast<double>(i - previous) * kByteMs;
            EXPECT_GE(testing::msBetween(writes[previous].at, writes[i].at), wireMs + pause)
                << "record at write " << i;
        }
        previous = i;
        if (writes[i + 1].byte == '3') {
            EXPECT_EQ(i + 3, writes.size()) << "the end record comes last";
            return;
        }
        const unsigned address = writes[i + 2].byte * 256u + writes[i + 3].byte;
        pause = testing::pauseAfterPacket(address);
        i += LinkPacket::kSize;
    }
    ADD_FAILURE() << "no end record";
}

TEST_F(BadgeLink, SendFoundByTheScanArrivesWhole) {
    auto badge = startBadge();
    std::vector<std::uint8_t> image = pattern();
    TermiosSerialPorts real = ports();
    TimedPorts serial(real);
    SendJob job{
        "27", std::span<const std::uint8_t, badge_memory::kSize>(image.data(), badge_memory::kSize),
        7, std::nullopt};
    LinkResult r = scanning([&] { return sendToBadge(job, serial, sleeper, user); },
                            [&] {
                                badge.reset();
                                badge = startBadge();
                                serial.writes.clear();
                            });
    ASSERT_EQ(r.outcome, LinkOutcome::Completed);
    EXPECT_EQ(r.port, 3);
    EXPECT_EQ(user.panels[1], "COM:3");

    QJsonObject session =
        testing::waitForSessions(report, 1).value("sessions").toArray().at(0).toObject();
    EXPECT_EQ(session.value("probes").toInt(), 1);
    EXPECT_EQ(session.value("letters").toString(), "ABCDE");
    EXPECT_EQ(session.value("leadIns").toInt(), 1);
    EXPECT_EQ(session.value("packets").toArray().size(), 8 + 4);
    EXPECT_EQ(session.value("end").toObject().value("mask").toInt(), 0x03);
    expectWellFormed(session);
    // 'T', the letters 'A' to 'E' and the lead-in come before the first packet.
    expectPacedWrites(serial.writes, 7, kLeadInPauseMs);

    std::vector<unsigned char> memory = testing::fileBytes(dump);
    ASSERT_EQ(memory.size(), badge_memory::kSize);
    for (std::size_t a = 0; a < memory.size(); ++a) {
        const bool written = (a >= 0x0600 && a < 0x0800) || (a >= 0x0E00 && a < 0x0F00);
        ASSERT_EQ(memory[a], written ? image[a] : 0) << std::hex << a;
    }
}

// Eight messages and ten bitmap packets on a chosen port to a badge that takes bytes at the
// line's rate: every pause is kept where the sender keeps it, after its packet's time on the
// line, and everything arrives.
TEST_F(BadgeLink, SendOnALineRateLineKeepsEveryPauseAtTheSender) {
    auto badge = startBadge({"--once", "--baud", "38400"});
    std::vector<std::uint8_t> image = pattern();
    TermiosSerialPorts real = ports();
    TimedPorts serial(real);
    SendJob job{
        "12345678",
        std::span<const std::uint8_t, badge_memory::kSize>(image.data(), badge_memory::kSize), 20,
        3};
    ASSERT_EQ(sendToBadge(job, serial, sleeper, user).outcome, LinkOutcome::Completed);
    // The lead-in byte comes before the first packet.
    expectPacedWrites(serial.writes, 1, kLeadInPauseMs);
    EXPECT_EQ(badge->waitForExit(5000), 0);
    QJsonObject session = testing::readReport(report).value("sessions").toArray().at(0).toObject();
    EXPECT_EQ(session.value("packets").toArray().size(), 32 + 10);
    EXPECT_EQ(session.value("end").toObject().value("mask").toInt(), 0xFF);
    expectWellFormed(session);
}

TEST_F(BadgeLink, ClosingAndReopeningBetweenTransfersKeepsTheLineUp) {
    auto badge = startBadge();
    std::vector<std::uint8_t> image = pattern();
    int unanswered = 0;
    for (std::optional<int> port :
         {std::optional<int>(3), std::optional<int>(), std::optional<int>(3)}) {
        TermiosSerialPorts serial = ports();
        SendJob job{
            "1",
            std::span<const std::uint8_t, badge_memory::kSize>(image.data(), badge_memory::kSize),
            0, port};
        EXPECT_EQ(
            scanning([&] { return sendToBadge(job, serial, sleeper, user); }, [] {}, &unanswered)
                .outcome,
            LinkOutcome::Completed);
    }
    QJsonArray sessions = testing::waitForSessions(report, 3).value("sessions").toArray();
    ASSERT_EQ(sessions.size(), 3);
    EXPECT_EQ(sessions.at(0).toObject().value("probes").toInt(), 0) << "COM 3 chosen: no probe";
    // A probe answered too late still reached the badge.
    EXPECT_EQ(sessions.at(1).toObject().value("probes").toInt(), 1 + unanswered);
    for (const auto& s : sessions) {
        EXPECT_TRUE(s.toObject().value("ok").toBool());
    }
}

TEST_F(BadgeLink, BadgeThatAnswersOtherwiseIsNotFound) {
    for (std::vector<std::string> how :
         {std::vector<std::string>{"--reply", "X"}, std::vector<std::string>{"--silent"}}) {
        auto badge = startBadge(how);
        std::vector<std::uint8_t> image(badge_memory::kSize);
        TermiosSerialPorts serial = ports();
        SendJob job{
            "1",
            std::span<const std::uint8_t, badge_memory::kSize>(image.data(), badge_memory::kSize),
            0, std::nullopt};
        LinkResult r = sendToBadge(job, serial, sleeper, user);
        EXPECT_EQ(r.outcome, LinkOutcome::NoBadgeFound) << how[0];
        EXPECT_EQ(user.panels[2], "Available COM:3,");
        EXPECT_EQ(badge->stop(), 0);
        QJsonObject session =
            testing::readReport(report).value("sessions").toArray().at(0).toObject();
        EXPECT_FALSE(session.value("complete").toBool());
        EXPECT_EQ(session.value("probes").toInt(), 1);
        EXPECT_EQ(session.value("leadIns").toInt(), 0);
        EXPECT_FALSE(fs::exists(fs::symlink_status(program / "ports/COM3")))
            << "the badge takes its link away when it stops";
    }
}

TEST_F(BadgeLink, InitialScreenUploadFillsTheFirstThreeKilobytes) {
    auto badge = startBadge({"--once"});
    TermiosSerialPorts real = ports();
    TimedPorts serial(real);
    FontBlockReader blocks = [](int i) {
        std::array<std::uint8_t, 64> data{};
        for (std::size_t k = 0; k < data.size(); ++k) {
            data[k] = static_cast<std::uint8_t>(i * 3 + static_cast<int>(k) + 1);
        }
        return data;
    };
    LinkResult r =
        scanning([&] { return uploadInitialScreen(std::nullopt, blocks, serial, sleeper, user); },
                 [&] {
                     badge.reset();
                     badge = startBadge({"--once"});
                     serial.writes.clear();
                 });
    ASSERT_EQ(r.outcome, LinkOutcome::Completed);
    EXPECT_EQ(badge->waitForExit(5000), 0)
        << "--once: the badge ends after the transfer, all checks passed";

    QJsonObject session = testing::readReport(report).value("sessions").toArray().at(0).toObject();
    EXPECT_EQ(session.value("letters").toString(), "");
    EXPECT_EQ(session.value("leadIns").toInt(), 0);
    EXPECT_EQ(session.value("end").toObject().value("mask").toInt(), 0xFF);
    QJsonArray packets = session.value("packets").toArray();
    ASSERT_EQ(packets.size(), 48);
    EXPECT_EQ(packets.at(47).toObject().value("address").toInt(), 0x0BC0);
    EXPECT_TRUE(packets.at(0).toObject().value("msSincePrevious").isNull());
    expectWellFormed(session);
    expectPacedWrites(serial.writes, 1, 0);

    std::vector<unsigned char> memory = testing::fileBytes(dump);
    ASSERT_EQ(memory.size(), badge_memory::kSize);
    for (std::size_t a = 0; a < 0x0C00; ++a) {
        ASSERT_EQ(memory[a], static_cast<std::uint8_t>((a / 64) * 3 + a % 64 + 1)) << a;
    }
    EXPECT_EQ(memory[0x0C00], 0);
}

}  // namespace
}  // namespace varnel
