/*
 * Orders serial device nodes and decides which terminals can hold a badge, both from a key split
 * off each file name. keyOf() splits the name into a text prefix and its trailing number, and it
 * places ttyUSB before ttyACM before every other prefix. serialDeviceBefore() compares those keys,
 * sortSerialDevices() sorts with it, and isBadgeCandidate() uses the same key.
 */
#include "link/serial_device_source.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace varnel {

namespace {

struct TtyKey {
    int group = 2;
    std::string prefix;
    long number = -1;
    std::string name;

    auto tied() const { return std::tie(group, prefix, number, name); }
};

TtyKey keyOf(const std::string& name) {
    TtyKey t;
    t.name = name;
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) {
        --digits;
    }
    t.prefix = name.substr(0, digits);
    // Only 1 to 8 trailing digits are read, which always fit a long; "ttyUSB10" gives prefix
    // "ttyUSB" and 10, sorting after ttyUSB2, while "ttyS" keeps number -1.
    if (digits < name.size() && name.size() - digits < 9) {
        t.number = std::stol(name.substr(digits));
    }
    if (t.prefix == "ttyUSB") {
        t.group = 0;
    } else if (t.prefix == "ttyACM") {
        t.group = 1;
    }
    return t;
}

}  // namespace

std::string SerialDeviceInfo::usbIds() const {
    // Empty only when both IDs are; one alone still gives "1a86:" or ":7523".
    if (vendorId.empty() && productId.empty()) {
        return {};
    }
    return vendorId + ":" + productId;
}

bool serialDeviceBefore(const std::filesystem::path& a, const std::filesystem::path& b) {
    const TtyKey ka = keyOf(a.filename().string());
    const TtyKey kb = keyOf(b.filename().string());
    if (ka.tied() != kb.tied()) {
        return ka.tied() < kb.tied();
    }
    // Equal keys mean equal file names, so the full path decides, as for nodes in different
    // folders.
    return a < b;
}

void sortSerialDevices(std::vector<SerialDeviceInfo>& devices) {
    // Stable, so entries with the same node keep their given order.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const SerialDeviceInfo& a, const SerialDeviceInfo& b) {
                         return serialDeviceBefore(a.node, b.node);
                     });
}

bool isBadgeCandidate(const std::string& name, bool hasHardware, bool isConsole,
                      const std::string& uartType) {
    if (!hasHardware || isConsole) {
        return false;
    }
    const TtyKey t = keyOf(name);
    // A numbered ttyUSB or ttyACM is taken whatever its UART type; an empty type also passes the
    // check below.
    if (t.group < 2 && t.number >= 0) {
        return true;
    }
    // The 8250 driver registers its legacy ports whether a UART is there or not; only a port
    // with a known UART type is real.
    return uartType != "0";
}

}  // namespace varnel
