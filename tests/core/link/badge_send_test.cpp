/*
 * Drives sendToBadge against fake serial ports, a sleeper and a user that all write into one
 * LinkLog, then checks that log. The log holds the bytes written, the pauses, the progress events
 * and the questions and messages shown. A send opens the port, probing it when scanning or when
 * asked to check, writes a one-byte lead-in, and asks first when there are many bitmap cells. It
 * then writes 69-byte packets, four header packets per sequence character and one per two bitmap
 * cells, ends with a three-byte end record, closes the port and resets the progress. Further tests
 * cover a failure at each port call and the COM box mapping.
 */
#include "link/badge_send.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "core/link/link_fakes.h"
#include "link/link_packet.h"
#include "link/port_scan.h"

namespace varnel {
namespace {

using testing::LinkEvent;

using Image = std::array<std::uint8_t, badge_memory::kSize>;

// Bytes vary with their address, and the a / 256 term shifts each 256-byte block, so a packet
// copied from the wrong address shows up in the data check.
std::unique_ptr<Image> patternImage() {
    auto image = std::make_unique<Image>();
    for (std::size_t a = 0; a < image->size(); ++a) {
        (*image)[a] = static_cast<std::uint8_t>(a * 7 + a / 256);
    }
    return image;
}

// A Send on fake ports, with COM 3 the badge unless a test says otherwise.
struct SendFixture : ::testing::Test {
    testing::LinkLog log;
    testing::FakeSerialPorts ports{log};
    testing::RecordingSleeper sleeper{log};
    testing::RecordingLinkUser user{log};
    std::unique_ptr<Image> image = patternImage();

    // Sends through the fixture's fakes on port 3 by default; passing nullopt makes sendToBadge
    // scan.
    LinkResult send(const std::string& sequence, int cells, std::optional<int> port = 3) {
        SendJob job{sequence, std::span<const std::uint8_t, badge_memory::kSize>(*image), cells,
                    port};
        return sendToBadge(job, ports, sleeper, user);
    }

    // The packets written to a port after the lead-in, each checked for its checksum and its
    // data against the image.
    std::vector<unsigned> packetAddresses(int port) {
        std::vector<std::uint8_t> bytes = testing::bytesWritten(log, port);
        std::vector<unsigned> addresses;
        std::size_t i = 1;  // the lead-in
        // A packet is 0x02, 0x31, a two-byte big-endian address, 64 data bytes and a checksum at
        // offset 68; the end record has 0x33 in its second byte, which stops the loop.
        while (i + LinkPacket::kSize <= bytes.size() && bytes[i + 1] == 0x31) {
            std::span<const std::uint8_t, LinkPacket::kSize> p(bytes.data() + i, LinkPacket::kSize);
            EXPECT_EQ(p[0], 0x02);
            EXPECT_EQ(p[68], LinkPacket::checksumOf(p));
            const unsigned address = p[2] * 256u + p[3];
            EXPECT_TRUE(std::equal(p.begin() + 4, p.begin() + 68, image->begin() + address))
                << std::hex << address;
            addresses.push_back(address);
            i += LinkPacket::kSize;
        }
        // After the last packet exactly three bytes must remain.
        EXPECT_EQ(bytes.size() - i, 3u) << "an end record follows the packets";
        return addresses;
    }

    std::vector<std::uint8_t> endRecord(int port) {
        std::vector<std::uint8_t> bytes = testing::bytesWritten(log, port);
        // Assumes at least three bytes were written, as every send that reaches the end record
        // does.
        return {bytes.end() - 3, bytes.end()};
    }

