// The badge station with three virtual badges: plugged in, programmed at the same time, one
// pulled out mid-send, another plugged in for its work; each badge's memory checked.

#include "roster/badge_station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>

#include "common/badge_memory.h"
#include "support/fake_device_source.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::BadgeProcess;

// Enough bitmap cells that a badge takes a few seconds at 38400 baud with its pauses.
constexpr int kCells = 120;

// A job whose image says which row it is in every byte it sends.
StationJob jobFor(std::size_t row) {
    StationJob job;
    job.row = row;
    job.name = "row " + std::to_string(row + 1);
    job.sequence = "1";
    job.cells = kCells;
    job.image.assign(badge_memory::kSize, 0);
    for (std::size_t i = 0; i < badge_memory::kSize; ++i) {
        job.image[i] = static_cast<std::uint8_t>((i * 7 + row * 31 + 1) & 0xFF);
    }
    return job;
}

// Rows handed out in order; a failed row goes back to the front.
struct RowJobs : StationJobs {
    std::mutex mutex;
    std::deque<std::size_t> waiting{0, 1, 2};
    int inFlight = 0;
    std::vector<std::pair<StationJob, StationBadge>> ended;

    std::optional<StationJob> take() override {
        std::lock_guard lock(mutex);
        if (waiting.empty()) {
            return std::nullopt;
        }
        const std::size_t row = waiting.front();
        waiting.pop_front();
        ++inFlight;
        return jobFor(row);
    }
    void finished(const StationJob& job, const StationBadge& badge) override {
        std::lock_guard lock(mutex);
        --inFlight;
        ended.emplace_back(job, badge);
        if (!badge.passed) {
            waiting.push_front(job.row);
        }
    }
    bool exhausted() const override {
        auto& self = const_cast<RowJobs&>(*this);
        std::lock_guard lock(self.mutex);
        return waiting.empty() && inFlight == 0;
    }
};

// Every change the station told, and a way to wait for one.
struct Watcher : StationObserver {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, StationPort> ports;
    std::vector<StationPort> failed;
    int mostSending = 0;

    void portChanged(const StationPort& port, const StationTotals& totals) override {
        std::lock_guard lock(mutex);
        ports[port.port] = port;
        if (port.state == StationState::Failed) {
            failed.push_back(port);
        }
        mostSending = std::max(mostSending, totals.sending);
        changed.notify_all();
    }
    bool waitFor(const std::function<bool()>& until, int seconds = 30) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(seconds), until);
    }
};

