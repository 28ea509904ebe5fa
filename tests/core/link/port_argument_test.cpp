/*
 * Checks how the port argument is parsed and applied, and the text StreamLinkUser writes, both on
 * a plain stream and on a terminal.
 */
#include "link/port_argument.h"

#include <gtest/gtest.h>

#include <sstream>

#include "link/stream_link_user.h"

namespace varnel {
namespace {

TEST(PortArgument, AutoComNumbersAndDevices) {
    struct Case {
        const char* text;
        bool valid;
        std::optional<int> port;
        const char* device;
    };
    // AUTO in either case means scan with no port. COM with an optional space takes 1 to 20, so 0,
    // 21, a missing number, trailing letters and empty text all fail. A path is valid as port 1,
    // with the device kept.
    for (const Case& c :
         {Case{"AUTO", true, std::nullopt, nullptr}, Case{"auto", true, std::nullopt, nullptr},
          Case{"COM3", true, 3, nullptr}, Case{"com 10", true, 10, nullptr},
          Case{"COM20", true, 20, nullptr}, Case{"COM0", false, std::nullopt, nullptr},
          Case{"COM21", false, std::nullopt, nullptr}, Case{"COM", false, std::nullopt, nullptr},
          Case{"COM3x", false, std::nullopt, nullptr}, Case{"", false, std::nullopt, nullptr},
          Case{"/dev/ttyUSB0", true, 1, "/dev/ttyUSB0"}}) {
        PortArgument a = parsePortArgument(c.text);
        EXPECT_EQ(a.valid, c.valid) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
        EXPECT_EQ(a.device.has_value(), c.device != nullptr) << c.text;
        if (c.device) {
            EXPECT_EQ(*a.device, c.device);
        }
    }
}

TEST(PortArgument, NamedDeviceIsPinnedForTheRun) {
    // There is no pin folder and one listed adapter: the path takes port 1, so the adapter is
    // found as port 2.
    PortMap map("/nonexistent", [] { return std::vector<std::filesystem::path>{"/dev/ttyUSB0"}; });
    EXPECT_EQ(applyPortArgument(parsePortArgument("/tmp/badge"), map), 1);
    EXPECT_EQ(map.device(1), std::filesystem::path("/tmp/badge"));
    EXPECT_EQ(map.device(2), std::filesystem::path("/dev/ttyUSB0"));
}

TEST(StreamLinkUser, LinesProgressAndQuestions) {
    std::ostringstream out;
    std::vector<std::string> asked;
    StreamLinkUser user(out, "x: ", false, [&](const std::string& q) {
        asked.push_back(q);
        return false;
    });
    user.portsOpened({3});
    EXPECT_FALSE(user.confirm(" Warning!\r Sure ? "));
    user.progressRange(20);
    for (int i = 1; i <= 20; ++i) {
        user.progress(i);
    }
    user.progress(0);
    user.lineEnded(true);
    // A device named by a pin file: what the file holds does not act on the terminal.
    user.message("COM 3: the pin names /dev/\x1b]0;owned\x07tty");
    EXPECT_EQ(asked.size(), 1u);
    // The question splits at its carriage return into prefixed lines, and the no answer prints
    // Cancel. Progress writes the first byte and then each new tenth, so 3 of 20 (15%) is skipped.
    // The message's control bytes come out as visible escapes.
    EXPECT_EQ(
        out.str(),
        "x: Available COM:3,\n"
        "x:  Warning!\nx:  Sure ? \nx: Cancel\n"
        "x: sent 1 of 20 bytes (5%)\nx: sent 2 of 20 bytes (10%)\nx: sent 4 of 20 bytes (20%)\n"
        "x: sent 6 of 20 bytes (30%)\nx: sent 8 of 20 bytes (40%)\nx: sent 10 of 20 bytes (50%)\n"
        "x: sent 12 of 20 bytes (60%)\nx: sent 14 of 20 bytes (70%)\nx: sent 16 of 20 bytes (80%)\n"
        "x: sent 18 of 20 bytes (90%)\nx: sent 20 of 20 bytes (100%)\n"
        "x: COM 3: the pin names /dev/\\x1b]0;owned\\x07tty\n");
}

TEST(StreamLinkUser, BarRedrawnInPlaceOnATerminal) {
    std::ostringstream out;
    StreamLinkUser user(out, "", true, nullptr);
    user.progressRange(200);
    for (int i = 1; i <= 200; ++i) {
        user.progress(i);
    }
    user.progress(0);
    const std::string text = out.str();
    // The 200 steps map to whole percentages from 0 to 100, with 1 of 200 giving 0, and the bar is
    // redrawn only when that number changes.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 101) << "once per percent, 0 to 100";
    EXPECT_NE(text.find("\r[" + std::string(40, '#') + "] 200/200 bytes\n"), std::string::npos);
}

}  // namespace
}  // namespace varnel
