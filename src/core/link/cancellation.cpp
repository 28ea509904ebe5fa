#include "link/cancellation.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace varnel {

Cancellation::Cancellation() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Cancellation::~Cancellation() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void Cancellation::cancel() {
    // Only async-signal-safe calls here: an atomic store and write().
    if (cancelled_.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    if (fd_ >= 0) {
        // The counter cannot overflow from one write; the flag is set whatever happens here.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
    }
}

bool Cancellation::waitUntil(Clock::time_point deadline) const {
    // The kernel may let a wait run over by its timer slack (50 us by default) to batch wake-ups;
    // with hundreds of pauses per transfer that adds up, so ask for wake-ups on time.
    static thread_local const bool onTime = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)onTime;
    for (;;) {
        if (cancelled()) {
            return false;
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
        timespec wait{};
        wait.tv_sec = static_cast<time_t>(left.count() / 1000000000);
        wait.tv_nsec = static_cast<long>(left.count() % 1000000000);
        if (fd_ < 0) {
            // Without a descriptor the wait cannot be woken early; it still ends on time.
            nanosleep(&wait, nullptr);
            continue;
        }
        // The descriptor stays readable once written, so every later wait also ends at once.
        pollfd waiting{fd_, POLLIN, 0};
        ppoll(&waiting, 1, &wait, nullptr);
    }
}

const Cancellation& Cancellation::never() {
    static const Cancellation none;
    return none;
}

}  // namespace varnel