    // Creates the device behind COM 3 before each test; tests that call ports.reset create it
    // again through ports.device.
    void SetUp() override { ports.device(3); }
};

TEST_F(SendFixture, EmptySequenceSendsLeadInAndEndRecordOnly) {
    LinkResult r = send("", 0);
    EXPECT_EQ(r.outcome, LinkOutcome::Completed);
    // With nothing to send, the port still gets the lead-in 0x00 and the end record 0x02 0x33
    // 0x00.
    EXPECT_EQ(testing::bytesWritten(log, 3), (std::vector<std::uint8_t>{0x00, 0x02, 0x33, 0x00}));
    // Open, line settings, lead-in, drain, a 100 ms pause, the sending panel, a progress maximum
    // of 0, end record, close, progress back to 0, completed.
    EXPECT_EQ(testing::outline(log),
              (std::vector<std::string>{"open 3", "line 3 38400 810", "W 3 00", "drain 3",
                                        "sleep 100", "sending ''", "max 0", "W 3 02", "W 3 33",
                                        "W 3 00", "close 3", "pos 0", "completed"}));
}

TEST_F(SendFixture, EightMessagesSendThirtyTwoHeaderPacketsAndFullMask) {
    send("81234567", 0);
    std::vector<unsigned> expected;
    // Eight characters times four header packets: 0x0600 to 0x0DC0 in steps of 0x40 gives 32
    // addresses.
    for (unsigned a = 0x0600; a <= 0x0DC0; a += 0x40) {
        expected.push_back(a);
    }
    EXPECT_EQ(packetAddresses(3), expected);
    // The last byte is 0xFF for eight characters here, 0x01 for one character and 0x00 for none.
    EXPECT_EQ(endRecord(3), (std::vector<std::uint8_t>{0x02, 0x33, 0xFF}));
    std::vector<int> pauses = testing::sleeps(log);
    // One 100 ms pause after the lead-in, then one 28 ms pause after each of the 32 packets.
    ASSERT_EQ(pauses.size(), 33u);
    EXPECT_EQ(pauses.front(), 100);
    EXPECT_TRUE(std::all_of(pauses.begin() + 1, pauses.end(), [](int ms) { return ms == 28; }));
    EXPECT_EQ(user.panels[0], "Send Message:81234567");
}

TEST_F(SendFixture, BitmapPacketsCoverTwoCellsEach) {
    struct Case {
        int cells;
        std::vector<unsigned> bitmapAddresses;
    };
    // Two cells share one 64-byte packet, so the count is the cells halved and rounded up: 1 and 2
    // give one packet, 3 gives two, 9 gives five, each 0x40 after the one before, starting at
    // 0x0E00.
    for (const Case& c : {Case{1, {0x0E00}}, Case{2, {0x0E00}}, Case{3, {0x0E00, 0x0E40}},
                          Case{9, {0x0E00, 0x0E40, 0x0E80, 0x0EC0, 0x0F00}}}) {
        log.clear();
        send("3", c.cells);
        std::vector<unsigned> expected = {0x0600, 0x0640, 0x0680, 0x06C0};
        expected.insert(expected.end(), c.bitmapAddresses.begin(), c.bitmapAddresses.end());
        EXPECT_EQ(packetAddresses(3), expected) << c.cells;
        std::vector<int> pauses = testing::sleeps(log);
        std::vector<int> expectedPauses = {100, 28, 28, 28, 28};
        // Bitmap packets are followed by 25 ms pauses, header packets by 28 ms.
        expectedPauses.insert(expectedPauses.end(), c.bitmapAddresses.size(), 25);
        EXPECT_EQ(pauses, expectedPauses) << c.cells;
        EXPECT_EQ(endRecord(3), (std::vector<std::uint8_t>{0x02, 0x33, 0x01}));
        // The progress maximum is 69 bytes per packet; for 9 cells that is 69 * (4 + 5) = 621.
        EXPECT_EQ(testing::eventsOf(log, LinkEvent::ProgressMax).at(0).value,
                  69 * (4 + static_cast<int>(c.bitmapAddresses.size())));
    }
}

TEST_F(SendFixture, OneCellSendsTheClearedSecondHalfOfItsPacket) {
    // Only the first 32 bytes at 0x0E00 are set, and the rest of the image is 0.
    image->fill(0);
    std::fill_n(image->begin() + 0x0E00, 32, 0xFF);
    send("1", 1);
    std::vector<std::uint8_t> bytes = testing::bytesWritten(log, 3);
    // The bitmap packet follows the lead-in and four header packets; offsets 2 and 3 hold its
    // address, 4 to 35 the one cell's 32 bytes, and 36 to 67 the second half.
    const std::size_t bitmapPacket = 1 + 4 * 69;
    EXPECT_EQ(bytes[bitmapPacket + 2], 0x0E);
    EXPECT_EQ(bytes[bitmapPacket + 3], 0x00);
    EXPECT_TRUE(std::all_of(bytes.begin() + bitmapPacket + 4, bytes.begin() + bitmapPacket + 36,
                            [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::all_of(bytes.begin() + bitmapPacket + 36, bytes.begin() + bitmapPacket + 68,
                            [](std::uint8_t b) { return b == 0x00; }));
}

TEST_F(SendFixture, ProgressStepsOncePerPacketByteUpToTheMaximum) {
    send("12", 5);
    // Eight header packets for two characters and three bitmap packets for five cells: 69 * 11 =
    // 759 steps.
    const int maximum = 69 * (8 + 3);
    EXPECT_EQ(testing::eventsOf(log, LinkEvent::ProgressMax).at(0).value, maximum);
    std::vector<LinkEvent> steps = testing::eventsOf(log, LinkEvent::ProgressPos);
    // One position event per byte, counting 1 to 759, plus a final one that sets the position back
    // to 0.
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(maximum) + 1);
    for (int i = 0; i < maximum; ++i) {
        ASSERT_EQ(steps[static_cast<std::size_t>(i)].value, i + 1);
    }
    EXPECT_EQ(steps.back().value, 0) << "back to 0 after the send";
}

TEST_F(SendFixture, SizeQuestionFromThreeHundredNinetyEightCells) {
    // 397 cells need 199 bitmap packets and bring no question; 398 cells need the same 199 packets
    // but do bring it, so the limit is on cells.
    send("1", 397);
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Confirm).empty());
    // Lead-in, 4 + 199 packets of 69 bytes, and the three-byte end record.
    EXPECT_EQ(testing::bytesWritten(log, 3).size(), 1 + 69u * (4 + 199) + 3);

