#pragma once

#include <string>
#include <vector>

#include "link/serial_error.h"

namespace varnel::link_texts {

// The texts a transfer shows, exactly as the program has always shown them.
inline constexpr const char* kSendMessage = "Send Message:";
inline constexpr const char* kEmpty = "Empty";
inline constexpr const char* kAvailableCom = "Available COM:";
inline constexpr const char* kCom = "COM:";
inline constexpr const char* kSizeQuestion =
    " Warning: Maybe too many words in message!\r Are you sure to send the message ? ";
inline constexpr const char* kSendCannotOpen = "Can't Open the serial port!";
inline constexpr const char* kUploadCannotOpen = "Serial port can't open!";
inline constexpr const char* kCannotWrite = "Can't write to the serial port!";

// What the status line says while a Send writes: "Send Message:13", "Send Message:Empty".
std::string sendingStatus(const std::string& sequence);
// The ports a Send's scan opened so far: "Available COM:15,12,".
std::string openedPortsStatus(const std::vector<int>& ports);
// The port the badge answered on: "COM:5".
std::string answeredPortStatus(int port);

}  // namespace varnel::link_texts

namespace varnel {

// The message after a rejected write: the fixed text, and why on a line of its own.
std::string cannotWriteMessage(const SerialError& error);

}  // namespace varnel
