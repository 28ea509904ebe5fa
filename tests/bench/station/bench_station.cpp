// Sends a full badge (eight messages, 900 cells) through the badge station to one virtual badge
// taking bytes at 38400 baud, then to four at once, and prints both times and their ratio: the
// lines run in parallel, so four should end within 1.05 times the time of one.  It also checks
// that each badge took every packet whole.  Then four at once from the window's station view,
// with the longest time the window thread went without taking an event.
// Run it on a quiet machine: build/main/tests/bench/station/bench_station

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "common/badge_memory.h"
#include "roster/badge_station.h"
#include "station/station_controller.h"
#include "station/station_window.h"
#include "support/fake_device_source.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace fs = std::filesystem;
using namespace varnel;

namespace {

constexpr int kCells = 900;

// The same full badge for a given number of badges.
struct Copies : StationJobs {
    std::mutex mutex;
    int left;
    int inFlight = 0;
    int passed = 0;
    StationJob job;

    explicit Copies(int n) : left(n) {
        job.name = "full";
        job.sequence = "12345678";
        job.cells = kCells;
        job.image.resize(badge_memory::kSize);
        for (std::size_t i = 0; i < job.image.size(); ++i) {
            job.image[i] = static_cast<std::uint8_t>(i * 13 + 7);
        }
    }
    std::optional<StationJob> take() override {
        std::lock_guard lock(mutex);
        if (left == 0) {
            return std::nullopt;
        }
        --left;
        ++inFlight;
        return job;
    }
    void finished(const StationJob&, const StationBadge& badge) override {
        std::lock_guard lock(mutex);
        --inFlight;
        passed += badge.passed ? 1 : 0;
        if (!badge.passed) {
            std::fprintf(stderr, "a badge failed: %s\n", badge.detail.c_str());
        }
    }
    bool exhausted() const override {
        auto& self = const_cast<Copies&>(*this);
        std::lock_guard lock(self.mutex);
        return left == 0 && inFlight == 0;
    }
};

struct Quiet : StationObserver {
    void portChanged(const StationPort&, const StationTotals&) override {}
};

bool sameImage(const fs::path& dump, const StationJob& job) {
    std::ifstream in(dump, std::ios::binary);
    std::vector<std::uint8_t> memory{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    if (memory.size() != badge_memory::kSize) {
        return false;
    }
    const std::size_t end = badge_memory::kCellBase + 32 * kCells;
    return std::equal(memory.begin() + static_cast<long>(badge_memory::headerOffset(0)),
                      memory.begin() + static_cast<long>(end),
                      job.image.begin() + static_cast<long>(badge_memory::headerOffset(0)));
}

// Seconds for n badges at once, from the start of the run to its end.
double run(int n, bool& allWhole) {
    testing::TempFolder scratch;
    testing::FakeDeviceSource devices;
    std::vector<std::unique_ptr<testing::BadgeProcess>> badges;
    for (int i = 0; i < n; ++i) {
        const fs::path dump = scratch / ("badge" + std::to_string(i) + ".bin");
        badges.push_back(std::make_unique<testing::BadgeProcess>(
            scratch / ("badge" + std::to_string(i)),
            std::vector<std::string>{"--baud", "38400", "--dump", dump.string()}));
        devices.plug(testing::deviceAt(badges.back()->device()));
    }
    devices.takeEvents();
    Copies jobs(n);
    Quiet quiet;
    StationOptions options;
    options.sendLargeBadges = true;
    BadgeStation station(devices, jobs, quiet, options);
    const auto start = std::chrono::steady_clock::now();
    station.run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < n; ++i) {
        badges[static_cast<std::size_t>(i)]->stop();
        allWhole =
            allWhole && sameImage(scratch / ("badge" + std::to_string(i) + ".bin"), jobs.job);
    }
    allWhole = allWhole && jobs.passed == n;
    return seconds;
}

// The test's devices, handed to the window's station.
class SharedDevices : public SerialDeviceSource {
  public:
    explicit SharedDevices(std::shared_ptr<testing::FakeDeviceSource> devices)
        : devices_(std::move(devices)) {}
    std::vector<SerialDeviceInfo> devices() override { return devices_->devices(); }
    int monitorDescriptor() override { return devices_->monitorDescriptor(); }
    std::vector<DeviceEvent> takeEvents() override { return devices_->takeEvents(); }

  private:
    std::shared_ptr<testing::FakeDeviceSource> devices_;
};

// Four badges from the station view: seconds until all four are done, and the longest time the
// window thread was held meanwhile.
double runWindow(qint64& longestMs) {
    testing::TempFolder scratch;
    auto devices = std::make_shared<testing::FakeDeviceSource>();
    std::vector<std::unique_ptr<testing::BadgeProcess>> badges;
    for (int i = 0; i < 4; ++i) {
        badges.push_back(std::make_unique<testing::BadgeProcess>(
            scratch / ("badge" + std::to_string(i)), std::vector<std::string>{"--baud", "38400"}));
        devices->plug(testing::deviceAt(badges.back()->device(), "1a86", "7523"));
    }
    StationController station(nullptr);
    station.setDevicesFactory([devices] { return std::make_unique<SharedDevices>(devices); });
    StationWindow view(station, nullptr);
    view.show();
    int done = 0;
    QObject::connect(&station, &StationController::portChanged,
                     [&](const StationPort& port, const StationTotals&) {
                         if (port.state == StationState::Done && ++done == 4) {
                             QApplication::quit();
                         }
                     });
    QElapsedTimer wall;
    QElapsedTimer sinceTick;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestMs = std::max(longestMs, sinceTick.elapsed());
        sinceTick.restart();
    });
    Copies copies(1);
    wall.start();
    sinceTick.start();
    probe.start();
    station.start(copies.job, true);
    QApplication::exec();
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    station.stop();
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    bool whole = true;
    const double one = run(1, whole);
    const double four = run(4, whole);
    std::printf("one badge:   %.2f s\n", one);
    std::printf("four badges: %.2f s\n", four);
    std::printf("ratio:       %.3f (aim: at most 1.05)\n", four / one);
    std::printf("every badge holds the image: %s\n", whole ? "yes" : "NO");
    qint64 longestMs = 0;
    const double window = runWindow(longestMs);
    std::printf(
        "four badges from the station view: %.2f s (ratio %.3f); window thread held at "
        "most %lld ms\n",
        window, window / one, static_cast<long long>(longestMs));
    return whole ? 0 : 1;
}
