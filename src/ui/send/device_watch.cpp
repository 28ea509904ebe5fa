/*
 * Watches a serial device source for plug and unplug events and emits devicesChanged when a batch
 * of them arrives. setSource drops the old notifier, takes the new source and emits once so the
 * views read the devices again; a source without a descriptor is not watched.
 */
#include "send/device_watch.h"

#include <QSocketNotifier>

#include "link/serial_devices.h"

DeviceWatch::DeviceWatch(QObject* parent) : QObject(parent) {
    setSource(varnel::makeSystemDeviceSource());
}

DeviceWatch::~DeviceWatch() = default;

void DeviceWatch::setSource(std::shared_ptr<varnel::SerialDeviceSource> source) {
    delete notifier_;
    notifier_ = nullptr;
    source_ = std::move(source);
    watch();
    emit devicesChanged();
}

void DeviceWatch::watch() {
    const int fd = source_ ? source_->monitorDescriptor() : -1;
    if (fd < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        // An empty batch of events raises no signal.
        if (!source_->takeEvents().empty()) {
            emit devicesChanged();
        }
    });
}

varnel::DeviceLister DeviceWatch::lister() const {
    // The lister holds its own share of the source, so it keeps working after setSource replaces
    // it.
    std::shared_ptr<varnel::SerialDeviceSource> source = source_;
    return [source] { return varnel::listSerialDevices(source.get()); };
}
