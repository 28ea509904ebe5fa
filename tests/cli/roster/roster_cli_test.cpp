// varnel-cli roster: a list checked, a document per row, and badges programmed row by row
// against virtual badges pinned as COM3, with a run killed midway and resumed.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "codec/code_page_codec.h"
#include "files/document_file.h"
#include "roster/roster_record.h"
#include "support/cli_program_folder.h"
#include "support/cli_run.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

// environ is handed to posix_spawn so the child runs with the test's environment.
extern char** environ;

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::BadgeProcess;
using testing::CliRun;

// Cyrillic names, one of them too long for a message: 260 letters of code page 1251 are 260
// bytes of a text's 250.
std::string cyrillicName(int row) {
    // Rotates five first names and appends " Й" and the row number, so every name is distinct. For
    // example, row 7 gives "Мария Й7" and row 5 gives "Иван Й5".
    static const char* const kFirst[] = {"Иван", "Ёлка", "Мария", "Пётр", "Юлия"};
    return std::string(kFirst[row % 5]) + " Й" + std::to_string(row);
}

// This row's name is replaced by 260 letters; the tests expect that row to be refused and every
// other row accepted.
constexpr int kTooLongRow = 137;

// 200 rows as a spreadsheet saves them: a UTF-8 byte order mark, semicolons, CRLF, a quoted
// field with a semicolon in it.
std::string spreadsheetList() {
    // The header row starts with a UTF-8 byte order mark, which must not end up in the first
    // column's name.
    std::string csv = "\xEF\xBB\xBFName;Company\r\n";
    for (int row = 1; row <= 200; ++row) {
        std::string name = cyrillicName(row);
        // 260 copies of "Ж" are 260 bytes in code page 1251, over the 250 a message takes.
        if (row == kTooLongRow) {
            name.clear();
            for (int i = 0; i < 260; ++i) {
                name += "Ж";
            }
        }
        // Row 5's company is quoted, with doubled quotes and a semicolon inside. It must read back
        // as ООО "Рога"; Ко.
        csv += name + ";" + (row == 5 ? "\"ООО \"\"Рога\"\"; Ко\"" : "Завод") + "\r\n";
    }
    return csv;
}

struct CliRoster : ::testing::Test {
    testing::TempFolder scratch;
    fs::path program = scratch / "program";

    // A fresh program folder in scratch for each test keeps its ports directory and the roster
    // records of lists inside the test's own folder.
    void SetUp() override { testing::makeCliProgramFolder(program); }

    CliRun cli(const std::vector<std::string>& args, const testing::CliOptions& options = {}) {
        return testing::runProgram(program / "varnel-cli", args, options);
    }

    // Converts each UTF-8 text into the edition's code page and stores it in slots 1, 2 and so on.
    // fromUtf8's result is dereferenced unchecked, so every text must be representable in that
    // code page.
    fs::path templateFile(std::vector<std::string> texts, Language edition,
                          const std::string& name = "template.bge") {
        BadgeProject project;
        const CodePageCodec& codec = CodePageCodec::forLanguage(edition);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            project.text(static_cast<int>(i) + 1) = *codec.fromUtf8(texts[i]);
        }
        project.edition = edition;
        const fs::path path = scratch / name;
        EXPECT_TRUE(saveDocFile(path, project).ok());
        return path;
    }

    fs::path listFile(const std::string& csv, const std::string& name = "list.csv") {
        const fs::path path = scratch / name;
        testing::writeFile(path, csv);
        return path;
    }

    // Removes any stale COM3 entry, then starts a virtual badge on that port that writes its
    // memory to dump.
    std::unique_ptr<BadgeProcess> startBadge(const fs::path& dump) {
        fs::remove(program / "ports/COM3");
        auto badge = std::make_unique<BadgeProcess>(
            program / "ports/COM3", std::vector<std::string>{"--once", "--dump", dump.string()});
        EXPECT_TRUE(badge->started());
        return badge;
    }
};

// The badge memory holds message 1's header with this text as its entries.
void expectFirstMessage(const fs::path& dump, const std::string& text) {
    // The dump must be the full 32768-byte memory. Message 1's entries start at 0x0604 with the
    // count at 0x0603; for "Hello Anna", memory[0x0603] is 10.
    const std::vector<std::uint8_t> memory = testing::fileBytes(dump);
    ASSERT_EQ(memory.size(), 32768u) << dump;
    const std::string entries(memory.begin() + 0x0604,
                              memory.begin() + 0x0604 + static_cast<long>(text.size()));
    EXPECT_EQ(entries, text);
    EXPECT_EQ(memory[0x0603], text.size());
}

