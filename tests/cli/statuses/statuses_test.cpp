// One fault, one answer: every verb that reads a document ends with status 1 and the reader's
// message when the document was not read as written, and writes nothing, sends nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/document_file.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;

// The user nobody, for a file that may not be read: root reads everything.
constexpr const char* kNobody = "65534";

// One way a document can be damaged: the maker writes that damage at the given path and returns
// the exact text the reader must report for it.
struct Damage {
    const char* name;
    // Makes the document at path; returns the message the reader gives (without the prefix).
    std::string (*make)(const fs::path& path);
    // Only the "unreadable" entry sets this, and cli() then runs its verbs as nobody.
    bool unreadable = false;
};

// The undamaged baseline: text 1 plus a lit 20 x 16 picture in slot 7; several makers start from
// it.
ByteVector wholeDocument() {
    BadgeProject project;
    project.text(1) = "Hello ~H";
    project.setPicture(7, SlotPicture(20, 16, SlotPicture::kLit));
    return documentBytes(project);
}

void put(const fs::path& path, const ByteVector& bytes) {
    testing::writeFile(path, bytes);
}

// Order matters: PartialGoesOnWithWhatWasRead picks entry 0 (truncated) and entry 2 (bad header)
// by index.
const Damage kDamages[] = {
    {"truncated",
     [](const fs::path& path) {
         ByteVector bytes = wholeDocument();
         // Three bytes are cut from the end, and the message quotes the size after the cut. A
         // document of N bytes is reported as ending after N - 3.
         bytes.resize(bytes.size() - 3);
         put(path, bytes);
         return "End of File not found!\n" + path.string() + ": the file ends after " +
                std::to_string(bytes.size()) + " bytes, before its end mark";
     }},
    {"bad picture",
     [](const fs::path& path) {
         BadgeProject project;
         project.text(1) = "kept";
         // A 16 x 16 picture, so the pixel block at the end has a known size of 4 * 16 * 16 bytes,
         // and the width can be found by counting back from the end.
         project.setPicture(8, SlotPicture(16, 16));
         ByteVector bytes = documentBytes(project);
         // The width of slot 8's picture, just after the flags: far beyond any picture.
         const std::size_t width = bytes.size() - 3 - 4 * 16 * 16 - 8;
         // The width bytes hold 16 in their low byte, so setting the third byte to 0x7F gives
         // 0x7F0010. That is 127 * 65536 + 16 = 8323088, the width in the message.
         bytes[width + 2] = 0x7F;
         put(path, bytes);
         return "File Read Error!\n" + path.string() +
                ": the picture of message 8 claims 8323088 x 16 pixels, beyond the 4096 x 64 a "
                "document can hold";
     }},
    {"bad header",
     [](const fs::path& path) {
         ByteVector bytes = wholeDocument();
         // 'x' is 0x78, the value the message quotes.
         bytes[2] = 'x';
         put(path, bytes);
         return "File Read Error!\n" + path.string() +
                ": no document header: its third byte is 0x78, where a document has 'a'";
     }},
    {"unreadable",
     [](const fs::path& path) {
         put(path, wholeDocument());
         // With no permissions only a non-root user is refused; root would still read the file.
         fs::permissions(path, fs::perms::none);
         return path.string() + ": Permission denied";
     },
     true},
    {"missing", [](const fs::path& path) { return path.string() + " File No Found !"; }},
    {"directory",
     [](const fs::path& path) {
         // A folder where the document should be, so opening it as a file fails.
         fs::create_directory(path);
         return path.string() + ": Is a directory";
     }},
};

// A program folder of its own with the virtual badge as COM3 (as the send tests have it), so
// that anything a verb sends would reach it.
struct CliStatuses : ::testing::Test {
    testing::TempFolder scratch;
    fs::path program = scratch / "program";
    fs::path work = scratch / "work";
    fs::path report = scratch / "report.json";

