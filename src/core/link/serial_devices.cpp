/*
 * Lists the nodes of the devices a source reports, in the source's order, making the system's
 * source for the call when none is given.
 */
#include "link/serial_devices.h"

#include <memory>

namespace varnel {

std::vector<std::filesystem::path> listSerialDevices(SerialDeviceSource* source) {
    std::unique_ptr<SerialDeviceSource> system;
    if (source == nullptr) {
        system = makeSystemDeviceSource();
        source = system.get();
    }
    std::vector<std::filesystem::path> nodes;
    for (const SerialDeviceInfo& device : source->devices()) {
        nodes.push_back(device.node);
    }
    return nodes;
}

}  // namespace varnel
