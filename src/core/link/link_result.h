#pragma once

#include <string>
#include <vector>

#include "link/serial_error.h"

namespace varnel {

enum class LinkOutcome {
    Completed,      // every byte left the port and the port closed without a fault
    PortNotOpened,  // the chosen port could not be opened or its line could not be set
    NoBadgeFound,   // the automatic scan found no badge
    Cancelled,      // the user declined the size question
    WriteFailed,    // the system rejected a write, a drain or the close; the transfer ended there
    Stopped,        // the user stopped the transfer; it ended after the packet being written
};

// A port that exists but was skipped by the scan because it could not be opened or set up.
struct PortRefusal {
    int port = 0;
    SerialError error;
};

struct LinkResult {
    LinkOutcome outcome = LinkOutcome::Completed;
    int port = 0;                      // the port used, 0 when none was opened
    SerialError error;                 // why the port could not be opened or written
    std::vector<PortRefusal> refused;  // ports the scan could not open (no permission, busy, ...)
    // A badge answered the probe before the transfer (the scan found it, or the chosen port was
    // checked).  Without it, Completed means every byte left the port, not that a badge took
    // them: nothing is read back.
    bool answered = false;
    std::string device = {};  // the device of the port used, as it was when the transfer began
};

}  // namespace varnel
