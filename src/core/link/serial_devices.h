#pragma once

#include <filesystem>
#include <vector>

#include "link/serial_device_source.h"

namespace varnel {

// The serial devices present now, as the source lists them (the system's when none is given):
// USB adapters first (ttyUSB0, ttyUSB1, ... then ttyACM0, ...), then every other terminal
// backed by hardware.  Terminals without hardware (virtual consoles, pseudo-terminals), the
// system's console and the legacy 8250 entries without a UART are left out.
std::vector<std::filesystem::path> listSerialDevices(SerialDeviceSource* source = nullptr);

}  // namespace varnel
