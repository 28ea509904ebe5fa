/*
 * Implements the fake serial ports and the helpers that read their log. Each port call appends a
 * LinkEvent before any check, so refused calls appear in the log, and refused writes appear in
 * bytesWritten too. Per-port maps keep the configured devices, the open ports, the bytes each side
 * sent and the counts of accepted writes and drains. The onOpen and onWrite hooks let a test act
 * at a chosen call. outline turns the log into short lines and folds each packet's bytes into one.
 */
#include "core/link/link_fakes.h"

#include <cstdio>

namespace varnel::testing {

SerialError FakeSerialPorts::notOpen(int port) const {
    return SerialError::make(SerialErrorKind::IoError, "COM " + std::to_string(port), "not open");
}

// Checks run in this order: no device gives NoSuchPort, then the device's openError applies, then
// Busy for a port that is already open. The hook runs first, so it fires for failing opens too.
SerialError FakeSerialPorts::open(int port) {
    log_.push_back({LinkEvent::Open, port, 0, 0, {}});
    if (onOpen) {
        onOpen(port);
    }
    auto it = devices_.find(port);
    if (it == devices_.end()) {
        return SerialError::make(SerialErrorKind::NoSuchPort, "COM " + std::to_string(port),
                                 "No serial device stands for COM " + std::to_string(port) + ".");
    }
    if (it->second.openError != SerialErrorKind::None) {
        return SerialError::make(
            it->second.openError, it->second.name,
            it->second.name + " refused (" + errorKindName(it->second.openError) + ")");
    }
    if (isOpen(port)) {
        return SerialError::make(SerialErrorKind::Busy, it->second.name, "open already");
    }
    open_[port] = true;
    return SerialError::none();
}

SerialError FakeSerialPorts::setLine(int port, const LineSettings& line) {
    // Data bits go in the hundreds, stop bits in the tens and the parity value in the units: 8
    // data bits, 1 stop bit and a parity value of 0 log as 810.
    log_.push_back({LinkEvent::SetLine,
                    port,
                    line.baud,
                    line.dataBits * 100 + line.stopBits * 10 + static_cast<int>(line.parity),
                    {}});
    if (!isOpen(port)) {
        return notOpen(port);
    }
    const FakeDevice& d = device(port);
    if (d.lineFails) {
        return SerialError::make(SerialErrorKind::IoError, d.name,
                                 d.name + " rejected the line settings (Input/output error).");
    }
    return SerialError::none();
}

SerialError FakeSerialPorts::setReadTimeouts(int port, int totalMs, int betweenMs) {
    log_.push_back({LinkEvent::SetTimeouts, port, totalMs, betweenMs, {}});
    if (!isOpen(port)) {
        return notOpen(port);
    }
    const FakeDevice& d = device(port);
    if (d.timeoutsFail) {
        return SerialError::make(SerialErrorKind::IoError, d.name,
                                 d.name + " rejected the read time-outs.");
    }
    return SerialError::none();
}

SerialError FakeSerialPorts::drain(int port) {
    log_.push_back({LinkEvent::Drain, port, 0, 0, {}});
    if (!isOpen(port)) {
        return notOpen(port);
    }
    const FakeDevice& d = device(port);
    // Only accepted drains are counted: with drainsBeforeFailure at 2, two drains pass and each
    // later one fails; -1 never fails.
    int& count = drains_[port];
    if (d.drainsBeforeFailure >= 0 && count >= d.drainsBeforeFailure) {
        return SerialError::make(SerialErrorKind::IoError, d.name,
                                 d.name + " takes no more bytes; check the cable and the badge.");
    }
    ++count;
    return SerialError::none();
}

SerialError FakeSerialPorts::writeByte(int port, std::uint8_t byte) {
    log_.push_back({LinkEvent::Write, port, byte, 0, {}});
    if (!isOpen(port)) {
        return notOpen(port);
    }
    FakeDevice& d = device(port);
    int& count = writes_[port];
    // Writes follow the same rule as drains: a refused byte is neither counted nor stored, and
    // unplug sets the limit to 0 so every write fails.
    if (d.writesBeforeFailure >= 0 && count >= d.writesBeforeFailure) {
        return SerialError::make(SerialErrorKind::IoError, d.name, d.name + " rejected a write");
    }
    ++count;
    outgoing_[port].push_back(byte);
    if (onWrite) {
        // Counts accepted writes over all ports and is incremented before the hook sees it, so the
        // first byte reports 1.
        onWrite(++totalWrites_);
    }
    // Only a 'T' sent to a device with an answer queues a reply for the next read.
    if (byte == 'T' && d.answer) {
        incoming_[port].push_back(*d.answer);
    }
    return SerialError::none();
}

ReadResult FakeSerialPorts::readByte(int port) {
    if (!isOpen(port)) {
        log_.push_back({LinkEvent::Read, port, -1, 0, {}});
        return {notOpen(port), std::nullopt};
    }
    auto& queue = incoming_[port];
    // An empty queue stands for a timed-out read: it gives no error and no byte, is logged as -1
    // and returns without waiting.
    if (queue.empty()) {
        log_.push_back({LinkEvent::Read, port, -1, 0, {}});
        return {SerialError::none(), std::nullopt};
    }
    std::uint8_t byte = queue.front();
    queue.pop_front();
    log_.push_back({LinkEvent::Read, port, byte, 0, {}});
    return {SerialError::none(), byte};
}

SerialError FakeSerialPorts::close(int port) {
    log_.push_back({LinkEvent::Close, port, 0, 0, {}});
    // Closing a port that is not open succeeds, so a second close is harmless.
    if (!isOpen(port)) {
        return SerialError::none();
    }
    // The port is closed and its unread input dropped before closeFails is checked, so a failing
    // close still leaves the port closed; outgoing_ keeps the sent bytes for peerReceived.
    open_.erase(port);
    incoming_[port].clear();
    const FakeDevice& d = device(port);
    if (d.closeFails) {
        return SerialError::make(SerialErrorKind::IoError, d.name,
                                 d.name + " could not be closed; the last bytes may be lost.");
    }
    return SerialError::none();
}

std::string FakeSerialPorts::deviceName(int port) const {
    auto it = devices_.find(port);
    // Uses find rather than device(), so an unknown port is not created and gets an empty name.
    return it == devices_.end() ? std::string() : it->second.name;
}

std::vector<std::uint8_t> bytesWritten(const LinkLog& log, int port) {
    std::vector<std::uint8_t> bytes;
    for (const LinkEvent& e : log) {
        if (e.kind == LinkEvent::Write && e.port == port) {
            bytes.push_back(static_cast<std::uint8_t>(e.value));
        }
    }
    return bytes;
}

std::vector<int> sleeps(const LinkLog& log) {
    std::vector<int> ms;
    for (const LinkEvent& e : eventsOf(log, LinkEvent::Sleep)) {
        ms.push_back(e.value);
    }
    return ms;
}

std::vector<LinkEvent> eventsOf(const LinkLog& log, LinkEvent::Kind kind) {
    std::vector<LinkEvent> found;
    for (const LinkEvent& e : log) {
        if (e.kind == kind) {
            found.push_back(e);
        }
    }
    return found;
}

// Lists every open attempt, failed ones included; portsClosed lists every close call the same way.
std::vector<int> portsOpened(const LinkLog& log) {
    std::vector<int> ports;
    for (const LinkEvent& e : eventsOf(log, LinkEvent::Open)) {
        ports.push_back(e.port);
    }
    return ports;
}

std::vector<int> portsClosed(const LinkLog& log) {
    std::vector<int> ports;
    for (const LinkEvent& e : eventsOf(log, LinkEvent::Close)) {
        ports.push_back(e.port);
    }
    return ports;
}

namespace {

std::string describe(const LinkEvent& e) {
    char hex[16];
    switch (e.kind) {
        case LinkEvent::Open:
            return "open " + std::to_string(e.port);
        case LinkEvent::SetLine:
            return "line " + std::to_string(e.port) + " " + std::to_string(e.value) + " " +
                   std::to_string(e.extra);
        case LinkEvent::SetTimeouts:
            return "timeouts " + std::to_string(e.port) + " " + std::to_string(e.value) + "," +
                   std::to_string(e.extra);
        case LinkEvent::Write:
            // Bytes print as two uppercase hex digits, so a write of 0x02 on port 2 reads "W 2
            // 02".
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(e.value));
            return "W " + std::to_string(e.port) + " " + hex;
        case LinkEvent::Read:
            if (e.value < 0) {
                return "R " + std::to_string(e.port) + " -";
            }
            std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(e.value));
            return "R " + std::to_string(e.port) + " " + hex;
        case LinkEvent::Drain:
            return "drain " + std::to_string(e.port);
        case LinkEvent::Close:
            return "close " + std::to_string(e.port);
        case LinkEvent::Sleep:
            return "sleep " + std::to_string(e.value);
        case LinkEvent::Ports:
            return "ports " + e.text;
        case LinkEvent::Answered:
            return "answered " + std::to_string(e.value);
        case LinkEvent::Sending:
            return "sending '" + e.text + "'";
        case LinkEvent::ProgressMax:
            return "max " + std::to_string(e.value);
        case LinkEvent::ProgressPos:
            return "pos " + std::to_string(e.value);
        case LinkEvent::Message:
            return "message '" + e.text + "'";
        case LinkEvent::Confirm:
            return "confirm";
        case LinkEvent::Warning:
            return "warning";
        case LinkEvent::Ended:
            return e.value ? "completed" : "failed";
    }
    return "?";
}

}  // namespace

std::vector<std::string> outline(const LinkLog& log) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const LinkEvent& e = log[i];
        // A run of packet bytes with its progress steps folds into one line; lone writes stay
        // visible.
        std::size_t end = i;
        while (end < log.size() && log[end].kind == LinkEvent::Write && log[end].port == e.port) {
            ++end;
        }
        // A run of writes on one port folds only when a progress step follows it at once, and
        // every step after it is consumed: 69 writes and one step give "W 2 x69". The end-record
        // writes are followed by a close, so they do not fold; in that case only the first write
        // is described here, and the loop goes on from the next one.
        if (end > i && end < log.size() && log[end].kind == LinkEvent::ProgressPos) {
            lines.push_back("W " + std::to_string(e.port) + " x" + std::to_string(end - i));
            while (end < log.size() && log[end].kind == LinkEvent::ProgressPos) {
                ++end;
            }
            // Minus one because the for loop advances i.
            i = end - 1;
            continue;
        }
        lines.push_back(describe(e));
    }
    return lines;
}

}  // namespace varnel::testing
