#pragma once

#include <cstdint>
#include <span>

#include "link/cancellation.h"
#include "link/link_result.h"
#include "link/link_user.h"
#include "link/serial_port.h"
#include "link/sleeper.h"

namespace varnel {

// Writes a transfer to an open port: byte by byte, advancing the progress with each byte that
// counts, each packet followed by its pause once it has left the port.  After the first
// call the system rejects, or once the user asked to stop, nothing more is written; the transfer
// then ends with fail() or stop(), which end() picks.
class TransferWriter {
  public:
    TransferWriter(SerialPorts& ports, LinkUser& user, Sleeper& sleeper, const Cancellation& cancel,
                   int port)
        : ports_(ports), user_(user), sleeper_(sleeper), cancel_(cancel), port_(port) {}

    // Sets the badge's line; false when the system refused it.
    bool setUpLine();
    void setProgressMaximum(int maximum);
    // Writes the bytes one call each; with counted, each byte steps the progress bar.
    bool write(std::span<const std::uint8_t> bytes, bool counted);
    bool write(std::uint8_t byte, bool counted) { return write(std::span(&byte, 1), counted); }
    // Writes a packet, waits until it has left the port, then pauses; false when the transfer
    // must end (a fault, or a stop asked for before or during the pause).
    bool packet(std::span<const std::uint8_t> bytes, bool counted, int pauseMs);
    bool packet(std::uint8_t byte, bool counted, int pauseMs) {
        return packet(std::span(&byte, 1), counted, pauseMs);
    }

    // Takes over a write error met before this writer existed.
    void adoptError(const SerialError& error) { error_ = error; }

    bool failed() const { return !error_.ok(); }
    bool stopAsked() const { return cancel_.cancelled(); }
    const SerialError& error() const { return error_; }

    // Closes the port; when that went well, resets the progress and says the line's part
    // completed, else fails.
    LinkResult finish();
    // After a rejected call: closes the port, resets the progress, says the line's part failed
    // and tells the user why.
    LinkResult fail();
    // After the line could not be set: closes the port and tells the user with the text given
    // for a port that does not open; the line's part failed.
    LinkResult failSetUp(const char* cannotOpenText);
    // The user asked to stop: closes the port, resets the progress; the line's part failed.  The
    // window or the terminal says that the transfer was stopped.
    LinkResult stop();
    // The size question was answered Cancel: closes the port; nothing is said of the line.
    LinkResult declined();
    // fail() or stop(), whichever ended the transfer; a stop asked for wins over a fault it
    // caused.
    LinkResult end();

  private:
    SerialPorts& ports_;
    LinkUser& user_;
    Sleeper& sleeper_;
    const Cancellation& cancel_;
    int port_;
    int maximum_ = 0;
    int position_ = 0;
    SerialError error_;
};

}  // namespace varnel
