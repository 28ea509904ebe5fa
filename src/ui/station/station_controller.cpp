/*
 * Runs a badge station on its own thread and turns its port reports into signals on the window's
 * thread. start() copies the factories and three shared pieces of state into the thread's lambda:
 * the slot that holds a pointer to the live station, the mutex that guards it, and the stop flag.
 * stop() sets the flag and stops whichever station the slot holds, so a stop that comes before the
 * station exists still takes effect. When the thread finishes, thread_ is cleared and
 * runningChanged(false) follows.
 */
#include "station/station_controller.h"

#include <QMetaObject>
#include <QThread>
#include <mutex>

#include "link/usb_adapter_source.h"
#include "roster/station_jobs.h"

// Hands what the workers tell over to the window's thread.
class StationController::Relay : public varnel::StationObserver {
  public:
    explicit Relay(StationController* controller) : controller_(controller) {}
    void portChanged(const varnel::StationPort& port,
                     const varnel::StationTotals& totals) override {
        // Queued onto the controller's thread; port and totals are copied into the lambda, so the
        // worker's own copies may go away first.
        QMetaObject::invokeMethod(
            controller_, [c = controller_, port, totals] { emit c->portChanged(port, totals); },
            Qt::QueuedConnection);
    }

  private:
    StationController* controller_;
};

StationController::StationController(QObject* parent)
    : QObject(parent),
      station_(std::make_shared<varnel::BadgeStation*>(nullptr)),
      stationMutex_(std::make_shared<std::mutex>()),
      stopAsked_(std::make_shared<std::atomic<bool>>(false)) {
    devicesFactory_ = [] { return std::make_unique<varnel::UsbAdapterSource>(); };
}

StationController::~StationController() {
    stop();
    if (thread_ != nullptr) {
        thread_->wait();
        delete thread_;
    }
}

void StationController::start(varnel::StationJob job, bool sendLarge) {
    // Only one run at a time: a second start is ignored and emits nothing.
    if (thread_ != nullptr) {
        return;
    }
    DevicesFactory devices = devicesFactory_;
    varnel::BadgeStation::PortsFactory ports = portsFactory_;
    auto slot = station_;
    auto mutex = stationMutex_;
    auto stopAsked = stopAsked_;
    *stopAsked = false;
    thread_ = QThread::create(
        [this, job = std::move(job), sendLarge, devices, ports, slot, mutex, stopAsked] {
            std::unique_ptr<varnel::SerialDeviceSource> source = devices();
            varnel::DocumentStationJobs jobs(job);
            Relay relay(this);
            varnel::StationOptions options;
            options.sendLargeBadges = sendLarge;
            // The station lives on the worker's stack, so its address is valid only while it sits
            // in the slot.
            varnel::BadgeStation station(*source, jobs, relay, options, ports);
            {
                std::lock_guard lock(*mutex);
                *slot = &station;
                // Honours a stop() that arrived before the station was published.
                if (*stopAsked) {
                    station.stop();
                }
            }
            station.run();
            // The slot is emptied under the lock before the station is destroyed, so stop() never
            // reaches a dead station.
            std::lock_guard lock(*mutex);
            *slot = nullptr;
        });
    connect(thread_, &QThread::finished, this, [this] {
        thread_->deleteLater();
        thread_ = nullptr;
        emit runningChanged(false);
    });
    thread_->start();
    emit runningChanged(true);
}

void StationController::stop() {
    // Holds the worker's mutex, so the pointer cannot be cleared between the check and the call.
    std::lock_guard lock(*stationMutex_);
    *stopAsked_ = true;
    if (*station_ != nullptr) {
        (*station_)->stop();
    }
}
