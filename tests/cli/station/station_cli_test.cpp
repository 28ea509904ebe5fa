// varnel-cli station: the rows of a list on three virtual badges at once, named by --port; a
// badge that is done is not programmed twice while it stays plugged in.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "files/document_file.h"
#include "roster/roster_record.h"
#include "support/cli_program_folder.h"
#include "support/cli_run.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::BadgeProcess;
using testing::CliRun;

// Each test gets its own scratch folder holding a program folder, a template document whose text 1
// is "{Name}", and a three-row list, so runs never share badges, dumps or roster records.
struct CliStation : ::testing::Test {
    testing::TempFolder scratch;
    // These initializers use scratch, which works only because scratch is declared first and so is
    // constructed before them.
    fs::path program = scratch / "program";
    fs::path list = scratch / "list.csv";
    fs::path templateDoc = scratch / "template.bge";

    void SetUp() override {
        testing::makeCliProgramFolder(program, false);
        BadgeProject project;
        project.text(1) = "{Name}";
        project.edition = Language::English;
        ASSERT_TRUE(saveDocFile(templateDoc, project).ok());
        // A header line and three rows, so a full run has rows 1, 2 and 3 to hand out: Ann, Bob
        // and Cid.
        testing::writeFile(list, std::string("Name\nAnn\nBob\nCid\n"));
    }

    // Starts a virtual badge listening at link(n) that dumps its memory to dump(n); EXPECT is used
    // rather than ASSERT because gtest's ASSERT macros cannot return from a function that returns
    // a value.
    std::unique_ptr<BadgeProcess> badge(int n) {
        auto b = std::make_unique<BadgeProcess>(
            link(n), std::vector<std::string>{"--dump", dump(n).string()});
        EXPECT_TRUE(b->started());
        return b;
    }
    fs::path link(int n) const { return scratch / ("badge" + std::to_string(n)); }
    fs::path dump(int n) const { return scratch / ("badge" + std::to_string(n) + ".bin"); }

    // Reads the record kept beside the list, at the list's path with ".roster" appended; the test
    // fails if loadRosterRecord returns true.
    RosterRecord record() {
        RosterRecord r;
        EXPECT_FALSE(loadRosterRecord(fs::path(list.string() + ".roster"), r));
        return r;
    }
};

// Message 1's header entries in a badge's memory.
std::string firstMessage(const fs::path& dump) {
    const std::vector<std::uint8_t> memory = testing::fileBytes(dump);
    // Anything other than a 32768-byte dump, such as a missing or short file, gives "(no memory)",
    // which no roster value equals.
    if (memory.size() != 32768u) {
        return "(no memory)";
    }
    // The byte at 0x0603 is taken as the length of the text that starts at 0x0604.
    return std::string(memory.begin() + 0x0604, memory.begin() + 0x0604 + memory[0x0603]);
}

TEST_F(CliStation, ThreeBadgesEachHoldItsOwnRow) {
    std::vector<std::unique_ptr<BadgeProcess>> badges;
    for (int n = 1; n <= 3; ++n) {
        // All three badges are listening before the run starts, so each --port names a live badge.
        badges.push_back(badge(n));
    }
    const CliRun run =
        testing::runProgram(program / "varnel-cli", {"station", templateDoc.string(), list.string(),
                                                     "--port", link(1).string(), "--port",
                                                     link(2).string(), "--port", link(3).string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("badges done: 3, failed: 0; 3 of 3 rows programmed"), std::string::npos)
        << run.err;
    for (auto& b : badges) {
        // The badges are stopped before their dumps and the roster record are read.
        b->stop();
    }
    const RosterRecord r = record();
    ASSERT_EQ(r.badges.size(), 3u);
    std::set<std::string> ports;
    std::set<std::size_t> rows;
    for (const BadgeEntry& e : r.badges) {
        EXPECT_TRUE(e.passed) << e.detail;
        ports.insert(e.port);
        rows.insert(e.row);
        EXPECT_EQ(e.device, e.port);
        int n = 0;
        // Finds which badge n the entry's port names; n stays 0 when no link matches, and the
        // ASSERT below then stops the loop.
        for (int i = 1; i <= 3; ++i) {
            n = link(i).string() == e.port ? i : n;
        }
        ASSERT_NE(n, 0) << e.port;
        EXPECT_EQ(firstMessage(dump(n)), e.value);
    }
    EXPECT_EQ(ports.size(), 3u);
    // Each row appears exactly once, so no row went to two badges and none was skipped.
    EXPECT_EQ(rows, (std::set<std::size_t>{1, 2, 3}));
}

// One badge stays plugged in: it takes one row, then the run waits for the next badge instead
// of programming it again; Ctrl+C ends the run with the record holding that one badge.
TEST_F(CliStation, ADoneBadgeWaitsToBePulledOut) {
    auto one = badge(1);
    testing::CliOptions options;
    // The run never ends by itself while the badge stays plugged in, so a signal is sent after
    // 3000 ms; status 130 is the usual 128 plus SIGINT's 2.
    options.signalAfterMs = 3000;
    const CliRun run = testing::runProgram(
        program / "varnel-cli",
        {"station", templateDoc.string(), list.string(), "--port", link(1).string()}, options);
    EXPECT_EQ(run.status, 130) << run.err;
    one->stop();
    const RosterRecord r = record();
    ASSERT_EQ(r.badges.size(), 1u) << run.err;
    EXPECT_TRUE(r.badges[0].passed);
    // Row 1 is the first data row, Ann, as the dump check below confirms.
    EXPECT_EQ(r.badges[0].row, 1u);
    EXPECT_EQ(firstMessage(dump(1)), "Ann");
    EXPECT_NE(run.err.find("badges done: 1, failed: 0; 1 of 3 rows programmed"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace varnel
