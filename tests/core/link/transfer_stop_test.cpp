// A transfer that the user stops: it ends after the packet being written, closes the port, shows
// the red Send picture and claims nothing; the stop request itself wakes every wait at once.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <thread>

#include "core/link/link_fakes.h"
#include "link/badge_send.h"
#include "link/cancellation.h"
#include "link/initial_screen_upload.h"
#include "link/link_packet.h"
#include "support/pacing.h"

namespace varnel {
namespace {

using testing::LinkEvent;
using Image = std::array<std::uint8_t, badge_memory::kSize>;

// A transfer on fake ports with a stop request the test makes at a chosen moment.
struct StopBench {
    testing::LinkLog log;
    testing::FakeSerialPorts ports{log};
    testing::RecordingSleeper sleeper{log};
    testing::RecordingLinkUser user{log};
    std::unique_ptr<Image> image = std::make_unique<Image>();
    Cancellation cancel;

    LinkResult send(const std::string& sequence, int cells, std::optional<int> port) {
        SendJob job{sequence, std::span<const std::uint8_t, badge_memory::kSize>(*image), cells,
                    port};
        return sendToBadge(job, ports, sleeper, user, cancel);
    }

    // What every stopped transfer leaves: no port open, no success, no message box.
    void expectStopped(const LinkResult& r, int port, const std::string& what) {
        EXPECT_EQ(r.outcome, LinkOutcome::Stopped) << what;
        EXPECT_FALSE(ports.isOpen(port)) << what;
        const std::vector<LinkEvent> ends = testing::eventsOf(log, LinkEvent::Ended);
        ASSERT_EQ(ends.size(), 1u) << what;
        EXPECT_EQ(ends[0].value, 0) << what << ": the line's part failed";
        EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Message).empty()) << what;
        EXPECT_TRUE(testing::eventsOf(log, LinkEvent::Warning).empty()) << what;
        const std::vector<LinkEvent> steps = testing::eventsOf(log, LinkEvent::ProgressPos);
        if (!steps.empty()) {
            EXPECT_EQ(steps.back().value, 0) << what << ": the progress bar is reset";
        }
    }
};

TEST(TransferStop, SendStopsAfterThePacketBeingWritten) {
    struct Case {
        const char* what;
        std::function<void(StopBench&)> arm;
        std::optional<int> port;
        int cells;
        std::size_t bytesWritten;  // on the badge's port
    };
    const std::vector<Case> cases = {
        {"during the scan",
         [](StopBench& f) {
             f.ports.onOpen = [&f](int port) {
                 if (port == 12) {
                     f.cancel.cancel();
                 }
             };
         },
         std::nullopt, 2, 0},
        {"during the pause after the lead-in",
         [](StopBench& f) { f.sleeper.onSleep = [&f](int) { f.cancel.cancel(); }; }, 3, 2, 1},
        {"in the middle of the second header packet",
         [](StopBench& f) {
             f.ports.onWrite = [&f](int writes) {
                 if (writes == 1 + 69 + 30) {
                     f.cancel.cancel();
                 }
             };
         },
         3, 2, 1 + 2 * 69},
        {"during the pause after the first bitmap packet",
         [](StopBench& f) {
             f.sleeper.onSleep = [&f](int pauses) {
                 if (pauses == 6) {
                     f.cancel.cancel();
                 }
             };
         },
         3, 4, 1 + 5 * 69},
        {"during the size question, answered OK",
         [](StopBench& f) { f.user.onConfirm = [&f] { f.cancel.cancel(); }; }, 3, 400, 1},
    };
    for (const Case& c : cases) {
        StopBench f;
        f.ports.device(3).answer = 'T';
        c.arm(f);
        const LinkResult r = f.send("1", c.cells, c.port);
        f.expectStopped(r, 3, c.what);
        const std::vector<std::uint8_t> written = testing::bytesWritten(f.log, 3);
        const std::size_t probe = c.port ? 0 : 6;  // 'T' and 'A' to 'E'
        EXPECT_EQ(written.size(), c.bytesWritten + (c.bytesWritten > 0 ? probe : 0)) << c.what;
        if (c.bytesWritten == 0) {
            EXPECT_EQ(testing::portsOpened(f.log).back(), 12) << c.what << ": nothing after 12";
        }
        const std::vector<std::string> lines = testing::outline(f.log);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "W 3 02"), 0) << c.what << ": no end";
    }
}

TEST(TransferStop, UploadStopsAfterThePacketBeingWritten) {
    StopBench f;
    f.ports.device(2);
    f.sleeper.onSleep = [&f](int pauses) {
        if (pauses == 3) {
            f.cancel.cancel();
        }
    };
    FontBlockReader blocks = [](int) { return std::array<std::uint8_t, 64>{}; };
    const LinkResult r = uploadInitialScreen(2, blocks, f.ports, f.sleeper, f.user, f.cancel);
    f.expectStopped(r, 2, "upload");
    EXPECT_EQ(testing::bytesWritten(f.log, 2).size(), 3u * 69);
    EXPECT_EQ(testing::sleeps(f.log), (std::vector<int>{40, 40, 40}));
}

TEST(Cancellation, WaitsEndOnTimeOrAtTheRequest) {
    using Clock = Cancellation::Clock;
    Cancellation cancel;
    const auto start = Clock::now();
    EXPECT_TRUE(cancel.waitUntil(start + std::chrono::milliseconds(20)));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(20));

    // A request from another thread wakes a long wait at once.
    testing::Stopwatch stopwatch;
    std::thread stopper([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        cancel.cancel();
    });
    SystemSleeper sleeper(cancel);
    sleeper.sleepMs(5000);
    stopper.join();
    EXPECT_TRUE(cancel.cancelled());
    EXPECT_LT(stopwatch.ms(), 1000);

    // Once made, the request ends every later wait without waiting (well short of the five
    // seconds asked for, however busy the machine).
    const testing::Stopwatch again;
    EXPECT_FALSE(cancel.waitUntil(Clock::now() + std::chrono::seconds(5)));
    cancel.cancel();
    EXPECT_LT(again.ms(), 2500);
}

}  // namespace
}  // namespace varnel
