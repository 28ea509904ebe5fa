// What cmake --install lays out: the program folder under lib/varnel, links in bin, and
// programs that find their files from their own real location.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/document_file.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::fileText;
using testing::runProgram;

// One installation into a temporary prefix, shared by the tests of this file.
class InstalledTree : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = new testing::TempFolder;
        install_ =
            new CliRun(runProgram(VARNEL_CMAKE_COMMAND, {"--install", VARNEL_BINARY_DIR, "--prefix",
                                                         prefix_->path().string()}));
    }
    static void TearDownTestSuite() {
        delete install_;
        delete prefix_;
    }

    static fs::path installed(const std::string& relative) { return *prefix_ / relative; }

    static testing::TempFolder* prefix_;
    static CliRun* install_;
};

testing::TempFolder* InstalledTree::prefix_ = nullptr;
CliRun* InstalledTree::install_ = nullptr;

TEST_F(InstalledTree, ProgramFolderUnderLibAndLinksInBin) {
    ASSERT_EQ(install_->status, 0) << install_->out << install_->err;
    for (const char* file : {"lib/varnel/varnel",
                             "lib/varnel/varnel-cli",
                             "lib/varnel/varnel-badge",
                             "lib/varnel/Install",
                             "lib/varnel/varnel-with-badge",
                             "lib/varnel/a1.dat",
                             "lib/varnel/a6.dat",
                             "lib/varnel/system/Install.dat",
                             "lib/varnel/system/Font.ini",
                             "lib/varnel/system16/_system/12 PICTURE.bin",
                             "lib/varnel/system16/_system/FONTS-NOTICE.txt",
                             "lib/varnel/system16/_system/JAPANESE/ms1.bin",
                             "lib/varnel/system16/_config/men.dat",
                             "lib/varnel/system16/_config/fontjp.dat",
                             "share/applications/org.varnel.Varnel.desktop",
                             "share/metainfo/org.varnel.Varnel.metainfo.xml",
                             "share/icons/hicolor/scalable/apps/org.varnel.Varnel.svg",
                             "share/icons/hicolor/48x48/apps/org.varnel.Varnel.png",
                             "share/man/man1/varnel-cli.1.gz",
                             "lib/udev/rules.d/70-varnel-badge.rules"}) {
        EXPECT_TRUE(fs::is_regular_file(installed(file))) << file;
    }
    for (const char* program : {"varnel", "varnel-cli", "varnel-badge"}) {
        const fs::path link = installed("bin") / program;
        EXPECT_TRUE(fs::is_symlink(link)) << program;
        EXPECT_EQ(fs::read_symlink(link), fs::path("../lib/varnel") / program);
    }
    // What a user's run writes is not part of the installation.
    for (const char* written : {"setup.ini", "History.ini", "s1.dat", "s6g.dat", "ports"}) {
        EXPECT_FALSE(fs::exists(installed("lib/varnel") / written)) << written;
    }
}

TEST_F(InstalledTree, ProgramsAnswerVersionThroughTheirLinks) {
    ASSERT_EQ(install_->status, 0);
    for (const std::string program : {"varnel", "varnel-cli", "varnel-badge"}) {
        const CliRun run = runProgram(installed("bin") / program, {"--version"});
        EXPECT_EQ(run.status, 0) << program << ": " << run.err;
        EXPECT_EQ(run.out, program + " " + VARNEL_PROJECT_VERSION + "\n");
    }
}

TEST_F(InstalledTree, CliStartedThroughItsLinkDrawsFromTheInstalledGlyphs) {
    ASSERT_EQ(install_->status, 0);
    testing::TempFolder work;
    BadgeProject project;
    project.text(1) = "~n";  // the all-lit picture of the picture glyph file
    ASSERT_TRUE(saveDocFile(work / "doc.bge", project).ok());
    const CliRun run =
        runProgram(installed("bin/varnel-cli"), {"encode", (work / "doc.bge").string(), "--lang",
                                                 "en", "--out", (work / "image.bin").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(fileText(work / "image.bin").substr(0xE00, 64), std::string(64, '\xFF'));
}

TEST_F(InstalledTree, EditorRunByAUserWritesIntoTheUsersFolder) {
    ASSERT_EQ(install_->status, 0);
    // The user may not write to the installed program folder; the editor's first writes (the
    // stored button pictures, at start) go to the user's settings folder instead.
    testing::TempFolder home;
    testing::openToEveryone(prefix_->path());
    testing::openToEveryone(home.path());
    const fs::path program = installed("lib/varnel");
    testing::ReadOnlyFolder readOnly(program);
    EXPECT_TRUE(testing::runUnprivileged([&] {
        const std::string editor = installed("bin/varnel").string();
        std::vector<std::string> env{"HOME=" + home.path().string(), "QT_QPA_PLATFORM=offscreen",
                                     "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(editor.c_str()), nullptr};
        pid_t pid = -1;
        ASSERT_EQ(::posix_spawn(&pid, editor.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        // It waits in its first-run dialog; the pictures are written before that.
        const fs::path last = home / ".config/varnel/s6g.dat";
        for (int i = 0; i < 400 && !(fs::exists(last) && fs::file_size(last) == 822); ++i) {
            ::usleep(50000);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }));
    for (const char* picture : {"s1.dat", "s5.dat", "s6r.dat", "s6g.dat"}) {
        EXPECT_EQ(fs::file_size(home / ".config/varnel" / picture), 822u) << picture;
        EXPECT_FALSE(fs::exists(program / picture)) << picture;
    }
}

TEST(ManualPage, DescribesEveryVerbTheHelpNames) {
    const CliRun page = runProgram("zcat", {VARNEL_MAN_PAGE});
    ASSERT_EQ(page.status, 0) << page.err;
    // roff writes a hyphen as "\-".
    std::string text = page.out;
    for (std::size_t at = 0; (at = text.find("\\-", at)) != std::string::npos;) {
        text.erase(at, 1);
    }
    EXPECT_NE(page.out.find(".TH VARNEL-CLI 1 "), std::string::npos) << page.out.substr(0, 300);
    const CliRun help = runProgram(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli", {"help"});
    ASSERT_EQ(help.status, 0);
    for (const char* verb : {"encode", "send", "upload-font", "make", "show"}) {
        ASSERT_NE(help.out.find(std::string("  ") + verb + " "), std::string::npos) << verb;
        EXPECT_NE(text.find(std::string(verb) + " "), std::string::npos) << verb;
    }
}

}  // namespace
}  // namespace varnel
