#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/error.h"
#include "link/cancellation.h"
#include "link/serial_device_source.h"
#include "link/serial_port.h"
#include "link/sleeper.h"

namespace varnel {

// One badge's work at the station: what goes to it, and for which row.
struct StationJob {
    std::size_t row = 0;  // the roster's row (0-based); 0 for the open document
    std::string name;     // the row's values as the user knows it
    std::string sequence;
    std::vector<std::uint8_t> image;  // the whole badge memory image
    int cells = 0;
};

// How a badge at the station went.
struct StationBadge {
    std::string port;    // the port the badge was on: its device node
    std::string device;  // the device and its serial number: "/dev/ttyUSB0, serial A1B2"
    bool passed = false;
    std::string detail;  // why it failed
};

// Where the station's work comes from: the rows of a roster, or the open document for every
// badge.  The workers call it one at a time.
class StationJobs {
  public:
    virtual ~StationJobs() = default;
    // The next badge's work; nothing when none is left for now.
    virtual std::optional<StationJob> take() = 0;
    // A badge ended: recorded; a failed badge's work is offered again.
    virtual void finished(const StationJob& job, const StationBadge& badge) = 0;
    // No work is left, none is being done.
    virtual bool exhausted() const = 0;
};

enum class StationState {
    Waiting,  // no badge, or nothing left to program
    Sending,  // percent says how far
    Done,     // name: the row's; the badge waits to be pulled out
    Failed,   // why; the badge waits to be pulled out, its row is offered again
};

// Why a badge at the station failed, for a view that says it in its own words.
enum class StationFailure {
    None,
    PulledOut,  // the badge went while it was programmed
    Stopped,    // the run was stopped
    NoAnswer,   // nothing answered the probe on the port
    Line,       // the port or the line failed: StationPort::error says how
};

// One port of the station as the views show it.
struct StationPort {
    std::string port;    // the device node
    std::string serial;  // the adapter's serial number, when it has one
    StationState state = StationState::Waiting;
    int percent = 0;
    std::string name;
    std::string why;  // in English, as the record keeps it
    StationFailure failure = StationFailure::None;
    Error error;  // the port's fault (StationFailure::Line), when there was one
};

struct StationTotals {
    int done = 0;
    int failed = 0;
    int sending = 0;
};

// Told of every change, from the workers' threads.
class StationObserver {
  public:
    virtual ~StationObserver() = default;
    virtual void portChanged(const StationPort& port, const StationTotals& totals) = 0;
};

struct StationOptions {
    // The answer to the question before a badge with many cells (OK when true).
    bool sendLargeBadges = false;
};

// Programs several badges at once: one worker per port, each with its own line and its own
// pauses.  Each badge there at the start and each plugged in later gets the next work; a badge
// that is done (or failed) waits to be pulled out before its port takes the next, so none is
// programmed twice; a badge pulled out mid-send fails alone and its work is offered again.
class BadgeStation {
  public:
    // The serial ports of one worker, for its device, stopped by its cancellation.
    using PortsFactory = std::function<std::unique_ptr<SerialPorts>(
        const std::filesystem::path& device, const Cancellation& cancel)>;
    using SleeperFactory = std::function<std::unique_ptr<Sleeper>(const Cancellation& cancel)>;

    BadgeStation(SerialDeviceSource& devices, StationJobs& jobs, StationObserver& observer,
                 StationOptions options = {}, PortsFactory ports = {}, SleeperFactory sleeper = {});
    ~BadgeStation();

    BadgeStation(const BadgeStation&) = delete;
    BadgeStation& operator=(const BadgeStation&) = delete;

    // Runs until every job is done and no badge is being programmed, or until stop().
    void run();
    // Ends the run: the workers stop after the packet being written.  From any thread.
    void stop();
    StationTotals totals() const;

  private:
    struct Worker;

    void attach(const SerialDeviceInfo& device);
    void detach(const std::filesystem::path& node);
    void work(Worker& worker);
    void tell(const Worker& worker);
    bool busy() const;

    SerialDeviceSource& devices_;
    StationJobs& jobs_;
    StationObserver& observer_;
    StationOptions options_;
    PortsFactory portsFactory_;
    SleeperFactory sleeperFactory_;

    mutable std::mutex mutex_;
    std::map<std::filesystem::path, std::unique_ptr<Worker>> workers_;
    std::vector<std::unique_ptr<Worker>> gone_;
    StationTotals totals_;
    std::atomic<bool> stopping_{false};
    int wake_[2] = {-1, -1};
};

}  // namespace varnel