    log.clear();
    send("1", 398);
    std::vector<LinkEvent> questions = testing::eventsOf(log, LinkEvent::Confirm);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text,
              " Warning: Maybe too many words in message!\r Are you sure to send the message ? ");
    // Answered with OK: the packets follow.
    std::vector<std::string> lines = testing::outline(log);
    // The question comes after the sending panel and before the progress maximum, so no packet is
    // written until it is answered.
    auto confirm = std::find(lines.begin(), lines.end(), "confirm");
    ASSERT_NE(confirm, lines.end());
    EXPECT_EQ(*(confirm + 1), "max " + std::to_string(69 * (4 + 199)));
    EXPECT_EQ(*(confirm - 1), "sending \'1\'");
}

TEST_F(SendFixture, CancelAtTheSizeQuestionClosesAfterTheLeadIn) {
    // The user answers no: the port is closed right after the question, with no packets, end
    // record or progress reset.
    user.answer = false;
    LinkResult r = send("12", 500);
    EXPECT_EQ(r.outcome, LinkOutcome::Cancelled);
    EXPECT_EQ(testing::outline(log),
              (std::vector<std::string>{"open 3", "line 3 38400 810", "W 3 00", "drain 3",
                                        "sleep 100", "sending \'12\'", "confirm", "close 3"}));
}

TEST_F(SendFixture, ChosenPortIsWrittenAtOnceWithoutProbe) {
    ports.device(10);
    send("1", 0, 10);
    EXPECT_EQ(testing::portsOpened(log), std::vector<int>{10});
    // A port given by number and not checked gets no timeouts and no reads, and the first byte
    // written is the lead-in.
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::SetTimeouts).empty());
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Read).empty());
    EXPECT_EQ(testing::bytesWritten(log, 10).front(), 0x00);
}

