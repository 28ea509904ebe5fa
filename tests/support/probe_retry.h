#pragma once

// The scan ("AUTO") and a checked port give a badge 10 ms to answer the probe, as a badge does at
// once.  The virtual badge answers across a pseudo-terminal, whose bytes the system hands on in a
// worker thread of its own, in each direction; on a very busy machine that worker can be late
// (the badge itself runs with real-time priority where it may), and the probe goes unanswered.
// A test that needs the answer tries again with a fresh badge when this happened, a few times:
// a badge that is never found still fails it.

#include <string>

#include "support/cli_run.h"

namespace varnel::testing {

inline constexpr int kProbeAttempts = 3;

// The command line's way of saying that no badge answered: the scan's warning, or a checked
// port's message.
inline bool probeWentUnanswered(const CliRun& run) {
    return run.status == 1 &&
           (run.err.find("Can't find the Sign by Auto Detect Mode") != std::string::npos ||
            run.err.find(": No badge answered on ") != std::string::npos);
}

}  // namespace varnel::testing
