#pragma once

#include <string>

#include "exit_status.h"
#include "link/cancellation.h"
#include "link/link_result.h"
#include "link/port_map.h"
#include "link/sleeper.h"
#include "link/termios_serial_ports.h"

namespace varnel::cli {

// While it lives, Ctrl+C (SIGINT), SIGTERM and SIGHUP ask the transfer to stop instead of
// ending the program at once: the transfer ends after the packet being written and closes the
// port, and the verb then exits with 128 + the signal's number.  A second signal of the same kind
// ends the program as usual.
class InterruptToCancel {
  public:
    explicit InterruptToCancel(Cancellation& cancel);
    ~InterruptToCancel();

    InterruptToCancel(const InterruptToCancel&) = delete;
    InterruptToCancel& operator=(const InterruptToCancel&) = delete;

    // The signal that asked to stop; 0 when none came.
    int signal() const;
};

// The exit status of a transfer, after the ports the scan skipped, a stop and the end were told
// on the error stream: 0 done, 1 no port, no badge or a fault on the line, 2 the size question
// answered Cancel, 128 + the signal's number when the user stopped it (130 for Ctrl+C).  A
// transfer ends with "done" when a badge answered before it; on a port used without asking, it
// ends with "sent to" where (the port and its device), and `unaskedHint` after it.
ExitStatus transferStatus(const LinkResult& result, int signal, const char* prefix,
                          const std::string& where, const std::string& unaskedHint);

// The line of a transfer verb: the serial ports of a port map, paced by real sleeps, both
// stopped by Ctrl+C while it lives.
struct InterruptibleLine {
    explicit InterruptibleLine(PortMap map);

    // The exit status of a transfer on this line (transferStatus).  A device the user named is
    // called by its name, a port number by its caption and device.
    ExitStatus status(const LinkResult& result, const char* prefix,
                      const std::string& unaskedHint = "",
                      const std::string& namedDevice = "") const;

    Cancellation cancel;
    InterruptToCancel interrupt{cancel};
    TermiosSerialPorts ports;
    SystemSleeper sleeper{cancel};
};

}  // namespace varnel::cli