std::vector<std::uint8_t> readDump(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the badge holds where Send writes: the header of message 1 and the used bitmap cells.
void expectHolds(const std::vector<std::uint8_t>& memory, const StationJob& job) {
    ASSERT_EQ(memory.size(), badge_memory::kSize);
    const std::size_t header = badge_memory::headerOffset(0);
    EXPECT_TRUE(std::equal(memory.begin() + static_cast<long>(header),
                           memory.begin() + static_cast<long>(header + 256),
                           job.image.begin() + static_cast<long>(header)))
        << job.name;
    const std::size_t cells = badge_memory::kCellBase;
    const std::size_t end = cells + 32 * kCells;
    EXPECT_TRUE(std::equal(memory.begin() + static_cast<long>(cells),
                           memory.begin() + static_cast<long>(end),
                           job.image.begin() + static_cast<long>(cells)))
        << job.name;
}

TEST(BadgeStation, ThreeBadgesAtOnceOnePulledOutItsRowOfferedAgain) {
    testing::TempFolder scratch;
    testing::FakeDeviceSource devices;
    RowJobs jobs;
    Watcher watcher;
    BadgeStation station(devices, jobs, watcher);

    struct Badge {
        std::unique_ptr<BadgeProcess> process;
        fs::path dump;
        std::string node;
    };
    auto plugIn = [&](int n) {
        Badge b;
        b.dump = scratch / ("badge" + std::to_string(n) + ".bin");
        b.process = std::make_unique<BadgeProcess>(
            scratch / ("badge" + std::to_string(n)),
            std::vector<std::string>{"--baud", "38400", "--dump", b.dump.string()});
        EXPECT_TRUE(b.process->started());
        b.node = b.process->device().string();
        SerialDeviceInfo device = testing::deviceAt(b.node, "1a86", "7523");
        device.serial = "S" + std::to_string(n);
        devices.plug(device);
        return b;
    };
    std::vector<Badge> badges;
    for (int n = 1; n <= 3; ++n) {
        badges.push_back(plugIn(n));
    }
    // The run ends by itself once every row is programmed; a run that does not is stopped, so a
    // failed expectation does not leave it running.
    std::atomic<bool> ended{false};
    std::thread run([&] {
        station.run();
        ended = true;
    });
    struct Joiner {
        BadgeStation& station;
        std::thread& run;
        ~Joiner() {
            station.stop();
            run.join();
        }
    } joiner{station, run};

    // All three are programmed at the same time.
    ASSERT_TRUE(watcher.waitFor([&] { return watcher.mostSending == 3; }));
    // The second badge is pulled out a third of the way through.
    const std::string pulled = badges[1].node;
    ASSERT_TRUE(watcher.waitFor([&] {
        const StationPort& p = watcher.ports[pulled];
        return p.state == StationState::Sending && p.percent >= 30;
    }));
    badges[1].process->stop();
    devices.unplug(pulled);

    // The others finish; the pulled one failed alone.
    ASSERT_TRUE(watcher.waitFor([&] {
        return watcher.ports[badges[0].node].state == StationState::Done &&
               watcher.ports[badges[2].node].state == StationState::Done;
    }));
    {
        std::lock_guard lock(jobs.mutex);
        ASSERT_EQ(jobs.ended.size(), 3u);
        const auto failed = std::find_if(jobs.ended.begin(), jobs.ended.end(),
                                         [](const auto& e) { return !e.second.passed; });
        ASSERT_NE(failed, jobs.ended.end());
        EXPECT_EQ(failed->second.port, pulled);
        EXPECT_EQ(failed->second.device, pulled + ", serial S2");
        EXPECT_FALSE(failed->second.detail.empty());
        // The view was told why, in a form it can say in its own words.
        std::lock_guard seen(watcher.mutex);
        ASSERT_EQ(watcher.failed.size(), 1u);
        EXPECT_EQ(watcher.failed[0].port, pulled);
        EXPECT_EQ(watcher.failed[0].serial, "S2");
        EXPECT_TRUE(
            watcher.failed[0].failure == StationFailure::PulledOut ||
            (watcher.failed[0].failure == StationFailure::Line && !watcher.failed[0].error.ok()))
            << watcher.failed[0].why;
        // Its row is offered again.
        EXPECT_EQ(jobs.waiting, std::deque<std::size_t>{failed->first.row});
    }

    // A badge plugged in again takes the row offered again; then the run ends by itself.
    badges.push_back(plugIn(4));
    for (int waited = 0; waited < 600 && !ended; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(ended);

    std::lock_guard lock(jobs.mutex);
    ASSERT_EQ(jobs.ended.size(), 4u);
    std::set<std::size_t> programmed;
    for (const auto& [job, badge] : jobs.ended) {
        if (!badge.passed) {
            continue;
        }
        programmed.insert(job.row);
        // The badge on that port last: a port pulled out and plugged again may have its name back.
        const auto on = std::find_if(badges.rbegin(), badges.rend(),
                                     [&](const Badge& b) { return b.node == badge.port; });
        ASSERT_NE(on, badges.rend());
        EXPECT_NE(on->process.get(), badges[1].process.get());
        on->process->stop();
        expectHolds(readDump(on->dump), job);
    }
    EXPECT_EQ(programmed, (std::set<std::size_t>{0, 1, 2}));
    const StationTotals totals = station.totals();
    EXPECT_EQ(totals.done, 3);
    EXPECT_EQ(totals.failed, 1);
    EXPECT_EQ(totals.sending, 0);
}

}  // namespace
}  // namespace varnel