    void SetUp() override {
        // Ports COM1 to COM20 exist as plain files except COM3, which is left for the virtual
        // badge to create as its link.
        fs::create_directories(program / "ports");
        fs::create_directories(work);
        // The binary is copied and system16 is linked, so each test's program folder has its own
        // ports folder.
        fs::copy_file(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli", program / "varnel-cli");
        fs::create_directory_symlink(fs::path(VARNEL_PROGRAM_DIR) / "system16",
                                     program / "system16");
        for (int n = 1; n <= 20; ++n) {
            if (n != 3) {
                std::ofstream(program / "ports" / ("COM" + std::to_string(n)));
            }
        }
        // The unreadable document is read as nobody, who must reach everything else.
        fs::permissions(scratch.path(), fs::perms::all);
        fs::permissions(work, fs::perms::all);
    }

    // As root, the verb runs through setpriv with uid and gid 65534 and no supplementary groups,
    // so a file with no permissions really is unreadable. As any other user the verb runs
    // directly, because that user already cannot read the file.
    CliRun cli(std::vector<std::string> args, bool asNobody) {
        if (asNobody && geteuid() == 0) {
            args.insert(args.begin(),
                        {std::string("--reuid=") + kNobody, std::string("--regid=") + kNobody,
                         "--clear-groups", (program / "varnel-cli").string()});
            return testing::runProgram("setpriv", args);
        }
        return testing::runProgram(program / "varnel-cli", args);
    }
};

TEST_F(CliStatuses, ADocumentNotReadAsWrittenEndsEveryVerbWithStatusOne) {
    // The badge logs every session to the report; an empty session list at the end shows that no
    // verb sent anything.
    testing::BadgeProcess badge(program / "ports/COM3", {"--report", report.string()});
    ASSERT_TRUE(badge.started());
    // Nobody must be able to reach the badge too, or a send that went on would go unseen.
    fs::permissions(fs::canonical(program / "ports/COM3"), fs::perms::all);

    // Each damage is tried with all four verbs, including send, which goes to the live COM3 badge.
    for (const Damage& damage : kDamages) {
        const fs::path doc = work / (std::string(damage.name) + ".bge");
        // The damaged document is made once per damage and shared by all four verbs.
        const std::string message = damage.make(doc);
        const fs::path image = work / (std::string(damage.name) + ".bin");
        struct Verb {
            std::string name;
            std::vector<std::string> args;
        };
        // Encode and preview would write the image, so its absence after each verb shows that
        // nothing was written.
        const std::vector<Verb> verbs = {
            {"show", {"show", doc.string()}},
            {"encode", {"encode", doc.string(), "--lang", "jp", "--out", image.string()}},
            {"send", {"send", doc.string(), "--lang", "jp", "--port", "COM3", "--yes"}},
            {"preview", {"preview", doc.string(), "--lang", "jp", "--out", image.string()}},
        };
        for (const Verb& verb : verbs) {
            SCOPED_TRACE(std::string(damage.name) + " document, " + verb.name);
            const CliRun run = cli(verb.args, damage.unreadable);
            EXPECT_EQ(run.status, 1) << run.err;
            // stderr must be exactly one line: the verb's prefix and the reader's message, with
            // nothing added by the verb.
            EXPECT_EQ(run.err, "varnel-cli " + verb.name + ": " + message + "\n");
            EXPECT_EQ(run.out, "");
            EXPECT_FALSE(fs::exists(image));
        }
    }
    badge.stop();
    EXPECT_TRUE(testing::readReport(report).value("sessions").toArray().isEmpty())
        << "something reached the badge";
}

TEST_F(CliStatuses, PartialGoesOnWithWhatWasRead) {
    const fs::path doc = work / "cut.bge";
    // Entry 0 is the truncated document; its message is still expected on stderr even when
    // --partial lets the verb go on.
    const std::string cutShort = kDamages[0].make(doc);
    const fs::path image = work / "cut.bin";
    const CliRun shown = cli({"show", doc.string(), "--partial"}, false);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err, "varnel-cli show: " + cutShort + "\n");
    // The cut falls after text 1, so its 8 bytes were read whole.
    EXPECT_NE(shown.out.find("text 1 (8 bytes): Hello ~H"), std::string::npos) << shown.out;
    const CliRun encoded =
        cli({"encode", doc.string(), "--lang", "jp", "--out", image.string(), "--partial"}, false);
    EXPECT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_TRUE(fs::exists(image));

    // Nothing was read of a document with a bad header: nothing to go on with.
    kDamages[2].make(doc);
    // This make overwrites the same path with the bad-header damage.
    EXPECT_EQ(cli({"show", doc.string(), "--partial"}, false).status, 1);
}

TEST_F(CliStatuses, AnOptionGivenTwiceIsSaidSo) {
    const fs::path doc = work / "doc.bge";
    put(doc, wholeDocument());
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // For --text and --speed a repeat counts only when the slot is the same; "1" and "2" are slots
    // here.
    const std::vector<Case> cases = {
        {{"show", doc.string(), "--lang", "jp", "--lang", "ru"}, "--lang given twice"},
        {{"show", doc.string(), "--json", "--json"}, "--json given twice"},
        {{"encode", doc.string(), "--lang", "jp", "--out", "a", "--out", "b"}, "--out given twice"},
        {{"make", (work / "x.bge").string(), "--text", "1", "a", "--text", "1", "b"},
         "--text 1 given twice"},
        {{"make", (work / "x.bge").string(), "--speed", "2", "1", "--speed", "2", "3"},
         "--speed 2 given twice"},
        {{"make", (work / "x.bge").string(), "--enable", "1", "--enable", "2"},
         "--enable given twice"},
        {{"send", doc.string(), "--lang", "jp", "--port", "COM3", "--port", "COM4"},
         "--port given twice"},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(c.args, false);
        // Status 2 means nothing was done because the command line is wrong; the error must name
        // the repeated option rather than call it unknown.
        EXPECT_EQ(run.status, 2) << c.args[0] << " " << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("unknown option"), std::string::npos) << run.err;
    }
    // No make case created its output document.
    EXPECT_FALSE(fs::exists(work / "x.bge"));
    // Different slots are different options.
    EXPECT_EQ(
        cli({"make", (work / "x.bge").string(), "--text", "1", "a", "--text", "2", "b"}, false)
            .status,
        0);
}

