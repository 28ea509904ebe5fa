#pragma once

#include <memory>

#include "link/serial_device_source.h"

namespace varnel {

// The USB serial adapters of another source (the system's by default): a badge is never on the
// machine's own UARTs, so programs that take every device for a badge look at these only.
class UsbAdapterSource : public SerialDeviceSource {
  public:
    explicit UsbAdapterSource(std::unique_ptr<SerialDeviceSource> all = makeSystemDeviceSource())
        : all_(std::move(all)) {}

    std::vector<SerialDeviceInfo> devices() override;
    int monitorDescriptor() override { return all_->monitorDescriptor(); }
    // Every removal (a device gone has little left to tell what it was), and the adapters added.
    std::vector<DeviceEvent> takeEvents() override;

  private:
    std::unique_ptr<SerialDeviceSource> all_;
};

}  // namespace varnel
