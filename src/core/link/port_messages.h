#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/port_names.h"
#include "link/serial_error.h"

namespace varnel {

// What the program says of a serial port it cannot use: one closed set of messages, each filled
// with words (a port's caption, a device path, a pin, the system's reason).  The command line
// says them in English; the window says the same messages with the same words in its own
// language, from the texts under the keys below ("port." and the message's name).
enum class PortMessage : int {
    None = 0,              // not one of the set: the explanation is all there is
    NotOpen,               // %1 is not open.                                   [port]
    OpenFailed,            // %1 could not be opened (%2).                      [device, reason]
    LineSettingsUnread,    // %1 did not give its line settings (%2).
    LineSettingsRejected,  // %1 rejected the line settings (%2).
    ReadFailed,            // %1 cannot be read (%2).
    WriteRejected,         // %1 rejected a write; check the cable and try again (%2).
    WaitFailed,            // %1 could not be waited for (%2).
    DrainFailed,           // %1 could not be drained (%2).
    CloseFailed,           // %1 could not be closed; the last bytes may be lost (%2).
    NotThere,              // [device, reason]
    NoAccessGroup,         // [device, group]
    NoAccess,              // [device]
    InUseBy,               // [device, then name and pid of each holder]
    InUse,                 // [device]
    OpenAlready,           // [port, device]
    PinNamesMissing,       // [port, pin, device, reason]
    PinLeadsToMissing,     // [port, pin, device, reason]
    PathMissing,           // [device, reason]
    PinNamesNoDevice,      // [port, pin, device, kind]
    PinLeadsToNoDevice,    // [port, pin, device, kind]
    PathNoDevice,          // [device, kind]
    SystemNoDevice,        // [port, device, kind]
    NoSuchNumber,          // [port, highest number]
    PinIsFolder,           // [port, pin]
    PinEmpty,              // [port, pin]
    OffForRun,             // [port]
    NothingStandsFor,      // [port, then each number and device the system has]
    NoSerialDevice,        // [port]
    BaudNotSupported,      // [device, baud]
    TimeoutImpossible,     // [device, milliseconds]
    Stalled,               // [device]
    HungUp,                // [device]
};

// What stands under a path that was named as a serial device: the kind words of the messages
// that say so ("a FIFO"), keys "port.kind." and the word.
inline constexpr std::string_view kKindFolder = "folder";
inline constexpr std::string_view kKindRegular = "regular";
inline constexpr std::string_view kKindFifo = "fifo";
inline constexpr std::string_view kKindSocket = "socket";
inline constexpr std::string_view kKindBlock = "block";
inline constexpr std::string_view kKindNoTerminal = "noTerminal";
inline constexpr std::string_view kKindMultiplexer = "multiplexer";
inline constexpr std::string_view kKindOther = "other";

// An error of `kind` about `subject` that says `message` filled with `words`; its explanation is
// the English.
SerialError portError(ErrorKind kind, std::string subject, PortMessage message,
                      std::vector<std::string> words);

// The message an error says; None for one that only has its explanation.
PortMessage portMessageOf(const Error& error);

// The key of a message's text ("port.notThere").
std::string portMessageKey(PortMessage message);

// Says a message: `text` gives the text of a key ("port.notThere", "port.kind.fifo",
// "port.hint.ModemManager"...) with %1, %2... for its words; what it does not know it leaves
// to the English.  The English of every key is englishPortText.
using PortTexts = std::function<std::string(std::string_view key)>;
std::string sayPortMessage(PortMessage message, const std::vector<std::string>& words,
                           const PortTexts& text);
// Says one text of the set by its key, filled with words.
std::string sayPortText(std::string_view key, const std::vector<std::string>& words,
                        const PortTexts& text);
// The English of a key; empty for a key that is none of the set's.
std::string englishPortText(std::string_view key);
// Every key the set uses, for checks of the window's texts.
std::vector<std::string> portTextKeys();

// The explanation of an error in the window's words: the message it says, or its explanation
// when it says none.
std::string explainInWords(const Error& error, const PortTexts& text);

// The line for a port the scan passed by: "COM 5 skipped: " and why; an explanation that
// names the port itself does not name it twice.
std::string skippedPortLine(int port, const Error& error, const PortTexts& text);
// The message for a chosen port on which no badge answered the probe; port 0 for a device the
// user named by its path, which the message then names alone.
std::string noAnswerLine(int port, const std::string& device, const PortTexts& text);

}  // namespace varnel
