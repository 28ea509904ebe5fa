// What cmake --install lays out: the program folder under lib/varnel, links in bin, and
// programs that find their files from their own real location.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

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
    // Runs cmake --install once for the whole suite into a fresh temporary prefix and keeps its
    // result, so each test first asserts that the installation succeeded instead of installing
    // again.
    static void SetUpTestSuite() {
        prefix_ = new testing::TempFolder;
        install_ =
            new CliRun(runProgram(VARNEL_CMAKE_COMMAND, {"--install", VARNEL_BINARY_DIR, "--prefix",
                                                         prefix_->path().string()}));
    }
    // The run result is freed before the prefix, whose removal deletes the installed tree.
    static void TearDownTestSuite() {
        delete install_;
        delete prefix_;
    }

    // Resolves a path inside the installation prefix, such as "bin/varnel".
    static fs::path installed(const std::string& relative) { return *prefix_ / relative; }

    static testing::TempFolder* prefix_;
    static CliRun* install_;
};

testing::TempFolder* InstalledTree::prefix_ = nullptr;
CliRun* InstalledTree::install_ = nullptr;

// Checks each installed file named here by its path under the prefix, then the command links in
// bin.
TEST_F(InstalledTree, ProgramFolderUnderLibAndLinksInBin) {
    ASSERT_EQ(install_->status, 0) << install_->out << install_->err;
    for (const char* file :
         {"lib/varnel/varnel",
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
          "share/icons/hicolor/scalable/mimetypes/application-x-varnel-badge.svg",
          "share/icons/hicolor/48x48/mimetypes/application-x-varnel-badge.png",
          "share/mime/packages/org.varnel.Varnel.xml",
          "share/man/man1/varnel.1.gz",
          "share/man/man1/varnel-cli.1.gz",
          "share/man/man1/varnel-badge.1.gz",
          "share/doc/varnel/copyright",
          "share/doc/varnel/changelog.Debian.gz",
          "lib/udev/rules.d/70-varnel-badge.rules"}) {
        EXPECT_TRUE(fs::is_regular_file(installed(file))) << file;
    }
    // Each link target is relative, so it resolves inside the same prefix wherever that prefix
    // lies.
    for (const char* program : {"varnel", "varnel-cli", "varnel-badge"}) {
        const fs::path link = installed("bin") / program;
        EXPECT_TRUE(fs::is_symlink(link)) << program;
        EXPECT_EQ(fs::read_symlink(link), fs::path("../lib/varnel") / program);
    }
    // What a user's run writes is not part of the installation.
    for (const char* written : {"setup.ini", "History.ini", "s1.dat", "s6g.dat", "ports"}) {
        // Settings, history, stored pictures and the ports folder come from a user's run and must
        // not be installed.
        EXPECT_FALSE(fs::exists(installed("lib/varnel") / written)) << written;
    }
}

// Run through the bin links, each program must print its own name, a space and the project
// version.
TEST_F(InstalledTree, ProgramsAnswerVersionThroughTheirLinks) {
    ASSERT_EQ(install_->status, 0);
    for (const std::string program : {"varnel", "varnel-cli", "varnel-badge"}) {
        const CliRun run = runProgram(installed("bin") / program, {"--version"});
        EXPECT_EQ(run.status, 0) << program << ": " << run.err;
        EXPECT_EQ(run.out, program + " " + VARNEL_PROJECT_VERSION + "\n");
    }
}

// The document is encoded by the installed command-line program started through its link, so the
// glyphs it draws come from the installed tree.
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
    // The 64 bytes checked at that offset are expected to be all 0xFF, the all-lit picture.
    EXPECT_EQ(fileText(work / "image.bin").substr(0xE00, 64), std::string(64, '\xFF'));
}

