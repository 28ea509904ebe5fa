#pragma once

#include <string>
#include <utility>
#include <vector>

namespace varnel {

// What can go wrong with a file or a device, as one small closed set.
enum class ErrorKind {
    None,
    NoSuchPort,    // nothing stands for the port number, or the device is not there
    NoPermission,  // the file or device exists but this user may not use it
    Busy,          // the device is in use by another program
    IoError,       // the system rejected an operation on a file or an open port
    ReadOnly,      // the file's own permissions keep it from being written
};

// An explanation as one message of a subsystem's closed set with the words that fill it, so that
// a window can say it in its own language (link/port_messages.h holds the serial ports' set).
struct ErrorMessage {
    int id = 0;  // 0: none; the explanation is all there is
    std::vector<std::string> words;
};

// The one error type of the core: why an operation on a file or a device failed, or nothing.
// As with std::error_code, its truth value says whether something went wrong:
//     if (const Error failed = writeFileSafely(path, bytes)) { show(failed.explanation); }
struct Error {
    ErrorKind kind = ErrorKind::None;
    // The file or device it concerns: "/home/a/x.bge", "/dev/ttyUSB0", or "COM 3" when no
    // device stands for the port.
    std::string subject;
    // One line for the user that names the subject and says why; empty for None.
    std::string explanation;
    // The system's part of the explanation alone ("Permission denied"), for a box that names
    // the subject already.
    std::string reason;
    // What the explanation says, as a message of a closed set (none for most file errors).
    ErrorMessage said;

    bool ok() const { return kind == ErrorKind::None; }
    explicit operator bool() const { return !ok(); }

    static Error none() { return {}; }
    static Error make(ErrorKind kind, std::string subject, std::string explanation,
                      std::string reason = {}) {
        return {kind, std::move(subject), std::move(explanation), std::move(reason), {}};
    }
};

// A short name for logs and tests: "None", "NoSuchPort", ...
const char* errorKindName(ErrorKind kind);

}  // namespace varnel