TEST_F(CliRoster, ASpreadsheetsListIsCheckedAndWrittenAsDocuments) {
    const fs::path doc = templateFile({"{Name}", "{Company}"}, Language::Russian);
    const fs::path list = listFile(spreadsheetList());
    // --check writes each refused row on stdout and the summary on stderr.
    const std::string refusal = "row 137: message 1 holds 260 bytes of 250\n";

    CliRun run = cli({"roster", doc.string(), list.string(), "--check"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, refusal);
    EXPECT_NE(run.err.find("199 of 200 rows make a badge, 1 make none"), std::string::npos)
        << run.err;

    // The same from standard input.
    testing::CliOptions piped;
    // The list given as "-" is read from standard input and must give the same refusal.
    piped.input = spreadsheetList();
    run = cli({"roster", doc.string(), "-", "--check"}, piped);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, refusal);

    const fs::path out = scratch / "badges";
    // --out exits 0 despite the refused row: it is reported as "left out", and 199 documents are
    // written.
    run = cli({"roster", doc.string(), list.string(), "--out", out.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("row 137: message 1 holds 260 bytes of 250; left out"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 199);
    const CodePageCodec& cp1251 = CodePageCodec::forCodePage(1251);
    // Names are the row number zero-padded to three digits, a space, the name and ".bge". For
    // example, row 5 is "005 Иван Й5.bge".
    for (int row : {1, 5, 136, 138, 200}) {
        const std::string number = row < 10 ? "00" : row < 100 ? "0" : "";
        const fs::path file =
            out / (number + std::to_string(row) + " " + cyrillicName(row) + ".bge");
        BadgeProject project;
        RecordingPrompt prompt;
        ASSERT_EQ(loadDocFile(file, project, prompt), DocumentLoad::Complete) << file;
        EXPECT_EQ(project.text(1), *cp1251.fromUtf8(cyrillicName(row))) << row;
        EXPECT_EQ(project.text(2), *cp1251.fromUtf8(row == 5 ? "ООО \"Рога\"; Ко" : "Завод"));
        EXPECT_EQ(project.edition, Language::Russian);
    }
    // The refused row gets no document.
    EXPECT_FALSE(fs::exists(out / "137 .bge"));
}

TEST_F(CliRoster, FileNamesAreSafeAndUnique) {
    const fs::path doc = templateFile({"Hi {Name}"}, Language::English);
    // The File column holds a path climb, case-clashing names, a leading dot and dash, a slash, a
    // lone quote, 300 letters, an empty field and bare braces.
    const fs::path list =
        listFile("Name,File\nA,../up\nB,Anna\nC,anna\nD,.hidden\nE,\"a/b\"\nF,-x\nG,\"\"\"\"\nH," +
                 std::string(300, 'z') + "\nI,\nJ,{}\n");
    const fs::path out = scratch / "out";
    const CliRun run =
        cli({"roster", doc.string(), list.string(), "--out", out.string(), "--name", "{File}"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(out)) {
        names.insert(entry.path().filename().string());
    }
    // The expected set shows the rules: the path climb becomes "_up", the slash becomes "_", a
    // leading dot or dash is dropped, the second "anna" gets " (2)", names are cut to 200
    // characters, and an empty field becomes "badge".
    const std::set<std::string> expected = {
        "_up.bge",   "Anna.bge", "anna (2).bge", "hidden.bge",
        "a_b.bge",   "x.bge",    "\".bge",       std::string(200, 'z') + ".bge",
        "badge.bge", "{}.bge"};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(fs::exists(scratch / "out"));
    // Nothing is written outside the output folder.
    EXPECT_FALSE(fs::exists(scratch / "up.bge"));
}

TEST_F(CliRoster, WhatEndsTheVerbAndHow) {
    const fs::path doc = templateFile({"{Name} {Company}"}, Language::English);
    const fs::path braces = templateFile({"{Name"}, Language::English, "braces.bge");
    const fs::path plain = templateFile({"Hello"}, Language::English, "plain.bge");
    const fs::path list = listFile("Name;Company\nAnna;X\n");
    const fs::path onlyNames = listFile("Name\nAnna\n", "names.csv");
    const fs::path broken = listFile("Name\n\"Anna\n", "broken.csv");
    const struct {
        std::vector<std::string> args;
        int status;
        const char* said;
    } cases[] = {
        {{doc.string(), list.string(), "--check"}, 0, "1 of 1 rows make a badge"},
        {{doc.string(), onlyNames.string(), "--check"},
         2,
         "The list has no column 'Company', which message 1 names."},
        {{braces.string(), list.string(), "--check"},
         2,
         "message 1: '{' opens a field that is not closed (write {{ for a brace)"},
        {{plain.string(), list.string(), "--check"}, 2, "no message names a field"},
        {{doc.string(), (scratch / "none.csv").string(), "--check"},
         1,
         "none.csv: No such file or directory"},
        {{doc.string(), broken.string(), "--check"}, 1, "a quoted field is not closed"},
        {{(scratch / "none.bge").string(), list.string(), "--check"}, 1, "File No Found"},
        {{doc.string(), list.string(), "--check", "--out", "x"}, 2, "give one of --check"},
        {{doc.string(), list.string(), "--check", "--row", "1"}, 2, "go with --send"},
        {{doc.string(), list.string(), "--send", "--row", "0"}, 2, "take a row number"},
        {{doc.string(), list.string(), "--send", "--row", "2", "--yes", "--port", "COM3"},
         2,
         "--row 2: the list has 1 rows"},
        {{doc.string(), list.string(), "--out", "o", "--name", "{Nope}"},
         2,
         "--name names no column 'Nope'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"roster"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = cli(args);
        EXPECT_EQ(run.status, c.status) << c.said << "\n" << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

// A varnel-cli run whose standard input the test writes, as a person answers at the terminal.
class AnsweredRun {
  public:
    // Standard input comes from a pipe opened with O_CLOEXEC, so the test's write end is not
    // inherited. Stdout goes to /dev/null and stderr to a file that waitFor polls.
    AnsweredRun(const fs::path& exe, std::vector<std::string> args, const fs::path& err)
        : err_(err) {
        int ends[2];
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        args.insert(args.begin(), exe.string());
        std::vector<char*> argv;
        // argv points into args, which outlives posix_spawn within this constructor.
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[0]);
        // With the read end closed here, the child holds the only reader, and closing input_ gives
        // it end of file.
        input_ = ends[1];
    }
    // A run still alive when the object leaves scope is killed and reaped, so a failed assertion
    // leaves no process behind.
    ~AnsweredRun() {
        ::close(input_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Waits until the error stream holds `text` `times` times.
    bool waitFor(const std::string& text, int times = 1) {
        // Up to 3000 polls of 10 ms each, about 30 seconds, before giving up.
        for (int i = 0; i < 3000; ++i) {
            const std::string err = testing::fileText(err_);
            int found = 0;
            for (std::size_t at = err.find(text); at != std::string::npos;
                 at = err.find(text, at + 1)) {
                ++found;
            }
            if (found >= times) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void answer(const std::string& line) {
        EXPECT_EQ(::write(input_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // Returns the raw wait status for WTERMSIG; pid_ = -1 keeps the destructor from killing it
    // again.
    int killHard() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    // Closing input first lets a child waiting on a prompt see end of file. A signal death returns
    // -1.
    int wait() {
        ::close(input_);
        input_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string err() const { return testing::fileText(err_); }

  private:
    fs::path err_;
    pid_t pid_ = -1;
    int input_ = -1;
};

// Rows 1 to 3 program three badges in turn, each connected when asked for and holding its own
// row's name; the run killed after row 2 and started again goes on at row 3.
TEST_F(CliRoster, BadgesInTurnAndAKilledRunResumes) {
    const fs::path doc = templateFile({"Hello {Name}"}, Language::English);
    const fs::path list = listFile("Name\nAnna\nBo\nCy\n");
    const std::vector<std::string> args = {"roster", doc.string(), list.string(),
                                           "--send", "--port",     "COM3"};
    {
        AnsweredRun run(program / "varnel-cli", args, scratch / "err1");
        for (int row = 1; row <= 2; ++row) {
            const fs::path dump = scratch / ("badge" + std::to_string(row) + ".bin");
            // Each badge is started before its prompt is answered, so it is listening on COM3 when
            // the run connects.
            auto badge = startBadge(dump);
            ASSERT_TRUE(run.waitFor("row " + std::to_string(row) + " (")) << run.err();
            run.answer("\n");
            // Progress counts rows passed so far out of the list's three.
            ASSERT_TRUE(run.waitFor(": passed; " + std::to_string(row) + " of 3 programmed"))
                << run.err();
            EXPECT_EQ(badge->waitForExit(5000), 0);
        }
        ASSERT_TRUE(run.waitFor("row 3 (Cy): connect its badge")) << run.err();
        // SIGKILL allows no cleanup, so the resumed run depends only on what was saved after each
        // passing row.
        EXPECT_EQ(WTERMSIG(run.killHard()), SIGKILL);
    }
    expectFirstMessage(scratch / "badge1.bin", "Hello Anna");
    expectFirstMessage(scratch / "badge2.bin", "Hello Bo");

    AnsweredRun again(program / "varnel-cli", args, scratch / "err2");
    auto badge = startBadge(scratch / "badge3.bin");
    ASSERT_TRUE(again.waitFor("row 3 (Cy): connect its badge")) << again.err();
    EXPECT_NE(again.err().find("going on at row 3; 2 of 3 programmed before"), std::string::npos)
        << again.err();
    again.answer("\n");
    EXPECT_EQ(again.wait(), 0) << again.err();
    EXPECT_EQ(badge->waitForExit(5000), 0);
    expectFirstMessage(scratch / "badge3.bin", "Hello Cy");

    // The record holds the three badges, and exports them.
    const CliRun exported = cli({"roster", doc.string(), list.string(), "--export", "-"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 4) << exported.out;
    EXPECT_NE(exported.out.find("\n3,Cy,COM 3,"), std::string::npos) << exported.out;
    // Nothing is left: a run says so and sends nothing.
    const CliRun done = cli({"roster", doc.string(), list.string(), "--send", "--yes"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_NE(done.err.find("no row is left to program; 3 of 3 programmed"), std::string::npos);
}

// A badge that fails is asked for again (s skips it); with nobody to ask, the run stops at the
// first failure instead of marking every row failed, and the next run starts at that row.
TEST_F(CliRoster, AFailedBadgeIsTriedAgain) {
    const fs::path doc = templateFile({"Hello {Name}"}, Language::English);
    const fs::path list = listFile("Name\nAnna\nBo\n");
    // No badge is running, so with --yes row 1 fails, the run exits 1 and row 2 is never prompted.
    CliRun run = cli({"roster", doc.string(), list.string(), "--send", "--yes", "--port", "COM3"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("row 1: FAILED; 0 of 2 programmed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("stopped after row 1 failed"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("row 2 (Bo)"), std::string::npos) << run.err;

    AnsweredRun again(program / "varnel-cli",
                      {"roster", doc.string(), list.string(), "--send", "--port", "COM3"},
                      scratch / "err");
    ASSERT_TRUE(again.waitFor("row 1 (Anna): connect its badge and press Enter")) << again.err();
    // Answering before any badge exists makes the attempt fail and the prompt come back with
    // "again".
    again.answer("\n");  // no badge yet
    ASSERT_TRUE(again.waitFor("row 1 (Anna): connect its badge again")) << again.err();
    auto badge = startBadge(scratch / "badge.bin");
    again.answer("\n");
    ASSERT_TRUE(again.waitFor("row 2 (Bo): connect its badge and press Enter")) << again.err();
    EXPECT_EQ(badge->waitForExit(5000), 0);
    expectFirstMessage(scratch / "badge.bin", "Hello Anna");
    // "q" at row 2's prompt ends the run; it exits 0 because row 1 passed.
    again.answer("q\n");
    EXPECT_EQ(again.wait(), 0) << again.err();  // row 1 was programmed after all
    RosterRecord record;
    // The record sits beside the list with ".roster" appended. Its three entries for row 1 are, in
    // order, the --yes failure, the retry without a badge, and the pass.
    ASSERT_TRUE(loadRosterRecord(scratch / "list.csv.roster", record).ok());
    ASSERT_EQ(record.badges.size(), 3u);
    EXPECT_FALSE(record.badges[1].passed);
    EXPECT_TRUE(record.badges[2].passed);
}

TEST_F(CliRoster, QuittingBeforeABadgeStopsTheRun) {
    const fs::path doc = templateFile({"Hello {Name}"}, Language::English);
    const fs::path list = listFile("Name\nAnna\nBo\n");
    testing::CliOptions options;
    // Answering "q" at the first prompt stops before any attempt, so no record file is created.
    options.input = "q\n";
    CliRun run = cli({"roster", doc.string(), list.string(), "--send", "--port", "COM3"}, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("stopped before row 1"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(scratch / "list.csv.roster"));
    // A list read from standard input asks on the terminal; without one, --yes is needed.
    options.input = "Name\nAnna\n";
    run = cli({"roster", doc.string(), "-", "--send", "--port", "COM3"}, options);
    if (run.err.find("no terminal") != std::string::npos) {
        EXPECT_EQ(run.status, 2);
    }
}

}  // namespace
}  // namespace varnel
