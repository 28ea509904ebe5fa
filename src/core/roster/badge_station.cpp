/*
 * Programs every badge plugged into the station, one worker thread per serial device node. run
 * attaches the devices present at the start, then follows the monitor's events, or without a
 * monitor a fresh device list on each pass. Each worker takes one job, programs it through a port
 * map of its own, retrying while no badge answers, and reports the outcome to the jobs. Workers
 * update their shown port and the shared totals under mutex_ and tell the observer outside it.
 * stop and the end of run cancel the workers and join them.
 */
#include "roster/badge_station.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "common/badge_memory.h"
#include "link/badge_send.h"
#include "link/link_user.h"
#include "link/port_map.h"
#include "link/termios_serial_ports.h"
#include "roster/roster_send.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

// Each worker opens its own device as port 1 of a map of its own.
constexpr int kWorkerPort = 1;
// How often the run looks at the workers when no device comes or goes.
constexpr int kLookMs = 50;
// A badge just plugged in may take a moment before it answers the probe: it is asked again
// this often, this long apart, before its port counts as failed.
constexpr int kProbeAttempts = 5;
// A port waits at most four pauses of 300 ms (the last attempt does not wait) before it counts as
// failed.
constexpr int kProbeAgainMs = 300;

// A worker's side of the transfer: the progress becomes the port's percent, and what went wrong
// becomes the port's why.
class WorkerUser : public LinkUser {
  public:
    // sendLarge is the answer to every confirm the transfer asks.
    WorkerUser(bool sendLarge, std::function<void(int)> percent)
        : sendLarge_(sendLarge), percent_(std::move(percent)) {}

    // Only the first message is kept. work clears why before each attempt, so the why belongs to
    // the last attempt.
    void message(const std::string& text) override {
        if (why.empty()) {
            why = text;
        }
    }
    bool confirm(const std::string&) override { return sendLarge_; }
    void portsOpened(const std::vector<int>&) override {}
    void badgeAnswered(int) override {}
    // Going through message means "no badge answered" becomes the why only when nothing was said
    // before it.
    void noBadgeFound() override { message("no badge answered"); }
    void sendingMessages(const std::string&) override {}
    // A range of zero or below is ignored, so progress stays silent and never divides by zero.
    void progressRange(int bytes) override {
        if (bytes > 0) {
            maximum_ = bytes;
        }
    }
    // Counted in long long so bytes * 100 cannot overflow. Example: 512 of 2048 gives 25, and 520
    // still gives 25, so the observer is not told again.
    void progress(int bytes) override {
        if (maximum_ > 0) {
            const int now = static_cast<int>(static_cast<long long>(bytes) * 100 / maximum_);
            if (now != shown_) {
                shown_ = now;
                percent_(now);
            }
        }
    }
    void lineEnded(bool) override {}

    std::string why;

  private:
    bool sendLarge_;
    std::function<void(int)> percent_;
    int maximum_ = 0;
    // Starting at -1 makes the first progress, even 0 percent, get reported.
    int shown_ = -1;
};

// Gives the node path, followed by ", serial " and the serial number when the device has one.
std::string deviceWords(const SerialDeviceInfo& device) {
    return device.serial.empty() ? device.node.string()
                                 : device.node.string() + ", serial " + device.serial;
}

}  // namespace

// detach sets pulled before cancelling, so the worker can name the failure PulledOut. ended is the
// worker's last step.
struct BadgeStation::Worker {
    SerialDeviceInfo device;
    StationPort shown;
    Cancellation cancel;
    std::thread thread;
    std::atomic<bool> pulled{false};
    std::atomic<bool> ended{false};
};

BadgeStation::BadgeStation(SerialDeviceSource& devices, StationJobs& jobs,
                           StationObserver& observer, StationOptions options, PortsFactory ports,
                           SleeperFactory sleeper)
    : devices_(devices),
      jobs_(jobs),
      observer_(observer),
      options_(options),
      portsFactory_(std::move(ports)),
      sleeperFactory_(std::move(sleeper)) {
    // The default ports pin the worker's device as port 1 of its own map. They are opened through
    // termios and given the worker's cancellation.
    if (!portsFactory_) {
        portsFactory_ = [](const fs::path& device, const Cancellation& cancel) {
            PortMap map("/nonexistent", [] { return std::vector<fs::path>{}; });
            map.pin(kWorkerPort, device);
            TermiosOptions termios;
            termios.cancel = &cancel;
            return std::make_unique<TermiosSerialPorts>(std::move(map), systemCalls(), termios);
        };
    }
    if (!sleeperFactory_) {
        sleeperFactory_ = [](const Cancellation& cancel) {
            return std::make_unique<SystemSleeper>(cancel);
        };
    }
    // If the pipe fails, both ends become -1. stop then skips its write, and poll ignores a
    // negative descriptor.
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) {
        wake_[0] = wake_[1] = -1;
    }
}

