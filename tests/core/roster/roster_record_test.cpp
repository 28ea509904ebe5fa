// The record of a roster run: its file, its export, and a run killed midway that resumes.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/link/link_fakes.h"
#include "roster/roster.h"
#include "roster/roster_record.h"
#include "roster/roster_send.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// A correction value holding a tab, a backslash and a line break must come back exactly, so the
// line-based file has to escape them; a badge value with a slash and an empty device must also
// survive the round trip.
TEST(RosterRecord, FileKeepsEveryFieldAndLeavesAHalfLineOut) {
    RosterRecord record;
    record.corrections.push_back({3, "Name", "tab\there \\ new\nline", "Bo"});
    record.badges.push_back(
        {1, "Anna / ACME", "COM 3", "/dev/ttyUSB0", "2026-12-14T06:00:00Z", true, ""});
    record.badges.push_back(
        {2, "Bo", "COM 3", "", "2026-12-14T06:00:09Z", false, "no badge found"});
    ByteVector bytes = rosterRecordBytes(record);
    const std::optional<RosterRecord> back = parseRosterRecord(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->corrections.size(), 1u);
    EXPECT_EQ(back->corrections[0].value, "tab\there \\ new\nline");
    EXPECT_EQ(back->corrections[0].was, "Bo");
    ASSERT_EQ(back->badges.size(), 2u);
    EXPECT_EQ(back->badges[0].value, "Anna / ACME");
    EXPECT_TRUE(back->badges[0].passed);
    EXPECT_EQ(back->badges[1].detail, "no badge found");
    EXPECT_FALSE(back->badges[1].passed);

    // A line without its end (never written whole) is not taken.
    bytes.pop_back();
    EXPECT_EQ(parseRosterRecord(bytes)->badges.size(), 1u);
    // A file that starts like the CSV export is not a record and gives no result.
    EXPECT_FALSE(parseRosterRecord(testing::bytesOf("row,value\n")));
}

// Export uses CRLF line ends. A field holding a comma or a quote is quoted, with its quotes
// doubled, and the passed flag becomes "passed" or "failed".
TEST(RosterRecord, ExportsAsCsv) {
    RosterRecord record;
    record.badges.push_back({1, "Smith, \"JJ\"", "COM 3", "/dev/ttyUSB0", "T1", true, ""});
    record.badges.push_back({2, "Bo", "COM 4", "", "T2", false, "no badge found"});
    EXPECT_EQ(rosterRecordCsv(record),
              "row,value,port,device,time,result,detail\r\n"
              "1,\"Smith, \"\"JJ\"\"\",COM 3,/dev/ttyUSB0,T1,passed,\r\n"
              "2,Bo,COM 4,,T2,failed,no badge found\r\n");
}

TEST(RosterRecord, PlacesAndRefusals) {
    // The record sits beside the list as list path plus ".roster"; when the list is "-", it sits
    // beside the template instead.
    EXPECT_EQ(rosterRecordPath("/a/list.csv", "/b/t.bge"), fs::path("/a/list.csv.roster"));
    EXPECT_EQ(rosterRecordPath("-", "/b/t.bge"), fs::path("/b/t.bge.roster"));
    testing::TempFolder folder;
    RosterRecord record;
    // A record file that does not exist is not an error.
    EXPECT_TRUE(loadRosterRecord(folder / "none.roster", record).ok());
    testing::writeFile(folder / "other.roster", "something else\n");
    const Error refused = loadRosterRecord(folder / "other.roster", record);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.explanation.find("it is no roster record"), std::string::npos);
}

// The template has a single field, Name, in message 1; the roster is dereferenced without a check,
// so the template must read.
RosterTemplate nameTemplate() {
    BadgeProject project;
    project.text(1) = "Hello {Name}";
    return *readRosterTemplate(project, Language::English).roster;
}

RosterList names() {
    RosterList list;
    list.columns = {"Name"};
    list.rows = {{"Anna"}, {"Bo"}, {"Cy"}, {"Di"}};
    list.extraFields.assign(4, 0);
    return list;
}

