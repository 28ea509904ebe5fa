// The launcher's second program: Varnel with a virtual badge pinned as COM 8 for as long as
// Varnel runs, the pin put where Varnel reads the user's pins.

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;
using varnel::testing::CliOptions;
using varnel::testing::fileText;
using varnel::testing::runProgram;
using varnel::testing::TempFolder;
using varnel::testing::writeFile;

// A program folder with the wrapper and the real virtual badge, and a stand-in for Varnel that
// notes the pins it finds while it runs and ends with status 7.
struct ProgramFolder {
    TempFolder root;
    fs::path program = root / "program";
    fs::path config = root / "config";
    fs::path record = root / "record.txt";

    ProgramFolder() {
        varnel::testing::openToEveryone(root.path());
        fs::create_directory(program);
        fs::create_directory(config);
        varnel::testing::openToEveryone(config);
        fs::copy_file(VARNEL_SOURCE_DIR "/data/program/varnel-with-badge",
                      program / "varnel-with-badge");
        // A copy, not a link: a user who is not the test's may not reach the build folder (a
        // clone in a private temporary folder).
        fs::copy_file(VARNEL_PROGRAM_DIR "/varnel-badge", program / "varnel-badge");
        writeFile(program / "varnel",
                  "#!/bin/sh\n"
                  "for pin in \"" +
                      (program / "ports/COM8").string() + "\" \"" +
                      (config / "varnel/ports/COM8").string() +
                      "\"; do\n"
                      "    if [ -L \"$pin\" ]; then echo \"$pin -> $(readlink \"$pin\")\"; fi\n"
                      "done > \"" +
                      record.string() +
                      "\"\n"
                      "exit 7\n");
        for (const char* name : {"varnel-with-badge", "varnel", "varnel-badge"}) {
            fs::permissions(program / name, fs::perms::all);
        }
        writeFile(record, "");
        fs::permissions(record, fs::perms::all);
    }

    varnel::testing::CliRun run() const {
        CliOptions options;
        options.env = {{"XDG_CONFIG_HOME", config.string()}};
        options.timeoutMs = 20000;
        return runProgram(program / "varnel-with-badge", {}, options);
    }
};

TEST(LauncherPrograms, VirtualBadgeIsPinnedWhileVarnelRuns) {
    ProgramFolder folder;
    const varnel::testing::CliRun run = folder.run();
    EXPECT_EQ(run.status, 7) << run.err;
    const std::string pin = (folder.program / "ports/COM8").string();
    EXPECT_EQ(fileText(folder.record).rfind(pin + " -> /dev/pts/", 0), 0u)
        << fileText(folder.record);
    // The badge has stopped and taken its pin with it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(pin)));
}

TEST(LauncherPrograms, InstalledProgramPinsInTheUsersFolder) {
    ProgramFolder folder;
    varnel::testing::ReadOnlyFolder readOnly(folder.program);
    EXPECT_TRUE(varnel::testing::runUnprivileged([&] {
        const varnel::testing::CliRun run = folder.run();
        EXPECT_EQ(run.status, 7) << run.err;
    }));
    const std::string pin = (folder.config / "varnel/ports/COM8").string();
    EXPECT_EQ(fileText(folder.record).rfind(pin + " -> /dev/pts/", 0), 0u)
        << fileText(folder.record);
    EXPECT_FALSE(fs::exists(fs::symlink_status(pin)));
    EXPECT_FALSE(fs::exists(folder.program / "ports"));
}

TEST(LauncherPrograms, PinOfTheUserStays) {
    ProgramFolder folder;
    writeFile(folder.program / "ports/COM8", "/dev/ttyUSB0\n");
    const varnel::testing::CliRun run = folder.run();
    EXPECT_EQ(run.status, 7);
    EXPECT_NE(run.err.find("pinned by you"), std::string::npos) << run.err;
    EXPECT_EQ(fileText(folder.record), "");
    EXPECT_EQ(fileText(folder.program / "ports/COM8"), "/dev/ttyUSB0\n");
}

}  // namespace
}  // namespace launcher