// stop comes first, so attach refuses new workers. The threads are gathered under the lock but
// joined outside it, because a worker's tell takes mutex_.
BadgeStation::~BadgeStation() {
    stop();
    std::vector<Worker*> all;
    {
        std::lock_guard lock(mutex_);
        for (auto& [node, worker] : workers_) {
            all.push_back(worker.get());
        }
        for (auto& worker : gone_) {
            all.push_back(worker.get());
        }
    }
    for (Worker* worker : all) {
        if (worker->thread.joinable()) {
            worker->thread.join();
        }
    }
    for (int fd : wake_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// Cancels each current worker. The byte in the non-blocking wake pipe makes run's poll return
// without waiting out kLookMs.
void BadgeStation::stop() {
    stopping_ = true;
    std::lock_guard lock(mutex_);
    for (auto& [node, worker] : workers_) {
        worker->cancel.cancel();
    }
    if (wake_[1] >= 0) {
        const char c = 's';
        [[maybe_unused]] ssize_t n = ::write(wake_[1], &c, 1);
    }
}

StationTotals BadgeStation::totals() const {
    std::lock_guard lock(mutex_);
    return totals_;
}

// The port and the totals are copied under the lock, and the observer is called outside it, so an
// observer that calls totals() or busy() does not lock the non-recursive mutex_ twice.
void BadgeStation::tell(const Worker& worker) {
    StationPort shown;
    StationTotals totals;
    {
        std::lock_guard lock(mutex_);
        shown = worker.shown;
        totals = totals_;
    }
    observer_.portChanged(shown, totals);
}

// A node that already has a worker is ignored, so one badge gets one job until it is detached.
// After stop, every device is ignored. The Worker lives in a unique_ptr, so its address stays
// fixed for the thread.
void BadgeStation::attach(const SerialDeviceInfo& device) {
    Worker* worker = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || workers_.count(device.node) != 0) {
            return;
        }
        auto made = std::make_unique<Worker>();
        made->device = device;
        made->shown.port = device.node.string();
        made->shown.serial = device.serial;
        worker = made.get();
        workers_[device.node] = std::move(made);
    }
    worker->thread = std::thread([this, worker] { work(*worker); });
}

// The worker leaves the map under the lock and is joined outside it, since its own tell needs
// mutex_. It is then kept in gone_ rather than destroyed.
void BadgeStation::detach(const fs::path& node) {
    std::unique_ptr<Worker> worker;
    {
        std::lock_guard lock(mutex_);
        auto found = workers_.find(node);
        if (found == workers_.end()) {
            return;
        }
        worker = std::move(found->second);
        workers_.erase(found);
    }
    // A badge pulled out mid-send: its transfer stops at once instead of waiting on a line
    // that is gone.
    worker->pulled = true;
    worker->cancel.cancel();
    if (worker->thread.joinable()) {
        worker->thread.join();
    }
    // The observer gets a StationPort with only the port name set in place of the finished
    // worker's state.
    StationPort waiting;
    waiting.port = node.string();
    StationTotals totals;
    {
        std::lock_guard lock(mutex_);
        totals = totals_;
        gone_.push_back(std::move(worker));
    }
    observer_.portChanged(waiting, totals);
}

