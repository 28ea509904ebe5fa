#pragma once

// Serial devices of a test's own: plugged in and pulled out at will, each change an event on a
// pipe that a socket notifier can watch as it watches the device manager's socket.  Virtual
// badges stand in as devices by their pseudo-terminals.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "link/serial_device_source.h"

namespace varnel::testing {

// A device with its node and, for a USB adapter, its IDs.
inline SerialDeviceInfo deviceAt(std::filesystem::path node, std::string vendorId = {},
                                 std::string productId = {}) {
    SerialDeviceInfo d;
    d.node = std::move(node);
    d.vendorId = std::move(vendorId);
    d.productId = std::move(productId);
    return d;
}

class FakeDeviceSource : public SerialDeviceSource {
  public:
    FakeDeviceSource() {
        if (::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
            pipe_[0] = pipe_[1] = -1;
        }
    }
    ~FakeDeviceSource() override {
        for (int fd : pipe_) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    FakeDeviceSource(const FakeDeviceSource&) = delete;
    FakeDeviceSource& operator=(const FakeDeviceSource&) = delete;

    void plug(SerialDeviceInfo device) {
        std::lock_guard lock(mutex_);
        present_.push_back(device);
        events_.push_back({DeviceEvent::Kind::Added, std::move(device)});
        wake();
    }
    void unplug(const std::filesystem::path& node) {
        std::lock_guard lock(mutex_);
        auto gone = std::find_if(present_.begin(), present_.end(),
                                 [&](const SerialDeviceInfo& d) { return d.node == node; });
        if (gone == present_.end()) {
            return;
        }
        events_.push_back({DeviceEvent::Kind::Removed, *gone});
        present_.erase(gone);
        wake();
    }

    std::vector<SerialDeviceInfo> devices() override {
        std::lock_guard lock(mutex_);
        std::vector<SerialDeviceInfo> list = present_;
        sortSerialDevices(list);
        return list;
    }
    int monitorDescriptor() override { return pipe_[0]; }
    std::vector<DeviceEvent> takeEvents() override {
        std::lock_guard lock(mutex_);
        char drain[64];
        while (::read(pipe_[0], drain, sizeof drain) > 0) {
        }
        return std::exchange(events_, {});
    }

  private:
    void wake() {
        const char c = 'e';
        [[maybe_unused]] ssize_t n = ::write(pipe_[1], &c, 1);
    }

    std::mutex mutex_;
    int pipe_[2] = {-1, -1};
    std::vector<SerialDeviceInfo> present_;
    std::vector<DeviceEvent> events_;
};

}  // namespace varnel::testing
