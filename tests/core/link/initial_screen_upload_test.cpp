/*
 * Drives uploadInitialScreen against recording fakes that share one log, then checks the bytes,
 * pauses and user calls found there. The block reader gives predictable data, so each packet can
 * be checked by its index. The cases cover a fixed port, the scan over ports one to eight, a port
 * that will not open and a device that rejects a write.
 */
#include "link/initial_screen_upload.h"

#include <gtest/gtest.h>

#include "core/link/link_fakes.h"
#include "link/link_packet.h"

namespace varnel {
namespace {

using testing::LinkEvent;

struct UploadFixture : ::testing::Test {
    testing::LinkLog log;
    testing::FakeSerialPorts ports{log};
    testing::RecordingSleeper sleeper{log};
    testing::RecordingLinkUser user{log};
    std::vector<int> blocksRead;

    // Records each block asked for and returns 64 bytes where byte i is block*64+i cut to eight
    // bits: block 1 starts at 0x40, and block 4 wraps to 0x00.
    FontBlockReader reader() {
        return [this](int block) {
            blocksRead.push_back(block);
            std::array<std::uint8_t, 64> data{};
            for (std::size_t i = 0; i < data.size(); ++i) {
                data[i] = static_cast<std::uint8_t>(block * 64 + static_cast<int>(i));
            }
            return data;
        };
    }

    LinkResult upload(std::optional<int> port) {
        return uploadInitialScreen(port, reader(), ports, sleeper, user);
    }
};

TEST_F(UploadFixture, WritesFortyEightFontBlocksAndTheFullMask) {
    ports.device(2);
    LinkResult r = upload(2);
    EXPECT_EQ(r.outcome, LinkOutcome::Completed);
    std::vector<std::uint8_t> bytes = testing::bytesWritten(log, 2);
    // 48 packets of 69 bytes plus a three-byte end record make 3315 bytes; the progress range of
    // 3312 checked below counts only the packets.
    ASSERT_EQ(bytes.size(), 48u * 69 + 3);
    for (int i = 0; i < 48; ++i) {
        std::span<const std::uint8_t, 69> p(bytes.data() + 69 * i, 69);
        // Bytes 2 and 3 carry the block address i*64, high byte first: for i = 47 that is 3008, or
        // 0x0BC0, checked after the loop.
        EXPECT_EQ(p[2], i / 4);
        EXPECT_EQ(p[3], 0x40 * (i % 4));
        EXPECT_EQ(p[4], static_cast<std::uint8_t>(i * 64));
        EXPECT_EQ(p[67], static_cast<std::uint8_t>(i * 64 + 63));
        EXPECT_EQ(p[68], LinkPacket::checksumOf(p));
    }
    EXPECT_EQ(bytes[69 * 47 + 2], 0x0B);
    EXPECT_EQ(bytes[69 * 47 + 3], 0xC0);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 3, bytes.end()),
              (std::vector<std::uint8_t>{0x02, 0x33, 0xFF}));
    EXPECT_EQ(testing::sleeps(log), std::vector<int>(48, 40));
    EXPECT_EQ(blocksRead.size(), 48u);
    EXPECT_EQ(blocksRead.back(), 47);

    // No lead-in, no pause before the first packet; the end record goes out without a pause.
    std::vector<std::string> lines = testing::outline(log);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{"open 2", "line 2 38400 810", "max 3312", "W 2 x69",
                                        "drain 2", "sleep 40"}));
    EXPECT_EQ(std::vector<std::string>(lines.end() - 7, lines.end()),
              (std::vector<std::string>{"sleep 40", "W 2 02", "W 2 33", "W 2 FF", "close 2",
                                        "pos 0", "completed"}));
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Ports).empty());
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Answered).empty());
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Sending).empty());
}

TEST_F(UploadFixture, ScanGoesUpFromOneWithoutLettersOrPanels) {
    ports.device(2);  // silent
    ports.device(3).answer = 'X';
    ports.device(4).openError = SerialErrorKind::Busy;
    ports.device(6).answer = 'T';
    LinkResult r = upload(std::nullopt);
    EXPECT_EQ(r.port, 6);
    // Ports 1 and 5 have no device and port 4 is Busy, so those opens fail and are never closed;
    // port 2 is silent and port 3 answers 'X', so both are opened and closed before port 6 answers
    // 'T'.
    EXPECT_EQ(testing::portsOpened(log), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(testing::portsClosed(log), (std::vector<int>{2, 3, 6}));
    std::vector<std::uint8_t> bytes = testing::bytesWritten(log, 6);
    EXPECT_EQ(bytes[0], 'T');
    EXPECT_EQ(bytes[1], 0x02) << "the first packet follows the probe at once";
    EXPECT_EQ(bytes.size(), 1 + 48u * 69 + 3);
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Ports).empty());
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Answered).empty());
    EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Sending).empty());
}

TEST_F(UploadFixture, ScanStopsAtPortEight) {
    // The scan ends at port 8, so the badge on port 9 is never probed and no block is read.
    ports.device(9).answer = 'T';
    LinkResult r = upload(std::nullopt);
    EXPECT_EQ(r.outcome, LinkOutcome::NoBadgeFound);
    EXPECT_EQ(testing::portsOpened(log), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(testing::outline(log).back(), "warning");
    EXPECT_TRUE(blocksRead.empty());
}

TEST_F(UploadFixture, ChosenPortThatDoesNotOpen) {
    ports.device(1).openError = SerialErrorKind::NoPermission;
    upload(1);
    EXPECT_EQ(testing::outline(log),
              (std::vector<std::string>{"open 1",
                                        "message 'Serial port can't open!\n/dev/fake1 refused "
                                        "(NoPermission)'",
                                        "failed"}));
}

TEST_F(UploadFixture, RejectedWriteEndsTheUpload) {
    // The fake takes 100 bytes and refuses each later one; the refused write is logged too, which
    // gives 101 events. Byte 101 lies in the second packet, and only two blocks were read by then.
    ports.device(1).writesBeforeFailure = 100;
    LinkResult r = upload(1);
    EXPECT_EQ(r.outcome, LinkOutcome::WriteFailed);
    EXPECT_EQ(testing::eventsOf(log, LinkEvent::Write).size(), 101u);
    EXPECT_EQ(blocksRead.size(), 2u);
    EXPECT_EQ(testing::outline(log).back(),
              "message 'Can't write to the serial port!\n/dev/fake1 rejected a write'");
}

}  // namespace
}  // namespace varnel
