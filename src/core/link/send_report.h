#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/language.h"
#include "link/port_map.h"

namespace varnel {

// The texts that tell the user where a Send goes and what it did.  They are given here in
// English; the window takes the same texts in its language from send.txt (the keys named below)
// and fills them with the same values.

// One item of the port list.
struct PortListItem {
    int port = 0;            // 1..10
    std::string label;       // "COM 8 — /dev/ttyUSB0", or "COM 3 — no device"
    bool hasDevice = false;  // false: nothing stands for the number; the window marks the item
};

// The mark a number without a device carries; key "send.port.none".
inline constexpr const char* kNoDeviceMark = "no device";

// "COM 8 — /dev/ttyUSB0"; for a number without a device "COM 3 — " and `noDevice`.
std::string portListLabel(int port, const PortTarget& target,
                          std::string_view noDevice = kNoDeviceMark);

// The items "COM 1" to "COM 10" of the port list as the map stands now (the "AUTO" item before
// them is the window's own).
std::vector<PortListItem> portListItems(const PortMap& map,
                                        std::string_view noDevice = kNoDeviceMark);
// The same from what PortMap::all() gave, so one look at the devices serves several uses.
std::vector<PortListItem> portListItems(const std::array<PortTarget, kLastPortNumber>& targets,
                                        std::string_view noDevice = kNoDeviceMark);

// Where a Send went: "COM 8, /dev/ttyUSB0", or "COM 8" when the device is not known.
std::string sentPlace(int port, std::string_view device);

// The key of the status line after a successful Send in send.txt: "send.sent.one",
// "send.sent.few" or "send.sent.many"; its text has %1 for the count and %2 for sentPlace().
std::string sentStatusKey(int count, Language language);

// The status line after a successful Send, in English: "6 messages sent to COM 8,
// /dev/ttyUSB0", "1 message sent to COM 2".
std::string sentStatusLine(int count, int port, std::string_view device);

}  // namespace varnel
