/*
 * Passes the wrapped source's device list and events through, dropping each device and each Added
 * event whose vendorId is empty, so that only entries that carry a USB vendor ID remain.
 */
#include "link/usb_adapter_source.h"

namespace varnel {

std::vector<SerialDeviceInfo> UsbAdapterSource::devices() {
    std::vector<SerialDeviceInfo> found = all_->devices();
    std::erase_if(found, [](const SerialDeviceInfo& d) { return d.vendorId.empty(); });
    return found;
}

std::vector<DeviceEvent> UsbAdapterSource::takeEvents() {
    std::vector<DeviceEvent> events = all_->takeEvents();
    std::erase_if(events, [](const DeviceEvent& e) {
        return e.kind == DeviceEvent::Kind::Added && e.device.vendorId.empty();
    });
    return events;
}

}  // namespace varnel