// Asked to check, a chosen port is probed as the scan probes: the badge's answer, then the
// letters, then the transfer; a port where no 'T' comes back is closed before the lead-in.  The
// result says whether a badge answered, so that a caller can say "done" or only "sent".
TEST_F(SendFixture, CheckedPortIsProbedBeforeTheTransfer) {
    struct Case {
        std::optional<std::uint8_t> answer;
        bool check;
        LinkOutcome outcome;
        bool answered;
        std::vector<std::string> start;  // the outline up to the lead-in, or all of it
    };
    // The probe sets 10,10 timeouts and writes 'T' (54). It needs 'T' back, then writes A to E,
    // each read returning nothing, and sets the line again before the lead-in. A silent port or
    // another answer ends with the message and no lead-in. Without check the lead-in follows the
    // line settings at once, and answered stays false.
    const Case cases[] = {
        {'T',
         true,
         LinkOutcome::Completed,
         true,
         {"open 3", "line 3 38400 810", "timeouts 3 10,10", "W 3 54", "R 3 54", "W 3 41", "R 3 -",
          "W 3 42", "R 3 -", "W 3 43", "R 3 -", "W 3 44", "R 3 -", "W 3 45", "R 3 -",
          "line 3 38400 810", "W 3 00"}},
        {std::nullopt,
         true,
         LinkOutcome::NoBadgeFound,
         false,
         {"open 3", "line 3 38400 810", "timeouts 3 10,10", "W 3 54", "R 3 -", "close 3",
          "message 'No badge answered on COM 3 (/dev/fake3): check that the badge is switched "
          "on and plugged in there.'"}},
        {'X',
         true,
         LinkOutcome::NoBadgeFound,
         false,
         {"open 3", "line 3 38400 810", "timeouts 3 10,10", "W 3 54", "R 3 58", "close 3",
          "message 'No badge answered on COM 3 (/dev/fake3): check that the badge is switched "
          "on and plugged in there.'"}},
        {'T', false, LinkOutcome::Completed, false, {"open 3", "line 3 38400 810", "W 3 00"}},
    };
    for (const Case& c : cases) {
        log.clear();
        ports.reset();
        ports.device(3).answer = c.answer;
        SendJob job{"1", std::span<const std::uint8_t, badge_memory::kSize>(*image), 0, 3, c.check};
        const LinkResult r = sendToBadge(job, ports, sleeper, user);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.answered, c.answered);
        std::vector<std::string> outline = testing::outline(log);
        // Only the first entries of the outline are compared, as many as the case lists.
        outline.resize(std::min(outline.size(), c.start.size()));
        EXPECT_EQ(outline, c.start);
        if (c.outcome != LinkOutcome::Completed) {
            // A failed probe must leave nothing after its message and the port closed.
            EXPECT_EQ(testing::outline(log).size(), c.start.size()) << "nothing after";
            EXPECT_FALSE(ports.isOpen(3));
        } else {
            // A completed send reports the device path of the port it used.
            EXPECT_EQ(r.device, "/dev/fake3");
        }
    }
}

TEST_F(SendFixture, ChosenPortThatDoesNotOpenSaysWhy) {
    struct Case {
        SerialErrorKind kind;
        std::string secondLine;
    };
    for (const Case& c : {Case{SerialErrorKind::NoSuchPort, "No serial device stands for COM 5."},
                          Case{SerialErrorKind::NoPermission, "/dev/fake4 refused (NoPermission)"},
                          Case{SerialErrorKind::Busy, "/dev/fake4 refused (Busy)"}}) {
        log.clear();
        ports.device(4).openError = c.kind;
        // NoSuchPort is checked on COM 5, which has no device at all; the other kinds are checked
        // on COM 4, whose open is refused.
        LinkResult r = send("1", 0, c.kind == SerialErrorKind::NoSuchPort ? 5 : 4);
        EXPECT_EQ(r.outcome, LinkOutcome::PortNotOpened);
        std::vector<LinkEvent> messages = testing::eventsOf(log, LinkEvent::Message);
        ASSERT_EQ(messages.size(), 1u);
        // The fixed first line is followed by the reason, and not a byte is written.
        EXPECT_EQ(messages[0].text, "Can't Open the serial port!\n" + c.secondLine);
        EXPECT_EQ(testing::outline(log).back(), "failed");
        EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Write).empty());
    }
}

// Every call on the port is checked: a refused line set-up, drain or close ends the send with a
// message naming the device, the Send picture red, and never the green one.
TEST_F(SendFixture, EveryRefusedCallEndsTheSendWithItsReason) {
    struct Case {
        const char* what;
        std::function<void(testing::FakeDevice&)> fault;
        LinkOutcome outcome;
        std::string message;
        std::size_t bytesWritten;
    };
    const std::string cannotWrite = "Can't write to the serial port!\n";
    // What reached the port before the fault: nothing when the line set-up fails, the lead-in when
    // the first drain fails, the lead-in and three packets when the fourth drain fails, and
    // everything (two cells give four header packets and one bitmap packet) when only close fails.
    const std::vector<Case> cases = {
        {"line set-up", [](testing::FakeDevice& d) { d.lineFails = true; },
         LinkOutcome::PortNotOpened,
         "Can't Open the serial port!\n/dev/fake3 rejected the line settings (Input/output "
         "error).",
         0},
        {"drain after the lead-in", [](testing::FakeDevice& d) { d.drainsBeforeFailure = 0; },
         LinkOutcome::WriteFailed,
         cannotWrite + "/dev/fake3 takes no more bytes; check the cable and the badge.", 1},
        {"drain after the third header packet",
         [](testing::FakeDevice& d) { d.drainsBeforeFailure = 3; }, LinkOutcome::WriteFailed,
         cannotWrite + "/dev/fake3 takes no more bytes; check the cable and the badge.",
         1 + 3 * 69},
        {"close after the end record", [](testing::FakeDevice& d) { d.closeFails = true; },
         LinkOutcome::WriteFailed,
         cannotWrite + "/dev/fake3 could not be closed; the last bytes may be lost.",
         1 + 5 * 69 + 3},
    };
    for (const Case& c : cases) {
        log.clear();
        ports.reset();
        c.fault(ports.device(3));
        LinkResult r = send("1", 2);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.error.subject, "/dev/fake3") << c.what;
        const std::vector<LinkEvent> messages = testing::eventsOf(log, LinkEvent::Message);
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0].text, c.message) << c.what;
        EXPECT_EQ(testing::bytesWritten(log, 3).size(), c.bytesWritten) << c.what;
        // Exactly one Ended event, and its value 0 marks the failure; a failed send must not also
        // report success.
        std::vector<LinkEvent> ends = testing::eventsOf(log, LinkEvent::Ended);
        ASSERT_EQ(ends.size(), 1u) << c.what;
        EXPECT_EQ(ends[0].value, 0) << c.what << ": failed";
        EXPECT_FALSE(ports.isOpen(3)) << c.what;
    }
}

