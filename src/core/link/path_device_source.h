#pragma once

#include <filesystem>
#include <vector>

#include "link/serial_device_source.h"

namespace varnel {

// Devices named by their paths (a command line's --port): each is there while its path leads to
// a character device.  Nothing is monitored; a caller compares devices() from time to time.
class PathDeviceSource : public SerialDeviceSource {
  public:
    explicit PathDeviceSource(std::vector<std::filesystem::path> paths)
        : paths_(std::move(paths)) {}

    std::vector<SerialDeviceInfo> devices() override;
    int monitorDescriptor() override { return -1; }
    std::vector<DeviceEvent> takeEvents() override { return {}; }

  private:
    std::vector<std::filesystem::path> paths_;
};

}  // namespace varnel
