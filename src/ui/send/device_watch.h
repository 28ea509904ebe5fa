#pragma once

#include <QObject>
#include <memory>

#include "link/port_map.h"
#include "link/serial_device_source.h"

class QSocketNotifier;

// Follows the serial devices as they are plugged in and pulled out: a socket notifier watches
// the device source's descriptor and the views hear devicesChanged.  The system's device manager
// by default; scripted use gives a source of its own.
class DeviceWatch : public QObject {
    Q_OBJECT

  public:
    explicit DeviceWatch(QObject* parent);
    ~DeviceWatch() override;

    void setSource(std::shared_ptr<varnel::SerialDeviceSource> source);
    const std::shared_ptr<varnel::SerialDeviceSource>& source() const { return source_; }
    // The devices of the source, as a port map lists them.
    varnel::DeviceLister lister() const;

  signals:
    void devicesChanged();

  private:
    void watch();

    std::shared_ptr<varnel::SerialDeviceSource> source_;
    QSocketNotifier* notifier_ = nullptr;
};
