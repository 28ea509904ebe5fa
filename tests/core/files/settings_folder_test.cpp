// Where the user's settings live: beside a program folder the user can write to, otherwise in
// the user's own folder, with the program folder's files as defaults.

#include "files/settings_folder.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include "files/parameter_file.h"
#include "files/recent_files.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::bytesOf;
using testing::fileBytes;
using testing::TempFolder;
using testing::writeFile;

// A program folder and a home folder side by side, both open to the user a test runs as.
struct Install {
    TempFolder root;
    fs::path program = root / "program";
    fs::path home = root / "home";

    Install() {
        testing::openToEveryone(root.path());
        for (const fs::path& folder : {program, home}) {
            fs::create_directory(folder);
            testing::openToEveryone(folder);
        }
    }
};

TEST(SettingsFolder, UserFilesComeFirstAndProgramFilesAreTheDefaults) {
    Install install;
    const SettingsFolder settings = SettingsFolder::perUser(install.program, install.home / "v");
    EXPECT_FALSE(settings.isPortable());
    EXPECT_EQ(settings.writeFolder(), install.home / "v");

    writeFile(install.program / "setup.ini", "shipped");
    writeFile(install.program / "system16/_config/fontjp.dat", "shipped");
    EXPECT_EQ(settings.readPath("setup.ini"), install.program / "setup.ini");
    EXPECT_TRUE(settings.holds("setup.ini"));
    EXPECT_FALSE(settings.holds("History.ini"));

    // Writing makes the folders on the way; from then on the user's own file is read.
    const fs::path own = settings.writePath("system16\\_config\\fontjp.dat");
    EXPECT_EQ(own, install.home / "v/system16/_config/fontjp.dat");
    EXPECT_TRUE(fs::is_directory(own.parent_path()));
    writeFile(own, "mine");
    EXPECT_EQ(settings.readPath("system16\\_config\\fontjp.dat"), own);
    EXPECT_EQ(settings.readPath("setup.ini"), install.program / "setup.ini");

    // A pin left by a virtual badge that is gone still is the user's pin.
    fs::create_directories(install.home / "v/ports");
    fs::create_symlink("/dev/pts/nowhere", install.home / "v/ports/COM8");
    EXPECT_EQ(settings.readPath("ports/COM8"), install.home / "v/ports/COM8");
    EXPECT_TRUE(settings.holds("ports/COM8"));

    const SettingsFolder portable = SettingsFolder::portable(install.program);
    EXPECT_TRUE(portable.isPortable());
    EXPECT_EQ(portable.readPath("setup.ini"), install.program / "setup.ini");
    EXPECT_EQ(portable.writePath("ports/COM8"), install.program / "ports/COM8");
}

TEST(SettingsFolder, ChosenByWhetherTheProgramFolderIsWritable) {
    Install install;
    // A writable folder is portable, whatever the environment says.
    ::setenv("XDG_CONFIG_HOME", (install.home / "config").c_str(), 1);
    EXPECT_TRUE(SettingsFolder::forProgram(install.program).isPortable());

    testing::ReadOnlyFolder readOnly(install.program);
    EXPECT_TRUE(testing::runUnprivileged([&] {
        struct Case {
            const char* xdg;  // nullptr: not set
            fs::path expected;
        };
        for (const Case& c : {Case{"/somewhere/config", "/somewhere/config/varnel"},
                              Case{nullptr, install.home / ".config/varnel"},
                              Case{"", install.home / ".config/varnel"},
                              Case{"relative/config", install.home / ".config/varnel"}}) {
            SCOPED_TRACE(c.xdg ? c.xdg : "(not set)");
            if (c.xdg) {
                ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
            } else {
                ::unsetenv("XDG_CONFIG_HOME");
            }
            ::setenv("HOME", install.home.c_str(), 1);
            const SettingsFolder settings = SettingsFolder::forProgram(install.program);
            EXPECT_FALSE(settings.isPortable());
            EXPECT_EQ(settings.writeFolder(), c.expected);
        }
    }));
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFolder, SetupAndHistoryOfAnInstalledProgramGoToTheUser) {
    Install install;
    const SettingsFolder settings = SettingsFolder::perUser(install.program, install.home / "v");
    RecordingPrompt prompt;

    // No file anywhere: a first run, written to the user's folder in the same layout.
    ParameterFile first(settings);
    EXPECT_FALSE(first.read(prompt).portIndex);
    EXPECT_TRUE(first.firstRun());
    ASSERT_TRUE(first.save(Language::Korean, 3).ok());
    EXPECT_EQ(fileBytes(install.home / "v/setup.ini"), parameterBytes(Language::Korean, 3));
    EXPECT_FALSE(fs::exists(install.program / "setup.ini"));

    // Defaults in the program folder are read until the user has a file of their own.
    const SettingsFolder other = SettingsFolder::perUser(install.program, install.home / "w");
    writeFile(install.program / "setup.ini", parameterBytes(Language::English, 5));
    ParameterFile second(other);
    StoredParameters found = second.read(prompt);
    EXPECT_FALSE(second.firstRun());
    EXPECT_EQ(found.portIndex, 5);
    EXPECT_EQ(ParameterFile(settings).read(prompt).portIndex, 3);
    EXPECT_TRUE(prompt.messages.empty());

    RecentEntries shipped{"/docs/a.bge", "", "", ""};
    writeFile(install.program / "History.ini", recentFilesBytes(shipped));
    RecentFiles recent(settings);
    ASSERT_TRUE(recent.read());
    EXPECT_EQ(recent.entry(0), "/docs/a.bge");
    ASSERT_TRUE(recent.save("/docs/b.bge"));
    EXPECT_TRUE(recent.lastWrite().ok());
    EXPECT_EQ(fileBytes(install.home / "v/History.ini"),
              recentFilesBytes({"/docs/b.bge", "/docs/a.bge", "", ""}));
    EXPECT_EQ(fileBytes(install.program / "History.ini"), recentFilesBytes(shipped));
}

TEST(SettingsFolder, SettingsThatCannotBeWrittenSayWhy) {
    Install install;
    fs::create_directories(install.home / "v");
    testing::ReadOnlyFolder readOnly(install.home / "v");
    EXPECT_TRUE(testing::runUnprivileged([&] {
        RecentFiles recent(SettingsFolder::perUser(install.program, install.home / "v"));
        recent.save("/docs/a.bge");
        EXPECT_EQ(
            recent.lastWrite().explanation,
            "cannot write " + (install.home / "v/History.ini").string() + ": Permission denied");
    }));
}

}  // namespace
}  // namespace varnel
