// varnel-cli doctor in a program folder of its own, every port number pinned to nothing but the
// virtual badges a test gives.

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "support/cli_program_folder.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::BadgeProcess;
using testing::CliRun;

// Each test gets its own scratch folder holding a CLI program folder; a virtual badge is placed on
// a port number by pinning its device at program/ports/COM<n>.
struct CliDoctor : ::testing::Test {
    testing::TempFolder scratch;
    fs::path program = scratch / "program";

    // The scratch folder is opened to group and others for reading and entering, so varnel-cli run
    // as user 65534 can reach the program folder; the owner keeps full rights.
    void SetUp() override {
        testing::makeCliProgramFolder(program);
        // Another user runs the program too.
        fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
    }

    std::unique_ptr<BadgeProcess> badgeAt(int port, std::vector<std::string> extra = {}) {
        const fs::path pin = program / "ports" / ("COM" + std::to_string(port));
        // Whatever already sits at the pin path is removed first, so the started badge's device
        // can take that path.
        fs::remove(pin);
        auto badge = std::make_unique<BadgeProcess>(pin, extra);
        // EXPECT rather than ASSERT: a badge that failed to start is still returned, and the test
        // goes on to report what doctor said.
        EXPECT_TRUE(badge->started());
        return badge;
    }

    // With asNobody, setpriv runs doctor with real uid and gid 65534 and no supplementary groups,
    // so no group membership can open the device.
    CliRun doctor(bool asNobody = false) {
        if (asNobody) {
            return testing::runProgram("setpriv",
                                       {"--reuid=65534", "--regid=65534", "--clear-groups",
                                        (program / "varnel-cli").string(), "doctor"});
        }
        return testing::runProgram(program / "varnel-cli", {"doctor"});
    }
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(CliDoctor, NoDeviceSaysSoWithTheFixAndFails) {
    // No badge is started here, so doctor sees no device, prints a problem with its fix on stdout
    // and a summary on stderr.
    const CliRun run = doctor();
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out,
              "problem: No serial device is there.\n"
              "fix: Plug the badge in and switch it on. If still no device shows up, try another "
              "USB cable: some carry power only, no data (\"sudo dmesg -w\" shows what the system "
              "sees as the badge is plugged in).\n");
    EXPECT_EQ(run.err, "varnel-cli doctor: no badge answered\n");
}

TEST_F(CliDoctor, ReportsTheBadgeThatAnswersAndTheOneThatDoesNot) {
    auto answering = badgeAt(3);
    auto silent = badgeAt(5, {"--silent"});
    const CliRun run = doctor();
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string three = answering->device().string();
    const std::string five = silent->device().string();
    EXPECT_TRUE(has(run.out, "COM 3: ")) << run.out;
    EXPECT_TRUE(has(run.out, "(USB IDs -, serial number -, driver -, stable path -)")) << run.out;
    EXPECT_TRUE(has(run.out, "  ok: A badge answered on COM 3 (")) << run.out;
    EXPECT_TRUE(has(run.out, "COM 5: ")) << run.out;
    EXPECT_TRUE(has(run.out, "  problem: No badge answered on ")) << run.out;
    EXPECT_TRUE(has(run.out, "  fix: Switch the badge on, unplug it and plug it in again."))
        << run.out;
    // The answering port is reported before the silent one, by port number.
    EXPECT_LT(run.out.find("COM 3: "), run.out.find("COM 5: "));
    EXPECT_TRUE(run.err.empty()) << run.err;
}

// A user outside the device's group is told so, with the command that puts them in it.
TEST_F(CliDoctor, AUserWhoMayNotOpenThePortIsToldWhyAndTheFix) {
    // Giving the device to another group and switching to another user both need root.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the device to another group and run as nobody";
    }
    const group* dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    auto badge = badgeAt(2);
    const fs::path device = badge->device();
    // Owned by root, group dialout, mode 0660: only root and members of dialout may open the
    // device, and nobody is neither.
    ASSERT_EQ(::chown(device.c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(device.c_str(), 0660), 0);

    const CliRun run = doctor(true);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(has(run.out, "  problem: You may not open ")) << run.out;
    EXPECT_TRUE(has(run.out,
                    ": it belongs to the group dialout, and the user nobody is not in "
                    "that group.\n  fix: sudo usermod -aG dialout $USER, then log out "
                    "and back in\n"))
        << run.out;
    // No port may be reported as ok when the only badge cannot be opened.
    EXPECT_FALSE(has(run.out, "ok: ")) << run.out;
}

}  // namespace
}  // namespace varnel
