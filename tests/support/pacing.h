#pragma once

// Pauses on the serial line as the link tests measure them: wall time between two moments, the
// pause the sender owes after each packet, and how far the virtual badge's own measurement of a
// pause can be trusted.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <string>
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

// The pauses the virtual badge saw before each record.  The badge timestamps bytes when it reads
// them, and a pseudo-terminal hands bytes over through a kernel worker: on a busy machine a pause
// can look several milliseconds shorter than it was on the line.  Single pauses are allowed that
// much; where there are enough of a kind, their median must reach the full value.
class ObservedPauses {
  public:
    static constexpr double kSlackMs = 10.0;
    static constexpr std::size_t kMedianSamples = 8;

    // A gap the badge measured where the sender owed pauseMs.
    void add(int pauseMs, double gapMs, const std::string& what) {
        EXPECT_GE(gapMs, pauseMs - kSlackMs) << what;
        gaps_[pauseMs].push_back(gapMs);
    }

    // Every kind of pause seen often enough reaches its full value in the median.
    void expectMediansReached() const {
        for (const auto& [pauseMs, measured] : gaps_) {
            if (measured.size() >= kMedianSamples) {
                EXPECT_GE(median(measured), pauseMs) << pauseMs << " ms pauses";
            }
        }
    }

  private:
    std::map<int, std::vector<double>> gaps_;
};

}  // namespace varnel::testing
