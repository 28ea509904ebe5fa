#pragma once

// Pauses on the serial line as the link tests measure them at the sender: wall time between two
// moments and the pause the sender owes after each packet.  (What a receiver measures depends on
// when it gets to run: on a busy machine a pause can look shorter than it was, so those figures
// belong to the send benchmark, never to a test.)

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "link/badge_send.h"
#include "link/initial_screen_upload.h"

namespace varnel::testing {

using SteadyTime = std::chrono::steady_clock::time_point;

inline double msBetween(SteadyTime from, SteadyTime to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Wall time since it was made.
class Stopwatch {
  public:
    double ms() const { return msBetween(start_, std::chrono::steady_clock::now()); }

  private:
    SteadyTime start_ = std::chrono::steady_clock::now();
};

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The pause the sender owes after the packet it wrote at address: the initial screen's below the
// message headers, the header pause up to the bitmaps, the bitmap pause from there on.
inline int pauseAfterPacket(unsigned address) {
    return address < badge_memory::kHeaderBase ? kInitialScreenPauseMs
           : address < badge_memory::kCellBase ? kHeaderPacketPauseMs
                                               : kBitmapPacketPauseMs;
}

}  // namespace varnel::testing
