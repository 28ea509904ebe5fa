#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "link/serial_port.h"

namespace varnel::testing {

// Serial ports that pass every call on to other ports: a base for test ports that watch one
// call and leave the rest as they are.
class ForwardingPorts : public SerialPorts {
  public:
    explicit ForwardingPorts(SerialPorts& inner) : inner_(inner) {}

    SerialError open(int port) override { return inner_.open(port); }
    SerialError setLine(int port, const LineSettings& line) override {
        return inner_.setLine(port, line);
    }
    SerialError setReadTimeouts(int port, int totalMs, int betweenMs) override {
        return inner_.setReadTimeouts(port, totalMs, betweenMs);
    }
    SerialError writeByte(int port, std::uint8_t byte) override {
        return inner_.writeByte(port, byte);
    }
    SerialError writeBytes(int port, std::span<const std::uint8_t> bytes) override {
        return inner_.writeBytes(port, bytes);
    }
    ReadResult readByte(int port) override { return inner_.readByte(port); }
    SerialError drain(int port) override { return inner_.drain(port); }
    SerialError close(int port) override { return inner_.close(port); }
    std::string deviceName(int port) const override { return inner_.deviceName(port); }
    bool namedByPath(int port) const override { return inner_.namedByPath(port); }

  private:
    SerialPorts& inner_;
};

}  // namespace varnel::testing
