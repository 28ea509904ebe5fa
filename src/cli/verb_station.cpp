// varnel-cli station: programs the rows of a list on several badges at once, one worker per
// port, as badges are plugged in and pulled out.

#include <unistd.h>

#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>

#include "cli_args.h"
#include "cli_document.h"
#include "cli_interrupt.h"
#include "cli_language.h"
#include "cli_roster.h"
#include "cli_verbs.h"
#include "common/program_folder.h"
#include "encoder/badge_encoder.h"
#include "exit_status.h"
#include "link/path_device_source.h"
#include "link/stream_link_user.h"
#include "link/usb_adapter_source.h"
#include "roster/badge_station.h"
#include "roster/station_jobs.h"

namespace varnel::cli {
namespace {

// Runs the station verb. It builds a Roster as the roster verb does, wraps it in RosterStationJobs
// to hand out rows and keep the record, and runs a BadgeStation over the USB serial adapters or
// the devices named by --port. StationLines turns each port change into a line on the error
// stream. A helper thread waits on the Cancellation that Ctrl+C sets and stops the station. Once
// run returns, the thread is joined, the left-out rows and totals are told, and the exit status is
// chosen.
constexpr const char* kUsage =
    "station TEMPLATE.bge LIST.csv [--lang jp|kr|cn|tr|en|ru] [--record FILE] [--from N]\n"
    "      [--port DEVICE]... [--yes]\n"
    "      programs the list's rows on several badges at once: every badge attached, and every\n"
    "      badge plugged in while it runs, gets the next row; a badge that is done waits to be\n"
    "      pulled out before its port takes the next; a badge pulled out mid-send fails alone\n"
    "      and its row is offered again.  The record (as for roster --send) notes each badge's\n"
    "      port and device serial.  The ports are the USB serial adapters, or the devices\n"
    "      named by --port; --yes sends rows with many words without asking (otherwise they\n"
    "      are left out)\n"
    "      exit 0 every row programmed, 1 a file not read or written, 2 nothing done (the\n"
    "      command line or the template wrong), 130 stopped with Ctrl+C";
constexpr const char* kPrefix = "varnel-cli station: ";

ExitStatus usageError(const std::string& error) {
    std::cerr << kPrefix << (error.empty() ? "" : error + "\n") << "usage: varnel-cli " << kUsage
              << "\n";
    return ExitStatus::NotDone;
}

// Each port's changes of state as lines on the error stream; the percentages are left out.
class StationLines : public StationObserver {
  public:
    // The mutex keeps lines from several callers whole. Sending is told only at 0 percent, so each
    // send gives one line rather than one line per progress step.
    void portChanged(const StationPort& port, const StationTotals& totals) override {
        std::lock_guard lock(mutex_);
        std::string line;
        switch (port.state) {
            case StationState::Waiting:
                line = "waiting";
                break;
            case StationState::Sending:
                if (port.percent != 0) {
                    return;
                }
                line = "sending " + port.name;
                break;
            case StationState::Done:
                line = "done - " + port.name;
                break;
            case StationState::Failed:
                line = "failed - " + port.name + ": " + port.why + "; the row is offered again";
                break;
        }
        std::cerr << kPrefix << port.port << (port.serial.empty() ? "" : " (" + port.serial + ")")
                  << ": " << line << " [" << totals.done << " done, " << totals.failed
                  << " failed, " << totals.sending << " sending]\n";
    }

  private:
    std::mutex mutex_;
};

ExitStatus runStation(const std::vector<std::string>& argv) {
    CliArgs args(argv);
    const std::optional<std::string> lang = args.takeOne("--lang");
    const std::optional<std::string> recordFile = args.takeOne("--record");
    const std::optional<std::string> fromText = args.takeOne("--from");
    const bool yes = args.takeFlag("--yes");
    const bool partial = args.takeFlag(kPartialOption);
    std::vector<std::filesystem::path> named;
    // --port may be repeated, and each occurrence adds one device path.
    while (const std::optional<std::vector<std::string>> port = args.take("--port")) {
        named.emplace_back(port->at(0));
    }
    const std::vector<std::string> rest = args.positional();
    if (!args.error().empty() || rest.size() != 2) {
        return usageError(args.error());
    }
    // Without --from, the rows start at 1.
    const std::optional<long> from =
        fromText ? parseNumber(*fromText, 1, 100000000) : std::optional<long>(1);
    if (!from) {
        return usageError("--from takes a row number from 1");
    }
    std::string inputError;
    const std::optional<RosterInput> input =
        rosterInputOf(rest[0], rest[1], partial, lang, recordFile, inputError);
    if (!input) {
        return usageError(inputError);
    }
    ExitStatus failed = ExitStatus::Done;
    const std::unique_ptr<Roster> roster = openRoster(*input, failed);
    if (!roster) {
        return failed;
    }

    // No person is asked here: the size question is answered by --yes alone, and without --yes the
    // answer is no.
    StreamLinkUser user(std::cerr, kPrefix, false, [yes](const std::string&) { return yes; });
    BadgeEncoder encoder(runningProgramFolder(), user);
    // The rows start at index from-1; for example, --from 5 starts at index 4.
    RosterStationJobs jobs(*roster, encoder, yes, static_cast<std::size_t>(*from - 1));
    std::unique_ptr<SerialDeviceSource> devices;
    // With no --port, the USB serial adapters are watched; otherwise only the named devices are
    // used.
    if (named.empty()) {
        devices = std::make_unique<UsbAdapterSource>();
    } else {
        devices = std::make_unique<PathDeviceSource>(named);
    }
    StationLines lines;
    StationOptions options;
    options.sendLargeBadges = yes;
    BadgeStation station(*devices, jobs, lines, options);

    Cancellation cancel;
    InterruptToCancel interrupt(cancel);
    std::atomic<bool> ended{false};
    std::thread stopper([&] {
        while (!ended) {
            // Polls in 100 ms steps; a false result from waitUntil is taken as the cancel and
            // stops the station, and ended lets the thread leave when run returns on its own.
            if (!cancel.waitUntil(Cancellation::Clock::now() + std::chrono::milliseconds(100))) {
                station.stop();
                return;
            }
        }
    });
    std::cerr << kPrefix << "plug the badges in; Ctrl+C stops\n";
    station.run();
    // ended must be set before the join, or the thread would keep polling and the join would never
    // return.
    ended = true;
    stopper.join();

    for (const auto& [row, why] : jobs.leftOut()) {
        std::cerr << kPrefix << "row " << row + 1 << " left out: " << why << "\n";
    }
    const StationTotals totals = station.totals();
    std::cerr << kPrefix << "badges done: " << totals.done << ", failed: " << totals.failed << "; "
              << roster->programmedCount() << " of " << roster->size() << " rows programmed\n";
    // A record write error is checked before Ctrl+C, so it gives Failed even when the run was
    // stopped.
    if (const Error error = jobs.recordError()) {
        std::cerr << kPrefix << "the record was not written: " << error.explanation << "\n";
        return ExitStatus::Failed;
    }
    // A cancelled run returns the status stoppedBySignal gives for the signal received.
    if (cancel.cancelled()) {
        return stoppedBySignal(interrupt.signal());
    }
    return ExitStatus::Done;
}

const VerbRegistration registration("station", {kUsage, runStation});

}  // namespace
}  // namespace varnel::cli