// A run killed while its third badge is being written: the record holds the two badges before
// it, whole, and the run opened again starts at the third row.
TEST(RosterRecord, ARunKilledAfterRowTwoResumesAtRowThree) {
    testing::TempFolder folder;
    const fs::path recordFile = folder / "list.csv.roster";
    // The run is made in a forked child so it can be killed outright, while the parent survives to
    // read what reached the disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Roster roster(nameTemplate(), names(), recordFile);
        QuietPrompt prompt;
        BadgeEncoder encoder(VARNEL_PROGRAM_DIR, prompt);
        testing::LinkLog log;
        testing::FakeSerialPorts ports(log);
        testing::RecordingSleeper sleeper(log);
        testing::RecordingLinkUser user(log);
        ports.device(3);
        for (std::size_t row = 0; row < roster.size(); ++row) {
            // The hook is set only from the third row on and kills after more than 100 writes, so
            // rows 0 and 1 finish and have their outcomes recorded, and the kill falls inside row
            // 2's transfer before its outcome is recorded.
            if (row == 2) {
                ports.onWrite = [](int writes) {
                    if (writes > 100) {
                        raise(SIGKILL);
                    }
                };
            }
            // The order is encode, then program, then record, and each outcome is recorded before
            // the next row starts, so a kill loses at most the row in progress.
            const RosterBadge badge = encodeRosterRow(roster, row, encoder);
            const LinkResult result = programRosterBadge(badge, 3, false, ports, sleeper, user);
            recordRosterOutcome(roster, row, result, "COM 3");
        }
        // Reaching this line means the kill never happened, which the parent's WIFSIGNALED
        // assertion then rejects; _exit leaves the test framework state the child shares with the
        // parent untouched.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    RosterRecord record;
    ASSERT_TRUE(loadRosterRecord(recordFile, record).ok());
    ASSERT_EQ(record.badges.size(), 2u);
    EXPECT_EQ(record.badges[0].value, "Anna");
    EXPECT_EQ(record.badges[1].value, "Bo");
    EXPECT_EQ(record.badges[1].port, "COM 3");
    EXPECT_EQ(record.badges[1].device, "/dev/fake3");
    // Given the loaded record, the two recorded rows count as programmed and the next row to
    // program is index 2, the third row.
    const Roster again(nameTemplate(), names(), recordFile, record);
    EXPECT_EQ(again.programmedCount(), 2u);
    EXPECT_EQ(again.nextToProgram(), 2u);
}

// What goes to the badge for a row is that row's document.
TEST(RosterSend, EachRowGoesOutWithItsOwnName) {
    // With no record path, nothing is written to disk.
    Roster roster(nameTemplate(), names(), std::nullopt);
    QuietPrompt prompt;
    BadgeEncoder encoder(VARNEL_PROGRAM_DIR, prompt);
    // A fresh log and fresh fake ports for each row make bytesWritten hold only that row's
    // transfer.
    for (std::size_t row = 0; row < roster.size(); ++row) {
        testing::LinkLog log;
        testing::FakeSerialPorts ports(log);
        testing::RecordingSleeper sleeper(log);
        testing::RecordingLinkUser user(log);
        ports.device(3);
        const RosterBadge badge = encodeRosterRow(roster, row, encoder);
        ASSERT_TRUE(badge.refusal.empty());
        const LinkResult result = programRosterBadge(badge, 3, false, ports, sleeper, user);
        ASSERT_EQ(result.outcome, LinkOutcome::Completed);
        // For this English template, the expanded message is expected in the bytes sent on port 3
        // as plain text.
        const std::vector<std::uint8_t> wire = testing::bytesWritten(log, 3);
        const std::string text(wire.begin(), wire.end());
        const std::string expected = "Hello " + roster.values(row)[0];
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
        EXPECT_TRUE(recordRosterOutcome(roster, row, result, "COM 3").ok());
    }
    EXPECT_EQ(roster.programmedCount(), 4u);
    // Once all four rows are programmed, nextToProgram gives no row.
    EXPECT_FALSE(roster.nextToProgram());
}

}  // namespace
}  // namespace varnel
