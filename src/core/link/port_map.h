#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/settings_folder.h"
#include "link/port_messages.h"
#include "link/serial_port.h"

namespace varnel {

using DeviceLister = std::function<std::vector<std::filesystem::path>()>;

enum class PortSource {
    System,  // a serial device present on the system, or nothing
    Folder,  // a pin in the program's "ports" folder
    Memory,  // a pin the program set for this run
};

// What one port number stands for.
struct PortTarget {
    std::optional<std::filesystem::path> device;  // none: nothing stands for the number
    PortSource source = PortSource::System;
    std::filesystem::path pin;  // the pin in the folder (source Folder)
    bool pinIsLink = false;     // the pin is a symbolic link (else a file naming the device)
    bool pinIsFolder = false;   // the pin is a folder: it names nothing

    bool pinned() const { return source != PortSource::System; }
};

// Maps the port numbers 1 to 20 onto serial devices.
//
// A pin in the folder "ports" of the settings folder (beside the program, or the user's own folder
// when the program folder is not writable, SettingsFolder) fixes a number: "ports/COM<n>" is either
// a symbolic link to the device, or a text file whose first line is the device's path (a relative
// path counts from the "ports" folder); an empty file pins the number to nothing, which hides it
// from the scan; so does a pin that is a folder, which is a mistake the user is told of.  The
// numbers that are not pinned take the serial devices present on the system,
// in the order listSerialDevices() gives (USB adapters first), from the lowest number up; a
// device that a pin already names is not given a second number.
//
// The map is worked out afresh at every question, so it follows devices as they come and go.
class PortMap {
  public:
    explicit PortMap(std::filesystem::path programFolder, DeviceLister lister = {});

    // A pin held in memory only, taking precedence over the folder (for a device named on the
    // command line).  An empty device pins the number to nothing.
    void pin(int port, std::optional<std::filesystem::path> device);

    PortTarget target(int port) const;
    std::optional<std::filesystem::path> device(int port) const { return target(port).device; }

    // Every number at once, index 0 for port 1.
    std::array<PortTarget, kLastPortNumber> all() const;

    // The program folder's own pin folder; a user's settings folder may hold pins of its own.
    static std::filesystem::path pinFolder(const std::filesystem::path& programFolder) {
        return programFolder / "ports";
    }

  private:
    std::optional<PortTarget> folderPin(int port) const;

    std::filesystem::path programFolder_;
    SettingsFolder settings_;
    DeviceLister lister_;
    std::array<std::optional<PortTarget>, kLastPortNumber> memoryPins_{};
};

// The text a port shows to the user: the device it stands for, or a note that none does.
std::string describePort(const PortMap& map, int port);

// Why a port number has no device, as a message naming the number and its pin: "COM 4 is
// switched off: its pin /p/ports/COM4 is empty."
struct NoDeviceReason {
    PortMessage message = PortMessage::None;
    std::vector<std::string> words;
};
NoDeviceReason whyNoDevice(const PortMap& map, int port);

}  // namespace varnel
