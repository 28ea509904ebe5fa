/*
 * Builds the English texts of a Send's port list and status line: a port's caption joined to its
 * device or to the no-device mark, and the place and count of a finished Send.
 */
#include "link/send_report.h"

#include "common/port_names.h"

namespace varnel {

namespace {

// Between a port and its device in the port list: a blank, an em dash, a blank.
constexpr const char* kLabelDash = " \u2014 ";

// One fewer than the port box's items, the first of which is the window's own AUTO item.
constexpr int kPortListCount = kPortBoxItemCount - 1;

}  // namespace

std::string portListLabel(int port, const PortTarget& target, std::string_view noDevice) {
    return portCaption(port) + kLabelDash +
           (target.device ? target.device->string() : std::string(noDevice));
}

std::vector<PortListItem> portListItems(const PortMap& map, std::string_view noDevice) {
    return portListItems(map.all(), noDevice);
}

std::vector<PortListItem> portListItems(const std::array<PortTarget, kLastPortNumber>& targets,
                                        std::string_view noDevice) {
    std::vector<PortListItem> items;
    for (int port = 1; port <= kPortListCount; ++port) {
        // Port numbers start at 1, so port n reads the array's entry n - 1.
        const PortTarget& target = targets[static_cast<std::size_t>(port - 1)];
        items.push_back({port, portListLabel(port, target, noDevice), target.device.has_value()});
    }
    return items;
}

std::string sentPlace(int port, std::string_view device) {
    std::string place = portCaption(port);
    if (!device.empty()) {
        place += ", ";
        place += device;
    }
    return place;
}

std::string sentStatusKey(int count, Language language) {
    return "send.sent." + std::string(pluralForm(count, language));
}

std::string sentStatusLine(int count, int port, std::string_view device) {
    // Only a count of exactly 1 takes the singular; 0 gives "0 messages sent to ...".
    return std::to_string(count) + (count == 1 ? " message" : " messages") + " sent to " +
           sentPlace(port, device);
}

}  // namespace varnel
