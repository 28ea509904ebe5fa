#pragma once

#include <string>

namespace varnel {

// How the program names serial port n: "COM 3".
inline std::string portCaption(int port) {
    return "COM " + std::to_string(port);
}

// The main window's port box: item 0 is the automatic scan ("AUTO"), items 1 to 10 name that
// port.  The item index is what the parameter file keeps.
inline constexpr int kPortBoxItemCount = 11;

inline std::string portBoxItem(int index) {
    return index == 0 ? std::string("AUTO") : portCaption(index);
}

}  // namespace varnel
