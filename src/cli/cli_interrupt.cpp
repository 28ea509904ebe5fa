/*
 * Lets a signal stop a serial transfer in an orderly way. InterruptToCancel installs a handler
 * that cancels a shared Cancellation, and InterruptibleLine wires that same Cancellation into its
 * ports and its sleeper. transferStatus then turns the transfer's result and the signal seen into
 * an exit status. The handler's state lives in file-wide variables that the constructor sets and
 * the destructor restores.
 */
#include "cli_interrupt.h"

#include <csignal>
#include <iostream>

#include "common/port_names.h"
#include "exit_status.h"
#include "link/port_scan.h"

namespace varnel::cli {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

Cancellation* active = nullptr;
volatile std::sig_atomic_t received = 0;
// Each entry stays at the same index as its signal in kSignals, so the destructor can put each
// signal's old action back.
struct sigaction previous[3];

extern "C" void onStopSignal(int number) {
    received = number;
    if (active != nullptr) {
        active->cancel();  // async-signal-safe
    }
    // The next one of the same kind ends the program as it always would.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    // Only the kind of signal just received is reset; the other two still reach this handler.
    sigaction(number, &plain, nullptr);
}

}  // namespace

InterruptToCancel::InterruptToCancel(Cancellation& cancel) {
    active = &cancel;
    // Cleared here, so a signal seen before this object was built does not count for this
    // transfer.
    received = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a question waiting at the terminal returns, so the stop is seen at once.
    action.sa_flags = 0;
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

InterruptToCancel::~InterruptToCancel() {
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
    active = nullptr;
}

int InterruptToCancel::signal() const {
    return received;
}

ExitStatus transferStatus(const LinkResult& result, int signal, const char* prefix,
                          const std::string& where, const std::string& unaskedHint) {
    // Skipped ports are told before the outcome, whatever that outcome is.
    for (const PortRefusal& refused : result.refused) {
        std::cerr << prefix << skippedPortLine(refused) << "\n";
    }
    switch (result.outcome) {
        case LinkOutcome::Completed:
            // Nothing is read back after the probe: only a badge that answered it is known to
            // have been there.
            if (result.answered) {
                std::cerr << prefix << "done\n";
            } else {
                std::cerr << prefix << "sent to " << where
                          << "; no badge was asked whether it is there" << unaskedHint << "\n";
            }
            return ExitStatus::Done;
        case LinkOutcome::Cancelled:
            return ExitStatus::NotDone;  // the document was not sent
        case LinkOutcome::Stopped:
            std::cerr << prefix << "stopped; the port is closed\n";
            // The exit status comes from the signal number the handler recorded.
            return stoppedBySignal(signal);
        case LinkOutcome::PortNotOpened:
        case LinkOutcome::NoBadgeFound:
        case LinkOutcome::WriteFailed:
            // These, and any value the switch does not list, fall through to Failed.
            break;
    }
    return ExitStatus::Failed;
}

namespace {

TermiosOptions stoppedBy(const Cancellation& cancel) {
    TermiosOptions options;
    options.cancel = &cancel;
    return options;
}

}  // namespace

// cancel is declared before ports, so it is already built when stoppedBy hands its address to
// ports.
InterruptibleLine::InterruptibleLine(PortMap map)
    : ports(std::move(map), systemCalls(), stoppedBy(cancel)) {}

ExitStatus InterruptibleLine::status(const LinkResult& result, const char* prefix,
                                     const std::string& unaskedHint,
                                     const std::string& namedDevice) const {
    std::string where = namedDevice;
    // Without a named device, the port's caption is used, followed by its device in parentheses
    // when the result names one.
    if (where.empty()) {
        where =
            portCaption(result.port) + (result.device.empty() ? "" : " (" + result.device + ")");
    }
    return transferStatus(result, interrupt.signal(), prefix, where, unaskedHint);
}

}  // namespace varnel::cli