TEST_F(SendFixture, EachPauseStartsWhenItsPacketHasLeftThePort) {
    send("1", 2);
    std::vector<std::string> lines = testing::outline(log);
    // Each packet is written, drained and then paused for, 28 ms for header and 25 ms for bitmap
    // packets; the end record goes out with no drain or pause before close. 345 is 69 * 5.
    const std::vector<std::string> expected = {
        "W 3 00",   "drain 3", "sleep 100", "sending \'1\'", "max 345",  "W 3 x69",  "drain 3",
        "sleep 28", "W 3 x69", "drain 3",   "sleep 28",      "W 3 x69",  "drain 3",  "sleep 28",
        "W 3 x69",  "drain 3", "sleep 28",  "W 3 x69",       "drain 3",  "sleep 25", "W 3 02",
        "W 3 33",   "W 3 01",  "close 3",   "pos 0",         "completed"};
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()),
        expected);
}

TEST_F(SendFixture, ScanGoesDownFromTwentyAndListsEveryPortThatOpened) {
    // The scan runs from COM 20 down and stops at the first port that answers 'T', so COM 2 is
    // never opened.
    ports.device(15).answer = 'X';  // another device that answers something else
    ports.device(12);               // opens, stays silent
    ports.device(9).openError = SerialErrorKind::NoPermission;
    ports.device(7).openError = SerialErrorKind::Busy;
    ports.device(5).answer = 'T';
    ports.device(2).answer = 'T';  // never reached
    LinkResult r = send("1", 0, std::nullopt);
    EXPECT_EQ(r.outcome, LinkOutcome::Completed);
    EXPECT_EQ(r.port, 5);
    EXPECT_EQ(testing::portsOpened(log),
              (std::vector<int>{20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5}));
    std::vector<std::string> lines = testing::outline(log);
    auto start = std::find(lines.begin(), lines.end(), "open 15");
    // COM 20 to 16 have no device, so their five open attempts come before COM 15.
    ASSERT_EQ(start - lines.begin(), 5);
    // Only ports that opened join the ports panel, so 9 and 7, which were refused, never appear
    // there.
    std::vector<std::string> expected = {
        "open 15", "ports 15,", "line 15 38400 810", "timeouts 15 10,10", "W 15 54", "R 15 58",
        "close 15", "open 14", "open 13", "open 12", "ports 15,12,", "line 12 38400 810",
        "timeouts 12 10,10", "W 12 54", "R 12 -", "close 12", "open 11", "open 10", "open 9",
        "open 8", "open 7", "open 6", "open 5", "ports 15,12,5,", "line 5 38400 810",
        "timeouts 5 10,10", "W 5 54", "R 5 54", "answered 5", "W 5 41", "R 5 -", "W 5 42", "R 5 -",
        "W 5 43", "R 5 -", "W 5 44", "R 5 -", "W 5 45", "R 5 -",
        // the line is set again before the lead-in
        "line 5 38400 810", "W 5 00"};
    ASSERT_GE(lines.end() - start, static_cast<long>(expected.size()));
    EXPECT_EQ(std::vector<std::string>(start, start + static_cast<long>(expected.size())),
              expected);
}

