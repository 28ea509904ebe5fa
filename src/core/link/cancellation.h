#pragma once

#include <atomic>
#include <chrono>

namespace varnel {

// A request to stop a transfer, made from another thread or from a signal handler and seen by
// the transfer between two packets.  Waits of the transfer (pauses, a line that takes no bytes)
// end at once when it is made.
class Cancellation {
  public:
    using Clock = std::chrono::steady_clock;

    Cancellation();
    ~Cancellation();

    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    // Safe to call from any thread and from a signal handler; later calls change nothing.
    void cancel();
    bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }

    // Waits until the deadline or until the request is made, whichever comes first; true when
    // the deadline was reached without a request.
    bool waitUntil(Clock::time_point deadline) const;

    // A descriptor that becomes readable when the request is made (for poll()).
    int descriptor() const { return fd_; }

    // One that is never cancelled, for callers that cannot stop.
    static const Cancellation& never();

  private:
    std::atomic<bool> cancelled_{false};
    int fd_ = -1;
};

}  // namespace varnel
