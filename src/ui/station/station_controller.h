#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "link/serial_device_source.h"
#include "roster/badge_station.h"

class QThread;

// The badge station of the window: the open document on every badge plugged in, one worker per
// port, on a thread of its own.  It announces each port's state and the run's totals.
class StationController : public QObject {
    Q_OBJECT

  public:
    // The devices the station watches (made on the station's thread for each run).
    using DevicesFactory = std::function<std::unique_ptr<varnel::SerialDeviceSource>()>;

    explicit StationController(QObject* parent);
    ~StationController() override;

    void setDevicesFactory(DevicesFactory factory) { devicesFactory_ = std::move(factory); }
    void setPortsFactory(varnel::BadgeStation::PortsFactory factory) {
        portsFactory_ = std::move(factory);
    }

    // Starts programming every badge with this work; nothing happens while a run goes on.
    void start(varnel::StationJob job, bool sendLarge);
    // Ends the run: the badges being programmed stop after their packet.
    void stop();
    bool running() const { return thread_ != nullptr; }

  signals:
    void portChanged(const varnel::StationPort& port, const varnel::StationTotals& totals);
    void runningChanged(bool running);

  private:
    class Relay;

    DevicesFactory devicesFactory_;
    varnel::BadgeStation::PortsFactory portsFactory_;
    QThread* thread_ = nullptr;
    std::shared_ptr<varnel::BadgeStation*> station_;
    std::shared_ptr<std::mutex> stationMutex_;
    std::shared_ptr<std::atomic<bool>> stopAsked_;
};
