#pragma once

#include <array>
#include <string>
#include <string_view>

namespace varnel {

// How the program names serial port n: "COM 3".
inline std::string portCaption(int port) {
    return "COM " + std::to_string(port);
}

// The items of the main window's port box; the item index is what the parameter file keeps:
// 0 is the automatic scan, 1 to 10 name that port.
inline constexpr std::array<std::string_view, 11> kPortBoxItems = {
    "AUTO",  "COM 1", "COM 2", "COM 3", "COM 4",  "COM 5",
    "COM 6", "COM 7", "COM 8", "COM 9", "COM 10",
};
inline constexpr int kPortBoxItemCount = static_cast<int>(kPortBoxItems.size());

}  // namespace varnel
