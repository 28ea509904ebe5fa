/*
 * Finds or opens the port a transfer uses and probes it for the badge. probe() sets the badge's
 * line and read time-outs, writes 'T' and waits for that same byte. scanForBadge() runs the probe
 * over a range of port numbers, and choosePort() runs it on the user's one port or calls the scan.
 * Each port that fails the probe is closed before the next is tried, so only the answering port is
 * left open. For a Send, writeLetters() follows the answer, and a rejection is kept in writeError
 * without ending the choice.
 */
#include "link/port_scan.h"

#include <string>

#include "common/port_names.h"
#include "link/port_messages.h"

namespace varnel {

namespace {

// The probe byte; the badge counts as present only when this same byte comes back.
constexpr std::uint8_t kProbe = 'T';
// Used as both the total and the between-bytes read time-out of the probe.
constexpr int kProbeTimeoutMs = 10;

// These kinds mean a device is there but could not be used, so the scan lists the port; any other
// failure to open skips the port without a word.
bool existsButRefused(const SerialError& error) {
    return error.kind == SerialErrorKind::NoPermission || error.kind == SerialErrorKind::Busy ||
           error.kind == SerialErrorKind::IoError;
}

// Sets up and probes an open port; true when the badge answered.  A port that cannot be set up
// gives its error.
bool probe(SerialPorts& ports, int port, SerialError& setUp) {
    setUp = ports.setLine(port, kBadgeLine);
    if (setUp.ok()) {
        setUp = ports.setReadTimeouts(port, kProbeTimeoutMs, kProbeTimeoutMs);
    }
    if (!setUp.ok()) {
        return false;
    }
    // A rejected probe write ends the probe with setUp still ok, so callers treat it as no answer
    // rather than as a refusal.
    if (!ports.writeByte(port, kProbe).ok()) {
        return false;
    }
    ReadResult answer = ports.readByte(port);
    // No byte within the time-out, a read error or any byte other than 'T' all count as no answer.
    return answer.error.ok() && answer.byte == kProbe;
}

// After the badge answered the probe of a Send: the letters 'A' to 'E', each followed by a read
// whose outcome is not looked at.  A rejected write ends them.
SerialError writeLetters(SerialPorts& ports, int port) {
    for (std::uint8_t letter = 'A'; letter <= 'E'; ++letter) {
        SerialError written = ports.writeByte(port, letter);
        if (!written.ok()) {
            return written;
        }
        ports.readByte(port);
    }
    return SerialError::none();
}

}  // namespace

// Indexes 1 to 10 pass through unchanged (5 gives port 5); 0 for AUTO, -1 for no selection and
// anything above 10 give nothing, which means the scan.
std::optional<int> portFromComBoxIndex(int index) {
    if (index >= 1 && index <= 10) {
        return index;
    }
    return std::nullopt;
}

std::string cannotOpenMessage(const char* text, const SerialError& error) {
    std::string message = text;
    // With no explanation the message is the fixed text alone, with no trailing newline.
    if (!error.explanation.empty()) {
        message += "\n" + error.explanation;
    }
    return message;
}

std::string skippedPortLine(const PortRefusal& refused) {
    // An empty PortTexts is passed, for the English line.
    return varnel::skippedPortLine(refused.port, refused.error, nullptr);
}

ScanOutcome scanForBadge(ScanKind kind, SerialPorts& ports, LinkUser& user,
                         const Cancellation& cancel) {
    ScanOutcome outcome;
    const bool send = kind == ScanKind::Send;
    // Send runs from kLastPortNumber (20) down to 1 and Upload from 1 up to 8; the loop stops at
    // last + step, so at 0 for Send and at 9 for Upload.
    const int first = send ? kLastPortNumber : 1;
    const int last = send ? 1 : 8;
    const int step = send ? -1 : 1;
    std::vector<int> opened;
    for (int port = first; port != last + step; port += step) {
        // Checked before each open, so a stop never leaves a scanned port open: a port that failed
        // was closed before the loop came back here.
        if (cancel.cancelled()) {
            outcome.stopped = true;
            return outcome;
        }
        SerialError refused = ports.open(port);
        if (!refused.ok()) {
            if (existsButRefused(refused)) {
                outcome.refused.push_back({port, refused});
            }
            continue;
        }
        if (send) {
            // The list grows by every port that opened and keeps ports that were later closed
            // after failing the probe.
            opened.push_back(port);
            user.portsOpened(opened);
        }
        SerialError setUp;
        if (!probe(ports, port, setUp)) {
            // Only a setup failure is listed; a port that simply did not answer is closed
            // silently.
            if (!setUp.ok()) {
                outcome.refused.push_back({port, setUp});
            }
            ports.close(port);
            continue;
        }
        // The answering port stays open and the scan ends here; for a Send the letters follow at
        // once.
        outcome.port = port;
        if (send) {
            user.badgeAnswered(port);
            outcome.writeError = writeLetters(ports, port);
        }
        return outcome;
    }
    return outcome;
}

std::string noAnswerMessage(int port, const std::string& device) {
    return noAnswerLine(port, device, nullptr);
}

PortChoice choosePort(ScanKind kind, std::optional<int> chosen, const char* cannotOpenText,
                      SerialPorts& ports, LinkUser& user, const Cancellation& cancel, bool check) {
    PortChoice choice;
    if (chosen) {
        choice.port = *chosen;
        SerialError opened = ports.open(choice.port);
        if (!opened.ok()) {
            user.portNotOpened(cannotOpenText, opened);
            user.lineEnded(false);
            choice.ended = LinkResult{LinkOutcome::PortNotOpened, 0, opened, {}};
            return choice;
        }
        choice.device = ports.deviceName(choice.port);
        // Without a check, answered stays false and scan stays empty: the port is handed over
        // unprobed.
        if (!check) {
            return choice;
        }
        // Asked as the scan asks: a port whose line cannot be set up is one that did not open.
        SerialError setUp;
        if (!probe(ports, choice.port, setUp)) {
            ports.close(choice.port);
            if (!setUp.ok()) {
                user.portNotOpened(cannotOpenText, setUp);
                user.lineEnded(false);
                choice.ended = LinkResult{LinkOutcome::PortNotOpened, 0, setUp, {}};
            } else {
                // Port 0 makes the message name the device alone, for a port the user gave by its
                // path.
                user.noAnswer(ports.namedByPath(choice.port) ? 0 : choice.port, choice.device);
                choice.ended = LinkResult{LinkOutcome::NoBadgeFound, 0, {}, {}};
            }
            return choice;
        }
        choice.answered = true;
        if (kind == ScanKind::Send) {
            // A rejected letter is kept in scan.writeError; the choice still stands, with the port
            // open.
            choice.scan.writeError = writeLetters(ports, choice.port);
        }
        return choice;
    }
    choice.scan = scanForBadge(kind, ports, user, cancel);
    // Either failed result carries the refused ports so they can still be reported.
    if (choice.scan.stopped) {
        user.lineEnded(false);
        choice.ended = LinkResult{LinkOutcome::Stopped, 0, {}, choice.scan.refused};
    } else if (!choice.scan.port) {
        user.noBadgeFound();
        choice.ended = LinkResult{LinkOutcome::NoBadgeFound, 0, {}, choice.scan.refused};
    } else {
        choice.port = *choice.scan.port;
        choice.answered = true;
        choice.device = ports.deviceName(choice.port);
    }
    return choice;
}

}  // namespace varnel