// Each worker takes at most one job. With none left, it reports its port as it is and ends.
void BadgeStation::work(Worker& worker) {
    std::optional<StationJob> job = jobs_.take();
    if (!job) {
        tell(worker);
        worker.ended = true;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        worker.shown.state = StationState::Sending;
        worker.shown.name = job->name;
        // The job counts as sending before programming starts, so busy() holds run in its loop
        // until the outcome is counted.
        ++totals_.sending;
    }
    tell(worker);
    WorkerUser user(options_.sendLargeBadges, [this, &worker](int percent) {
        {
            std::lock_guard lock(mutex_);
            worker.shown.percent = percent;
        }
        tell(worker);
    });
    RosterBadge badge;
    badge.row = job->row;
    badge.sequence = job->sequence;
    badge.image = job->image;
    badge.cells = job->cells;
    // The job's image is resized to the badge memory size: cut, or padded with value-initialized
    // elements.
    badge.image.resize(badge_memory::kSize);
    LinkResult result;
    // Each attempt gets fresh ports and a fresh sleeper. Only NoBadgeFound is retried, and a false
    // from waitUntil ends the retries at once.
    for (int attempt = 1; attempt <= kProbeAttempts; ++attempt) {
        std::unique_ptr<SerialPorts> ports = portsFactory_(worker.device.node, worker.cancel);
        std::unique_ptr<Sleeper> sleeper = sleeperFactory_(worker.cancel);
        user.why.clear();
        result =
            programRosterBadge(badge, kWorkerPort, true, *ports, *sleeper, user, worker.cancel);
        if (result.outcome != LinkOutcome::NoBadgeFound || attempt == kProbeAttempts ||
            !worker.cancel.waitUntil(Cancellation::Clock::now() +
                                     std::chrono::milliseconds(kProbeAgainMs))) {
            break;
        }
    }

    StationBadge outcome;
    outcome.port = worker.device.node.string();
    outcome.device = deviceWords(worker.device);
    // Passing needs both a completed transfer and an answer from the badge.
    outcome.passed = result.outcome == LinkOutcome::Completed && result.answered;
    StationFailure failure = StationFailure::None;
    // Pulled and stopped are checked first, so a cancel from detach or stop is named as such
    // rather than as a line error. A completed transfer with no answer counts as NoAnswer.
    if (!outcome.passed) {
        if (worker.pulled) {
            failure = StationFailure::PulledOut;
            outcome.detail = "pulled out while it was programmed";
        } else if (stopping_) {
            failure = StationFailure::Stopped;
            outcome.detail = "stopped";
        } else if (result.outcome == LinkOutcome::NoBadgeFound ||
                   result.outcome == LinkOutcome::Completed) {
            failure = StationFailure::NoAnswer;
            outcome.detail = "no badge answered";
        } else {
            failure = StationFailure::Line;
            outcome.detail = linkOutcomeWords(result.outcome);
            // The error's own explanation wins over the first message the transfer gave.
            const std::string why =
                !result.error.explanation.empty() ? result.error.explanation : user.why;
            if (!why.empty()) {
                outcome.detail += ": " + why;
            }
        }
    }
    // The jobs hear of the outcome before sending drops. That way, when run sees !busy(), every
    // outcome has already been handed over.
    jobs_.finished(*job, outcome);
    {
        std::lock_guard lock(mutex_);
        --totals_.sending;
        worker.shown.state = outcome.passed ? StationState::Done : StationState::Failed;
        // A failed badge keeps the last percent it reached.
        worker.shown.percent = outcome.passed ? 100 : worker.shown.percent;
        worker.shown.why = outcome.detail;
        worker.shown.failure = failure;
        worker.shown.error = result.error;
        // The conditional picks which counter is incremented: done or failed.
        ++(outcome.passed ? totals_.done : totals_.failed);
    }
    tell(worker);
    worker.ended = true;
}

bool BadgeStation::busy() const {
    std::lock_guard lock(mutex_);
    return totals_.sending > 0;
}

void BadgeStation::run() {
    for (const SerialDeviceInfo& device : devices_.devices()) {
        attach(device);
    }
    const int monitor = devices_.monitorDescriptor();
    while (!stopping_) {
        pollfd fds[2] = {{monitor, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        ::poll(fds, 2, kLookMs);
        for (const DeviceEvent& event : devices_.takeEvents()) {
            if (event.kind == DeviceEvent::Kind::Added) {
                attach(event.device);
            } else {
                detach(event.device.node);
            }
        }
        // Missing nodes are detached before present ones are attached. attach ignores the nodes
        // that still have a worker.
        if (monitor < 0) {
            // Without a monitor the devices are compared with those the workers have.
            std::vector<SerialDeviceInfo> present = devices_.devices();
            std::vector<fs::path> missing;
            {
                std::lock_guard lock(mutex_);
                for (const auto& entry : workers_) {
                    const fs::path& node = entry.first;
                    if (std::none_of(
                            present.begin(), present.end(),
                            [&node](const SerialDeviceInfo& d) { return d.node == node; })) {
                        missing.push_back(node);
                    }
                }
            }
            for (const fs::path& node : missing) {
                detach(node);
            }
            for (const SerialDeviceInfo& device : present) {
                attach(device);
            }
        }
        // The loop ends once no job is left and no worker is sending.
        if (jobs_.exhausted() && !busy()) {
            break;
        }
    }
    // Setting stopping_ makes attach refuse devices from here on. The workers are cancelled under
    // the lock and joined outside it, and they stay in workers_ for the destructor.
    stopping_ = true;
    std::vector<Worker*> running;
    {
        std::lock_guard lock(mutex_);
        for (auto& [node, worker] : workers_) {
            worker->cancel.cancel();
            running.push_back(worker.get());
        }
    }
    for (Worker* worker : running) {
        if (worker->thread.joinable()) {
            worker->thread.join();
        }
    }
}

}  // namespace varnel
