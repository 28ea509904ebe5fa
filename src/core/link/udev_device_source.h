#pragma once

#include <memory>

#include "link/serial_device_source.h"

struct udev;
struct udev_monitor;

namespace varnel {

// The serial devices through libudev: its database gives each terminal's USB IDs, serial
// number, driver, stable links and tags; its monitor tells of terminals plugged in and pulled
// out.  Without a running udev daemon the devices still come from sysfs (without the database's
// properties), and nothing is monitored.
class UdevDeviceSource : public SerialDeviceSource {
  public:
    UdevDeviceSource();
    ~UdevDeviceSource() override;

    UdevDeviceSource(const UdevDeviceSource&) = delete;
    UdevDeviceSource& operator=(const UdevDeviceSource&) = delete;

    // Whether libudev could be set up at all.
    bool available() const { return udev_ != nullptr; }

    std::vector<SerialDeviceInfo> devices() override;
    int monitorDescriptor() override;
    std::vector<DeviceEvent> takeEvents() override;

  private:
    struct udev* udev_ = nullptr;
    struct udev_monitor* monitor_ = nullptr;
    bool monitorTried_ = false;
};

}  // namespace varnel
