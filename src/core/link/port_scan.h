#pragma once

#include <optional>
#include <vector>

#include "link/cancellation.h"
#include "link/link_result.h"
#include "link/link_user.h"
#include "link/serial_port.h"

namespace varnel {

// The port choice of the main window's ComBox: items 1 to 10 ("COM 1" to "COM 10") name that
// port; item 0 ("AUTO") and no selection mean the automatic scan (nothing).
std::optional<int> portFromComBoxIndex(int index);

// The message for a chosen port that did not open: the fixed text, and a second line that names
// the port and its device and says why and what to do.
std::string cannotOpenMessage(const char* text, const SerialError& error);

// One line for a port the scan passed by: "COM 5 skipped: " and why.
std::string skippedPortLine(const PortRefusal& refused);

enum class ScanKind {
    Send,    // ports 20 down to 1, the list of ports shown, letters 'A' to 'E' after the answer
    Upload,  // ports 1 up to 8, nothing shown, nothing after the answer
};

struct ScanOutcome {
    std::optional<int> port;           // the badge's port, left open
    std::vector<PortRefusal> refused;  // ports that exist but could not be opened or set up
    SerialError writeError;            // a write after the badge answered was rejected
    bool stopped = false;              // the user asked to stop; no port is left open
};

// Looks for the badge: opens each port, sets the line and the read time-outs, writes 'T' and
// takes the badge to be there when 'T' comes back within the time-out.  A port whose line or
// time-outs cannot be set is passed over and listed as refused.  A stop request is seen between
// two ports.
ScanOutcome scanForBadge(ScanKind kind, SerialPorts& ports, LinkUser& user,
                         const Cancellation& cancel = Cancellation::never());

// Where a transfer goes: the port the user chose, opened, or the one the scan found, left open.
// A chosen port is used without a probe unless `check` asks for one first, as the scan makes it
// (then the letters 'A' to 'E' follow for a Send).  When there is no port the user has been told
// and `ended` is the transfer's result: the chosen port did not open (cannotOpenText and why),
// no badge answered, or the scan was stopped.
struct PortChoice {
    int port = 0;
    bool answered = false;  // a badge answered the probe on the port (scan or check)
    std::string device;     // the device the port stood for when it was opened
    std::optional<LinkResult> ended;
    ScanOutcome scan;  // what the scan or the check found
};
PortChoice choosePort(ScanKind kind, std::optional<int> chosen, const char* cannotOpenText,
                      SerialPorts& ports, LinkUser& user, const Cancellation& cancel,
                      bool check = false);

// The message for a chosen port on which no badge answered the probe.
std::string noAnswerMessage(int port, const std::string& device);

}  // namespace varnel
