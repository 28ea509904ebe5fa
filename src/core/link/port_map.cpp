/*
 * Works out, at every call, which serial device each port number stands for, and says why a number
 * has none. all() takes pins first, a pin held in memory winning over the folder pin for the same
 * number; it then hands the lister's devices, in their order, to the unpinned numbers from the
 * lowest up. Devices a pin already names are skipped, compared by their canonical paths. target(),
 * describePort and whyNoDevice each read their answer from that fresh map, so a plugged or
 * unplugged adapter shows at the next question.
 */
#include "link/port_map.h"

#include <limits.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "common/port_names.h"
#include "common/whole_file.h"
#include "link/serial_devices.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

bool validPort(int port) {
    return port >= kFirstPortNumber && port <= kLastPortNumber;
}

// The first line of a pin file, read no further than the longest path the system takes: a pin
// file that is no pin (a log file put there by mistake) costs nothing, whatever its size.
std::string trimmedFirstLine(const fs::path& file) {
    // Reading stops at the longest path the system takes, since no pin line can usefully be
    // longer.
    constexpr std::size_t kLongestPath = PATH_MAX;
    // A FIFO or a device put there as a pin is not waited on.
    const std::optional<ByteVector> bytes = readWholeFile(file, kLongestPath);
    std::string line = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    // find gives npos when there is no newline; taking the minimum with the size then erases
    // nothing.
    line.erase(std::min(line.find('\n'), line.size()));
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    // Leading and trailing white space go, so "  /dev/ttyUSB0 \nrest" gives "/dev/ttyUSB0"; a file
    // of only blanks gives an empty line, which pins the number to nothing.
    line.erase(line.begin(), std::find_if(line.begin(), line.end(), notSpace));
    line.erase(std::find_if(line.rbegin(), line.rend(), notSpace).base(), line.end());
    return line;
}

fs::path sameFile(const fs::path& path) {
    std::error_code ec;
    // The canonical form lets a symbolic link and its target compare equal; if it cannot be worked
    // out, the path as given is compared.
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path : canonical;
}

}  // namespace

PortMap::PortMap(fs::path programFolder, DeviceLister lister)
    : programFolder_(std::move(programFolder)),
      settings_(SettingsFolder::forProgram(programFolder_)),
      lister_(std::move(lister)) {
    // Without a lister the system's device list is used; a caller may pass its own list instead.
    if (!lister_) {
        lister_ = [] { return listSerialDevices(); };
    }
}

void PortMap::pin(int port, std::optional<fs::path> device) {
    if (validPort(port)) {
        PortTarget target;
        target.device = std::move(device);
        target.source = PortSource::Memory;
        // The pin is kept even with no device, and an engaged entry counts as pinned, so pinning
        // to nothing switches the number off for this run; numbers outside 1 to 20 are ignored.
        memoryPins_[static_cast<std::size_t>(port - 1)] = std::move(target);
    }
}

std::optional<PortTarget> PortMap::folderPin(int port) const {
    // The user's own pin first, then the program folder's.
    const fs::path pinPath = settings_.readPath("ports/COM" + std::to_string(port));
    const fs::path folder = pinPath.parent_path();
    std::error_code ec;
    // symlink_status does not follow the link, so a link to an unplugged device still counts as a
    // pin and keeps its number.
    const fs::file_status status = fs::symlink_status(pinPath, ec);
    if (ec) {
        return std::nullopt;
    }
    PortTarget pin;
    pin.source = PortSource::Folder;
    pin.pin = pinPath;
    if (fs::is_symlink(status)) {
        fs::path target = fs::read_symlink(pinPath, ec);
        if (ec) {
            return std::nullopt;
        }
        // A relative target counts from the folder holding the pin: "../dev/ttyUSB0" in ports/COM2
        // means ports/../dev/ttyUSB0.
        pin.device = target.is_absolute() ? target : folder / target;
        pin.pinIsLink = true;
        return pin;
    }
    if (fs::is_regular_file(status)) {
        const std::string text = trimmedFirstLine(pinPath);
        // An empty first line leaves the device unset: the number is pinned to nothing.
        if (!text.empty()) {
            fs::path target(text);
            pin.device = target.is_absolute() ? target : folder / target;
        }
        return pin;
    }
    if (fs::is_directory(status)) {
        pin.pinIsFolder = true;
        return pin;
    }
    // Any other kind of entry, such as a FIFO or a socket, is treated as no pin at all.
    return std::nullopt;
}

