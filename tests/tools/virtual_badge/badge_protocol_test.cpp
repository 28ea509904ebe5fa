/*
 * Feeds byte streams straight into BadgeProtocol with chosen arrival times, with no port or
 * process, and checks the Session it records and the memory it fills; the last test turns a
 * finished session into report JSON. packet builds a data record as the tests use it: 0x02, '1',
 * the address's high and low byte, 64 data bytes and a one-byte sum of everything after the 0x02.
 * Feeder wraps a protocol that answers probes with 'T' and collects each answer byte and whether
 * any step ended the session.
 */
#include "badge_protocol.h"

#include <gtest/gtest.h>

#include "badge_report.h"

namespace varnel::badge {
namespace {

std::vector<std::uint8_t> packet(unsigned address, std::uint8_t fill) {
    std::vector<std::uint8_t> p = {0x02, '1', static_cast<std::uint8_t>(address >> 8),
                                   static_cast<std::uint8_t>(address & 0xFF)};
    p.insert(p.end(), 64, fill);
    unsigned sum = 0;
    for (std::size_t i = 1; i < p.size(); ++i) {
        sum += p[i];
    }
    // The cast keeps the sum modulo 256; for address 0x0600 filled with 0 the sum is '1' (49) +
    // 0x06 + 0x00 = 55, the checksum ListsPacketsAndEnd expects.
    p.push_back(static_cast<std::uint8_t>(sum));
    return p;
}

struct Feeder {
    BadgeProtocol badge{std::uint8_t{'T'}};
    std::vector<std::uint8_t> answers;
    bool ended = false;