TEST_F(InstalledTree, EditorRunByAUserWritesIntoTheUsersFolder) {
    ASSERT_EQ(install_->status, 0);
    // The user may not write to the installed program folder; the editor's first writes (the
    // stored button pictures, at start) go to the user's settings folder instead.
    testing::TempFolder home;
    // The unprivileged user must be able to reach the prefix and the home folder; ReadOnlyFolder
    // then makes the program folder unwritable while the check runs.
    testing::openToEveryone(prefix_->path());
    testing::openToEveryone(home.path());
    const fs::path program = installed("lib/varnel");
    testing::ReadOnlyFolder readOnly(program);
    EXPECT_TRUE(testing::runUnprivileged([&] {
        const std::string editor = installed("bin/varnel").string();
        // HOME is set and XDG_CONFIG_HOME is not, so the editor's settings folder is
        // home/.config/varnel; PATH is kept minimal.
        std::vector<std::string> env{"HOME=" + home.path().string(), "QT_QPA_PLATFORM=offscreen",
                                     "PATH=/usr/bin:/bin"};
        // The pointers come from env, which outlives the spawn, and posix_spawn needs the list to
        // end with a null pointer.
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
        // Polls every 50 ms, for up to 20 s (400 rounds), until the last picture reaches its full
        // 822 bytes; the editor is then killed, since it would wait in its dialog forever, and
        // reaped with waitpid.
        for (int i = 0; i < 400 && !(fs::exists(last) && fs::file_size(last) == 822); ++i) {
            ::usleep(50000);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }));
    // All four pictures must be full-size in the user's folder and absent from the program folder.
    for (const char* picture : {"s1.dat", "s5.dat", "s6r.dat", "s6g.dat"}) {
        EXPECT_EQ(fs::file_size(home / ".config/varnel" / picture), 822u) << picture;
        EXPECT_FALSE(fs::exists(program / picture)) << picture;
    }
}

// What a file manager needs to open a document with a double click: the shared-mime-info
// description gives .bge files (and files that begin as a document does) the document type,
// whose icon is installed, and the desktop entry that takes a file declares that type.
TEST_F(InstalledTree, DocumentsHaveTheirTypeWhichTheEditorOpens) {
    // The installed share folder is put before /usr/share so QMimeDatabase finds the installed
    // description together with the system's base types; update-mime-database then builds the
    // cache it reads.
    ASSERT_EQ(install_->status, 0);
    const fs::path share = installed("share");
    ::setenv("XDG_DATA_DIRS", (share.string() + ":/usr/share").c_str(), 1);
    const CliRun update = runProgram("update-mime-database", {(share / "mime").string()});
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_EQ(update.err, "");  // where the description had a fault, it would be told here

    testing::TempFolder work;
    BadgeProject project;
    project.text(1) = "typed";
    // With no extension, only its content can give this file the document type.
    ASSERT_TRUE(saveDocFile(work / "no-extension", project).ok());
    // This file's content is not a document, so only its .bge name can type it.
    testing::writeFile(work / "renamed.bge", "anything at all");

    const QMimeDatabase types;
    const QMimeType byName =
        types.mimeTypeForFile(QString::fromStdString((work / "renamed.bge").string()));
    EXPECT_EQ(byName.name().toStdString(), "application/x-varnel-badge");
    EXPECT_EQ(byName.comment().toStdString(), "LED badge document");
    const QMimeType byContent = types.mimeTypeForFile(
        QString::fromStdString((work / "no-extension").string()), QMimeDatabase::MatchContent);
    EXPECT_EQ(byContent.name().toStdString(), "application/x-varnel-badge");
    const std::string icon = byName.iconName().toStdString();
    // The icon is looked up at each size, as SVG for scalable and PNG for the rest.
    for (const char* size : {"scalable", "16x16", "48x48", "256x256"}) {
        const char* extension = std::string_view(size) == "scalable" ? ".svg" : ".png";
        EXPECT_TRUE(
            fs::is_regular_file(share / "icons/hicolor" / size / "mimetypes" / (icon + extension)))
            << icon << " " << size;
    }

    const std::string entry = fileText(share / "applications/org.varnel.Varnel.desktop");
    // The desktop entry must pass a single file with %f and declare the document type.
    EXPECT_NE(entry.find("\nExec=varnel %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-varnel-badge;\n"), std::string::npos);
    const std::string metainfo = fileText(share / "metainfo/org.varnel.Varnel.metainfo.xml");
    EXPECT_NE(metainfo.find("<mediatype>application/x-varnel-badge</mediatype>"),
              std::string::npos);
}

// A manual page's text, with roff's "\-" read as a hyphen.
std::string manualPage(const std::string& program) {
    // Reads the compressed page from the packaging folder and erases each backslash of "\-"; the
    // search restarts at the kept hyphen, so "\-\-lang" becomes "--lang".
    const CliRun page = runProgram("zcat", {VARNEL_PACKAGING_DIR "/" + program + ".1.gz"});
    EXPECT_EQ(page.status, 0) << page.err;
    std::string text = page.out;
    for (std::size_t at = 0; (at = text.find("\\-", at)) != std::string::npos;) {
        text.erase(at, 1);
    }
    return text;
}

// Each verb must appear in the help indented by two spaces and followed by a space, and in the
// page followed by a space.
TEST(ManualPage, DescribesEveryVerbTheHelpNames) {
    const std::string text = manualPage("varnel-cli");
    EXPECT_NE(text.find(".TH VARNEL-CLI 1 "), std::string::npos) << text.substr(0, 300);
    const CliRun help = runProgram(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli", {"help"});
    ASSERT_EQ(help.status, 0);
    for (const char* verb : {"encode", "send", "upload-font", "make", "show"}) {
        ASSERT_NE(help.out.find(std::string("  ") + verb + " "), std::string::npos) << verb;
        EXPECT_NE(text.find(std::string(verb) + " "), std::string::npos) << verb;
    }
}

// The editor's and the virtual badge's pages carry their help line for line.
TEST(ManualPage, EditorAndVirtualBadgeCarryTheirHelp) {
    // The .TH title is the program name in upper case, for example "varnel-badge" becomes
    // "VARNEL-BADGE".
    for (const std::string program : {"varnel", "varnel-badge"}) {
        SCOPED_TRACE(program);
        std::string title = program;
        for (char& c : title) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const std::string text = manualPage(program);
        EXPECT_NE(text.find(".TH " + title + " 1 "), std::string::npos) << text.substr(0, 300);
        EXPECT_NE(text.find(".SH SEE ALSO"), std::string::npos);
        const CliRun help = runProgram(fs::path(VARNEL_PROGRAM_DIR) / program, {"--help"});
        ASSERT_EQ(help.status, 0);
        ASSERT_FALSE(help.out.empty());
        // Each newline-terminated line of the help must appear verbatim somewhere in the page.
        std::size_t from = 0;
        for (std::size_t end; (end = help.out.find('\n', from)) != std::string::npos;
             from = end + 1) {
            const std::string line = help.out.substr(from, end - from);
            EXPECT_NE(text.find(line), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace varnel
