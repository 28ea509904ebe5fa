#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace varnel {

// A serial device as the system describes it.
struct SerialDeviceInfo {
    std::filesystem::path node;  // "/dev/ttyUSB0"
    std::string vendorId;        // USB IDs in lower-case hex ("1a86", "7523"); empty: not USB
    std::string productId;
    std::string serial;                // the adapter's serial number, as it reports it
    std::string model;                 // "CH340 serial converter", "USB Serial"
    std::string driver;                // "ch341", "cp210x", "cdc_acm", "serial8250"
    std::filesystem::path byId;        // "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"
    bool seatAccess = false;           // tagged so that the user at the seat may open it
    bool modemManagerIgnores = false;  // marked for ModemManager to leave alone

    // "1a86:7523", or empty.
    std::string usbIds() const;
};

struct DeviceEvent {
    enum class Kind { Added, Removed };
    Kind kind = Kind::Added;
    SerialDeviceInfo device;  // for a removal, at least its node
};

// Where the program learns which serial devices there are and when one comes or goes.  The
// program asks the system's device manager (UdevDeviceSource); tests feed devices of their own,
// virtual badges among them.
class SerialDeviceSource {
  public:
    virtual ~SerialDeviceSource() = default;

    // The devices present now, in the order of serialDeviceBefore().
    virtual std::vector<SerialDeviceInfo> devices() = 0;
    // A descriptor that becomes readable when a device comes or goes (a socket notifier watches
    // it); -1 when nothing can be watched.
    virtual int monitorDescriptor() = 0;
    // What came and went since the last call, without waiting.  Empties the descriptor.
    virtual std::vector<DeviceEvent> takeEvents() = 0;
};

// The order devices are listed and numbered in: USB adapters first (ttyUSB0, ttyUSB1, ... then
// ttyACM0, ...), by number, not by letters; then every other terminal by name and number.
bool serialDeviceBefore(const std::filesystem::path& a, const std::filesystem::path& b);
void sortSerialDevices(std::vector<SerialDeviceInfo>& devices);

// Whether a terminal the system has is a serial line a badge can be on: it has hardware behind
// it, it is not the system's console, and it is no legacy entry of the 8250 driver without a
// UART (uartType "0"; empty when the driver gives no type).
bool isBadgeCandidate(const std::string& name, bool hasHardware, bool isConsole,
                      const std::string& uartType);

// The system's device manager, or nothing when it cannot be reached.
std::unique_ptr<SerialDeviceSource> makeSystemDeviceSource();

}  // namespace varnel
