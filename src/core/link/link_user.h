#pragma once

#include <string>
#include <vector>

#include "common/user_prompt.h"
#include "link/serial_error.h"

namespace varnel {

// What a transfer tells the user as it goes, besides its questions: how the search for the
// badge goes, what goes out and how far it is, how the line's part ended, and what went wrong.
// The editor shows it in its window and in its language, the command-line tool on the terminal,
// tests record it.
class LinkUser : public UserPrompt {
  public:
    // --- the search for the badge (a Send's scan) ----------------------------------------------
    // The scan opened these ports so far, in the order it tried them.
    virtual void portsOpened(const std::vector<int>& ports) = 0;
    // The badge answered the scan's probe on this port.
    virtual void badgeAnswered(int port) = 0;
    // The automatic scan found no badge.  Modal: the transfer waits until it was seen.
    virtual void noBadgeFound() = 0;

    // --- what goes out -------------------------------------------------------------------------
    // These messages go out now, in this order (empty: none).
    virtual void sendingMessages(const std::string& sequence) = 0;
    // How many bytes count in all, then how many of them are out (0: none, the count is reset).
    virtual void progressRange(int bytes) = 0;
    virtual void progress(int bytes) = 0;
    // The line's part ended: every byte left and the port closed (true); or the port did not
    // open or take its line settings, a write failed, or the transfer was stopped (false).
    virtual void lineEnded(bool completed) = 0;

    // --- what went wrong, each told once with an OK button: in English through message() unless
    // a user says it otherwise ------------------------------------------------------------------
    // The port chosen or found did not open or take its line settings: `text` is the transfer's
    // own line ("Can't Open the serial port!"), the error says why.
    virtual void portNotOpened(const char* text, const SerialError& error);
    // The system rejected a write, a drain or the close; the transfer ended there.
    virtual void writeFailed(const SerialError& error);
    // No badge answered the probe on the chosen port (0: on the device the user named by its
    // path).
    virtual void noAnswer(int port, const std::string& device);
};

}  // namespace varnel