    // Every byte of one call gets the same time, so a pause is measured from the call before to
    // this call.
    void feed(const std::vector<std::uint8_t>& bytes, double atMs) {
        for (std::uint8_t b : bytes) {
            BadgeProtocol::Step s = badge.feed(b, atMs);
            if (s.answer) {
                answers.push_back(*s.answer);
            }
            ended = ended || s.sessionEnded;
        }
    }
};

// Times of completed frames on a line with a rate: a pause counts from the last stop bit to the
// next start bit, one byte time before the first byte of a record is complete.
TEST(BadgeProtocol, PausesOnALineWithARateCountFromFrameToFrame) {
    // Ten bits a byte (start bit, eight data bits, stop bit) at 38400 baud, about 0.26 ms.
    const double byteMs = 10 * 1000.0 / 38400;
    BadgeProtocol badge(std::uint8_t{'T'}, byteMs);
    double at = 0;
    auto send = [&](const std::vector<std::uint8_t>& bytes, double idleMs) {
        // The idle time goes before the first byte's own byte time, so it is exactly the gap from
        // the last stop bit to the next start bit that msSincePrevious should report.
        at += idleMs;
        for (std::uint8_t b : bytes) {
            at += byteMs;
            badge.feed(b, at);
        }
    };
    send({0x00}, 0);
    send(packet(0x0600, 0x11), 100);
    send(packet(0x0640, 0x11), 28);
    send(packet(0x0680, 0x11), 27.5);
    // Only the first two bytes of the end record are sent before the line ends, which leaves it
    // unfinished.
    send({0x02, '3'}, 25);
    badge.lineEnded();
    const Session& s = badge.session();
    ASSERT_EQ(s.packets.size(), 3u);
    EXPECT_NEAR(*s.packets[0].msSincePrevious, 100, 1e-9);
    EXPECT_NEAR(*s.packets[1].msSincePrevious, 28, 1e-9);
    EXPECT_NEAR(*s.packets[2].msSincePrevious, 27.5, 1e-9);
    EXPECT_FALSE(s.end) << "the end record never completed";
    EXPECT_EQ(s.truncatedRecords, 1) << "the line went away in the middle of a record";
    EXPECT_FALSE(s.ok());
}

TEST(BadgeProtocol, TakesASendAndTimesEachPacket) {
    Feeder f;
    f.feed({'T'}, 0);
    f.feed({'A', 'B', 'C', 'D', 'E'}, 1);
    // The single 0x00 is the lead-in counted in leadIns.
    f.feed({0x00}, 2);
    f.feed(packet(0x0600, 0x11), 102.5);
    f.feed(packet(0x0E00, 0x22), 131);
    // The end record: 0x02, '3' and the mask byte 0x01.
    f.feed({0x02, '3', 0x01}, 156);
    EXPECT_EQ(f.answers, std::vector<std::uint8_t>{'T'});
    EXPECT_TRUE(f.ended);
    const Session& s = f.badge.session();
    EXPECT_EQ(s.probes, 1);
    EXPECT_EQ(s.letters, "ABCDE");
    EXPECT_EQ(s.leadIns, 1);
    ASSERT_EQ(s.packets.size(), 2u);
    EXPECT_EQ(s.packets[0].address, 0x0600u);
    // Pauses are from the previous record's time: lead-in at 2 to the first packet at 102.5 gives
    // 100.5, then 131 - 102.5 = 28.5, and the end record 156 - 131 = 25.
    EXPECT_DOUBLE_EQ(*s.packets[0].msSincePrevious, 100.5);
    EXPECT_DOUBLE_EQ(*s.packets[1].msSincePrevious, 28.5);
    EXPECT_EQ(s.end->mask, 0x01);
    EXPECT_DOUBLE_EQ(*s.end->msSincePrevious, 25);
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(f.badge.memory()[0x0600], 0x11);
    EXPECT_EQ(f.badge.memory()[0x0E3F], 0x22);
    // The packet at 0x0E00 fills 0x0E00 to 0x0E3F with its 64 bytes; 0x0E40 stays 0.
    EXPECT_EQ(f.badge.memory()[0x0E40], 0x00);
}

TEST(BadgeProtocol, CatchesWhatASenderGetsWrong) {
    Feeder f;
    std::vector<std::uint8_t> bad = packet(0x0640, 0x33);
    // Flipping a data bit leaves the stored sum stale, so only checksumOk fails while the address
    // still passes.
    bad[4] ^= 0x01;  // data changed after the checksum was made
    f.feed(bad, 0);
    f.feed(packet(0x0601, 0x44), 30);  // not a multiple of 64
    f.feed(packet(0x7FC1, 0x44), 60);  // would run past the memory
    // A record of an unknown kind is not a packet: its bytes, and the stray 0x7F after it, end up
    // in unexpected.
    f.feed({0x02, '9'}, 90);           // no such record
    f.feed({0x7F}, 91);
    const Session& s = f.badge.session();
    // All three '1' records are listed even though none is right.
    ASSERT_EQ(s.packets.size(), 3u);
    EXPECT_FALSE(s.packets[0].checksumOk);
    EXPECT_TRUE(s.packets[0].addressOk);
    EXPECT_EQ(s.packets[0].msSincePrevious, std::nullopt) << "nothing came before it";
    EXPECT_FALSE(s.packets[1].addressOk);
    EXPECT_FALSE(s.packets[2].addressOk);
    EXPECT_EQ(s.unexpected, (std::vector<std::uint8_t>{0x02, '9', 0x7F}));
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(f.badge.memory()[0x0640], 0x00) << "a damaged packet is not stored";
}

TEST(BadgeProtocol, AnUnfinishedRecordIsDroppedAfterAPause) {
    Feeder f;
    std::vector<std::uint8_t> half = packet(0x0600, 0x55);
    // Thirty bytes: the four header bytes and 26 of the 64 data bytes, with no checksum.
    half.resize(30);
    f.feed(half, 0);
    // After the 1000 ms pause the half record is counted as truncated and dropped, and the 'T' is
    // taken as a fresh probe.
    f.feed({'T'}, 1000);  // the sender started over
    EXPECT_EQ(f.answers, std::vector<std::uint8_t>{'T'});
    EXPECT_EQ(f.badge.session().truncatedRecords, 1);
    EXPECT_TRUE(f.badge.session().packets.empty());
}

TEST(BadgeProtocol, ReplyCanBeAnotherByteOrNothing) {
    BadgeProtocol other(std::uint8_t{'X'});
    EXPECT_EQ(other.feed('T', 0).answer, std::uint8_t{'X'});
    // With no reply byte the probe is still counted, but no reply is.
    BadgeProtocol silent(std::nullopt);
    EXPECT_EQ(silent.feed('T', 0).answer, std::nullopt);
    EXPECT_EQ(silent.session().probes, 1);
    EXPECT_EQ(silent.session().replies, 0);
}

TEST(BadgeReport, ListsPacketsAndEnd) {
    Feeder f;
    f.feed({0x00}, 0);
    f.feed(packet(0x0600, 0), 100);
    f.feed({0x02, '3', 0xFF}, 128);
    Session done = f.badge.takeSession();
    const std::string json = reportJson({done}, nullptr);
    // The exact text, spacing and order of a packet entry, with msSincePrevious printed to three
    // decimals.
    EXPECT_NE(json.find("\"address\": 1536, \"addressHex\": \"0x0600\", \"addressOk\": true, "
                        "\"checksumOk\": true, \"checksum\": 55, \"expectedChecksum\": 55, "
                        "\"msSincePrevious\": 100.000}"),
              std::string::npos)
        << json;
    // The end record came 28 ms after the packet: 128 - 100.
    EXPECT_NE(json.find("\"end\": {\"mask\": 255, \"msSincePrevious\": 28.000}"),
              std::string::npos);
    EXPECT_NE(json.find("\"ok\": true\n}"), std::string::npos);
}

}  // namespace
}  // namespace varnel::badge
