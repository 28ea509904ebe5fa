#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <string>

#include "common/system_calls.h"
#include "link/cancellation.h"
#include "link/port_map.h"
#include "link/serial_port.h"

namespace varnel {

struct TermiosOptions {
    // Where the processes that hold a device open are looked up.
    std::filesystem::path proc = "/proc";
    // A line that takes no byte for this long has failed.
    int stallMs = 2000;
    // A transfer's stop request: waits for a stalled line end when it is made.
    const Cancellation* cancel = nullptr;
};

// Serial ports on a POSIX terminal device.  A port is opened for this program alone (exclusive
// mode and an advisory lock) and refused while another program has the device open; it is set
// raw, and read with poll() so that time-outs of a few milliseconds hold; what is written goes
// into the driver's output queue in as few write() calls as it takes.  Draining waits for the
// driver's queue and for the time the bytes take on the line at its rate, which a
// pseudo-terminal or an adapter's own buffer would otherwise hide.
class TermiosSerialPorts : public SerialPorts {
  public:
    explicit TermiosSerialPorts(PortMap map, SystemCalls& calls = systemCalls(),
                                TermiosOptions options = {});
    ~TermiosSerialPorts() override;

    TermiosSerialPorts(const TermiosSerialPorts&) = delete;
    TermiosSerialPorts& operator=(const TermiosSerialPorts&) = delete;

    SerialError open(int port) override;
    SerialError setLine(int port, const LineSettings& line) override;
    SerialError setReadTimeouts(int port, int totalMs, int betweenMs) override;
    SerialError writeByte(int port, std::uint8_t byte) override;
    SerialError writeBytes(int port, std::span<const std::uint8_t> bytes) override;
    ReadResult readByte(int port) override;
    SerialError drain(int port) override;
    SerialError close(int port) override;
    std::string deviceName(int port) const override;
    bool namedByPath(int port) const override;

    const PortMap& map() const { return map_; }

  private:
    using Clock = std::chrono::steady_clock;

    struct OpenPort {
        int fd = -1;
        std::string device;
        int totalMs = 0;
        bool writeFailed = false;
        // One byte's time on the line (start bit, data, parity, stop bits) at its rate; zero
        // until the line is set.
        Clock::duration byteTime{};
        // When the line is free of every byte written so far, at the earliest.
        Clock::time_point lineFreeAt{};
    };

    OpenPort* openPort(int port);
    SerialError notOpen(int port) const;
    SerialError systemError(const std::string& device, int error, PortMessage what) const;
    SerialError openError(const std::string& device, int error) const;
    SerialError missingDevice(int port, const PortTarget& target, int error) const;
    SerialError notATerminal(int port, const PortTarget& target, const struct stat& status) const;
    SerialError waitUntilSent(OpenPort& p, bool stopOnCancel);
    const Cancellation& cancellation() const;

    PortMap map_;
    SystemCalls& calls_;
    TermiosOptions options_;
    std::array<OpenPort, kLastPortNumber + 1> ports_{};
};

}  // namespace varnel