TEST_F(SendFixture, ScanWithoutBadgeShowsTheWarningOnly) {
    // COM 3 answers, but not with 'T'; COM 9 refuses the open.
    ports.device(3).answer = 'X';
    ports.device(9).openError = SerialErrorKind::NoPermission;
    LinkResult r = send("1", 0, std::nullopt);
    EXPECT_EQ(r.outcome, LinkOutcome::NoBadgeFound);
    // Only COM 9, whose open was refused, is listed; ports with no device are not.
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].port, 9);
    EXPECT_EQ(testing::portsOpened(log).size(), 20u);
    // Without a badge the send ends with a warning only: no Ended event, no progress, and COM 3
    // gets nothing but the probe byte.
    EXPECT_EQ(testing::outline(log).back(), "warning");
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Ended).empty());
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::ProgressMax).empty());
    EXPECT_EQ(user.panels[2], "Available COM:3,");
    EXPECT_EQ(testing::bytesWritten(log, 3), std::vector<std::uint8_t>{'T'});
}

TEST_F(SendFixture, RejectedWriteEndsTheSendAtOnce) {
    struct Case {
        int writesBefore;
        const char* what;
    };
    // Writes are counted one byte at a time: 0 rejects the lead-in; 1 + 69 + 10 rejects the
    // eleventh byte of the second header packet; 1 + 69 * 8 + 2 rejects the last byte of the end
    // record after eight packets (four header, four bitmap for eight cells).
    for (Case c : {Case{0, "lead-in"}, Case{1 + 69 + 10, "second header packet"},
                   Case{1 + 69 * 8 + 2, "end record"}}) {
        log.clear();
        ports.reset();
        ports.device(3).writesBeforeFailure = c.writesBefore;
        LinkResult r = send("1", 8);
        EXPECT_EQ(r.outcome, LinkOutcome::WriteFailed) << c.what;
        std::vector<std::string> lines = testing::outline(log);
        ASSERT_GE(lines.size(), 4u);
        // After a rejected write the port is closed, the progress reset and the failure reported,
        // and the message comes last.
        EXPECT_EQ(lines[lines.size() - 4], "close 3") << c.what;
        EXPECT_EQ(lines[lines.size() - 3], "pos 0") << c.what;
        EXPECT_EQ(lines[lines.size() - 2], "failed") << c.what;
        EXPECT_EQ(lines.back(),
                  "message 'Can't write to the serial port!\n/dev/fake3 rejected a write'")
            << c.what;
        // Exactly one rejected write, nothing after it.
        EXPECT_EQ(testing::eventsOf(log, LinkEvent::Write).size(),
                  static_cast<std::size_t>(c.writesBefore) + 1)
            << c.what;
    }
}

TEST_F(SendFixture, RejectedLetterAfterTheProbeEndsTheSend) {
    ports.device(3).answer = 'T';
    ports.device(3).writesBeforeFailure = 2;  // 'T' and 'A' go out, 'B' is rejected
    LinkResult r = send("1", 0, std::nullopt);
    EXPECT_EQ(r.outcome, LinkOutcome::WriteFailed);
    EXPECT_EQ(testing::bytesWritten(log, 3), (std::vector<std::uint8_t>{'T', 'A', 'B'}));
    EXPECT_EQ(testing::outline(log).back(),
              "message 'Can't write to the serial port!\n/dev/fake3 rejected a write'");
}

TEST_F(SendFixture, CellsBeyondTheImageStopAtItsEnd) {
    // Zero cells give no packet; 912 cells fill 456 packets, and more cells are capped there.
    EXPECT_EQ(bitmapPacketCount(0), 0);
    EXPECT_EQ(bitmapPacketCount(912), 456);
    EXPECT_EQ(bitmapPacketCount(1000), 456);
    send("1", 1000);
    std::vector<unsigned> addresses = packetAddresses(3);
    ASSERT_EQ(addresses.size(), 4u + 456u);
    // 456 packets from 0x0E00, 0x40 apart, put the last at 0x0E00 + 455 * 0x40 = 0x7FC0.
    EXPECT_EQ(addresses.back(), 0x7FC0u);
}

TEST(PortChoice, ComBoxItemsOneToTenNameTheirPort) {
    // Item 0 of the COM box, and any index outside 1 to 10, choose no port.
    EXPECT_EQ(portFromComBoxIndex(0), std::nullopt);
    EXPECT_EQ(portFromComBoxIndex(-1), std::nullopt);
    EXPECT_EQ(portFromComBoxIndex(1), 1);
    EXPECT_EQ(portFromComBoxIndex(10), 10);
    EXPECT_EQ(portFromComBoxIndex(11), std::nullopt);
}

}  // namespace
}  // namespace varnel