std::array<PortTarget, kLastPortNumber> PortMap::all() const {
    std::array<PortTarget, kLastPortNumber> targets{};
    std::array<bool, kLastPortNumber> pinned{};
    std::vector<fs::path> pinnedDevices;
    for (int port = kFirstPortNumber; port <= kLastPortNumber; ++port) {
        const auto i = static_cast<std::size_t>(port - 1);
        // A memory pin for a number stops its folder pin from being read at all.
        std::optional<PortTarget> pin = memoryPins_[i] ? memoryPins_[i] : folderPin(port);
        if (pin) {
            targets[i] = *pin;
            pinned[i] = true;
            if (pin->device) {
                pinnedDevices.push_back(sameFile(*pin->device));
            }
        }
    }
    // Example: COM2 pinned to /dev/ttyUSB1 and the lister giving ttyUSB0, ttyUSB1, ttyS0 yields
    // COM1 ttyUSB0, ttyUSB1 skipped, COM3 ttyS0.
    std::size_t next = 0;
    for (const fs::path& device : lister_()) {
        const fs::path canonical = sameFile(device);
        if (std::find(pinnedDevices.begin(), pinnedDevices.end(), canonical) !=
            pinnedDevices.end()) {
            continue;
        }
        while (next < targets.size() && pinned[next]) {
            ++next;
        }
        // With all 20 numbers taken, the remaining devices get no number.
        if (next == targets.size()) {
            break;
        }
        PortTarget target;
        target.device = device;
        targets[next++] = std::move(target);
    }
    return targets;
}

PortTarget PortMap::target(int port) const {
    if (!validPort(port)) {
        // An out-of-range number gets an empty target: no device, source System.
        return {};
    }
    return all()[static_cast<std::size_t>(port - 1)];
}

std::string describePort(const PortMap& map, int port) {
    const PortTarget t = map.target(port);
    const std::string name = portCaption(port) + ": ";
    const std::string pinName = "ports/COM" + std::to_string(port);
    // A memory pin to nothing falls through to "no serial device", the same words as an empty
    // system slot.
    if (!t.device) {
        if (t.pinIsFolder) {
            return name + pinName + " is a folder, not a pin";
        }
        return name + (t.source == PortSource::Folder ? "switched off by " + pinName
                                                      : std::string("no serial device"));
    }
    return name + t.device->string() + (t.source == PortSource::Folder ? " (" + pinName + ")" : "");
}

NoDeviceReason whyNoDevice(const PortMap& map, int port) {
    const std::string caption = portCaption(port);
    if (!validPort(port)) {
        return {PortMessage::NoSuchNumber, {caption, std::to_string(kLastPortNumber)}};
    }
    const auto targets = map.all();
    const PortTarget& t = targets[static_cast<std::size_t>(port - 1)];
    // The reason is chosen by the target's source and pin kind alone; the device field is not
    // consulted.
    if (t.source == PortSource::Folder && t.pinIsFolder) {
        return {PortMessage::PinIsFolder, {caption, t.pin.string()}};
    }
    if (t.source == PortSource::Folder) {
        return {PortMessage::PinEmpty, {caption, t.pin.string()}};
    }
    if (t.source == PortSource::Memory) {
        return {PortMessage::OffForRun, {caption}};
    }
    // The numbers the system's devices took, so the user sees where the devices went.
    std::vector<std::string> words{caption};
    // Lists every number the system's devices took, e.g. {caption, "COM 1" caption,
    // "/dev/ttyUSB0"}, as pairs after the port's own caption.
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n) {
        const PortTarget& other = targets[static_cast<std::size_t>(n - 1)];
        if (other.device && other.source == PortSource::System) {
            words.push_back(portCaption(n));
            words.push_back(other.device->string());
        }
    }
    // Only the caption means no system device took any number, which gets the shorter message.
    if (words.size() == 1) {
        return {PortMessage::NoSerialDevice, std::move(words)};
    }
    return {PortMessage::NothingStandsFor, std::move(words)};
}

}  // namespace varnel
