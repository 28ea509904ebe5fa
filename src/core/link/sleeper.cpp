#include "link/sleeper.h"

#include <chrono>

namespace varnel {

void SystemSleeper::sleepMs(int ms) {
    if (ms <= 0) {
        return;
    }
    // An absolute deadline: a wait interrupted by a signal resumes without drifting.
    cancel_.waitUntil(Cancellation::Clock::now() + std::chrono::milliseconds(ms));
}

}  // namespace varnel