// What a verb prints is its result: when standard output takes none of it (a full disk, no
// descriptor, a pipe whose reader has gone) the verb says why and ends with status 1.
TEST_F(CliStatuses, OutputThatTakesNothingEndsWithStatusOne) {
    const fs::path doc = work / "doc.bge";
    put(doc, wholeDocument());
    struct Output {
        testing::StandardOutput kind;
        const char* reason;
    };
    const Output outputs[] = {
        {testing::StandardOutput::Full, "No space left on device"},
        {testing::StandardOutput::Closed, "Bad file descriptor"},
        {testing::StandardOutput::PipeWithoutReader, "Broken pipe"},
    };
    const std::vector<std::vector<std::string>> verbs = {
        {"show", doc.string()},
        {"show", doc.string(), "--json"},
        {"preview", doc.string(), "--lang", "jp", "--text"},
    };
    for (const std::vector<std::string>& verb : verbs) {
        // Each verb first succeeds with ordinary output, so any later failure comes only from the
        // kind of output.
        EXPECT_EQ(cli(verb, false).status, 0) << verb[0];
        for (const Output& output : outputs) {
            // The last argument labels the trace: the document path, "--json" or "--text".
            SCOPED_TRACE(verb.back() + " to " + output.reason);
            testing::CliOptions options;
            options.output = output.kind;
            // Run directly rather than through cli(), because the output kind is passed in the
            // options.
            const CliRun run = testing::runProgram(program / "varnel-cli", verb, options);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "varnel-cli " + verb[0] +
                                   ": cannot write to standard output: " + output.reason + "\n");
        }
    }
}

// A picture that is no file is refused at once, with its path and what it is; a picture the
// reader cannot take, with the reader's reason.
TEST_F(CliStatuses, APictureThatIsNoFileEndsMakeWithStatusOne) {
    const fs::path fifo = work / "pipe.png";
    // A FIFO with no writer: opening it for reading would block.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const fs::path folder = work / "folder.png";
    fs::create_directory(folder);
    const fs::path words = work / "words.png";
    testing::writeFile(words, "no picture in here");
    struct Case {
        fs::path picture;
        std::string reason;
    };
    const Case cases[] = {
        {fifo, "it is a FIFO (named pipe), not a file"},
        {folder, "it is a folder"},
        {work / "gone.png", "No such file or directory"},
        {"/dev/zero", "it is a character device, not a file"},
        {words, "Unsupported image format"},
    };
    for (const Case& c : cases) {
        testing::CliOptions quick;
        // Reading the FIFO or /dev/zero could block or never finish. The 10-second limit turns
        // that into a timedOut failure instead of a hung test.
        quick.timeoutMs = 10000;
        const fs::path doc = work / "picture.bge";
        const CliRun run = testing::runProgram(
            program / "varnel-cli", {"make", doc.string(), "--picture", "7", c.picture.string()},
            quick);
        EXPECT_FALSE(run.timedOut) << c.picture;
        EXPECT_EQ(run.status, 1) << c.picture;
        EXPECT_EQ(run.err, "varnel-cli make: --picture 7: The file \"" + c.picture.string() +
                               "\" cannot be loaded as a picture: " + c.reason + ".\n");
        // A picture that cannot be loaded leaves no half-made document behind.
        EXPECT_FALSE(fs::exists(doc));
    }
    // Unreadable, as a user other than root.
    const fs::path locked = work / "locked.png";
    testing::writeFile(locked, "x");
    fs::permissions(locked, fs::perms::none);
    // Run as nobody when the test is root, so the locked file is refused even there.
    const CliRun run =
        cli({"make", (work / "locked.bge").string(), "--picture", "8", locked.string()}, true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "varnel-cli make: --picture 8: The file \"" + locked.string() +
                           "\" cannot be loaded as a picture: Permission denied.\n");
}

TEST_F(CliStatuses, HelpListsEveryStatus) {
    const CliRun help = cli({"help"}, false);
    EXPECT_EQ(help.status, 0);
    // The help text must list statuses 0, 1 and 2 with their meanings.
    for (const char* line : {"exit status:\n  0  done\n", "\n  1  a file was not read as written",
                             "\n  2  nothing done: the command line is wrong"}) {
        EXPECT_NE(help.out.find(line), std::string::npos) << line << "\n" << help.out;
    }
    const CliRun unknown = cli({"frobnicate"}, false);
    // An unknown verb is a command-line error and prints the status list on stderr.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("exit status:"), std::string::npos);
}

}  // namespace
}  // namespace varnel
