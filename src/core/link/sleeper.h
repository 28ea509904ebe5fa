#pragma once

#include "link/cancellation.h"

namespace varnel {

// Paces the line.  The program sleeps for real; tests record the pauses instead.
class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int ms) = 0;
};

// Sleeps at least the asked time on the monotonic clock, resuming after signals; a pause ends at
// once when the transfer is cancelled.
class SystemSleeper : public Sleeper {
  public:
    explicit SystemSleeper(const Cancellation& cancel = Cancellation::never()) : cancel_(cancel) {}
    void sleepMs(int ms) override;

  private:
    const Cancellation& cancel_;
};

}  // namespace varnel
