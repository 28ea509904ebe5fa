/*
 * Checks how RecentFiles keeps History.ini: four entries, newest first, each a length byte
 * followed by that many path bytes. save() moves a path to the front and rewrites the file only
 * when the order changes, raising a refresh request that takeRefreshRequest() hands out once.
 * read() replaces the list with what the file holds and returns false when there is no file to
 * read. recentEntryCaption gives the name shown for an entry.
 */
#include "files/recent_files.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

using testing::bytesOf;
using testing::fileBytes;
using testing::TempFolder;
using testing::writeFile;

RecentEntries entriesOf(const RecentFiles& list) {
    return list.entries();
}

TEST(RecentFiles, FileHoldsFourCountedEntries) {
    TempFolder dir;
    RecentFiles list(dir.path());
    EXPECT_TRUE(list.save("/home/u/a.bge"));
    // 0x0d is 13, the length of the path; each of the three empty entries is a single zero length
    // byte.
    EXPECT_EQ(fileBytes(dir / "History.ini"),
              bytesOf(std::string("\x0d/home/u/a.bge") + std::string(3, '\0')));
}

TEST(RecentFiles, AFileThatCannotBeReadCountsAsNoneAndIsNamed) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "History.ini");
    RecentFiles list(dir.path());
    RecordingPrompt prompt;
    EXPECT_FALSE(list.read(&prompt));
    EXPECT_EQ(list.entries(), RecentEntries{});
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{" File Read Error! \n" + (dir / "History.ini").string() +
                                       ": Is a directory"});
    // A missing file is no fault.
    std::filesystem::remove(dir / "History.ini");
    prompt.messages.clear();
    EXPECT_FALSE(list.read(&prompt));
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(RecentFiles, SameDocumentTwiceIsWrittenOnce) {
    TempFolder dir;
    RecentFiles list(dir.path());
    EXPECT_TRUE(list.save("a.bge"));
    // The request is handed out once: a second take finds it cleared.
    EXPECT_TRUE(list.takeRefreshRequest());
    EXPECT_FALSE(list.takeRefreshRequest());
    std::filesystem::remove(dir / "History.ini");

    // With the path already first, save() returns false, writes nothing (the removed file stays
    // away) and asks for no refresh.
    EXPECT_FALSE(list.save("a.bge"));
    EXPECT_FALSE(std::filesystem::exists(dir / "History.ini"));
    EXPECT_FALSE(list.refreshRequested());
}

TEST(RecentFiles, AHugeFileIsReadOnlyAsFarAsFourEntriesReach) {
    TempFolder dir;
    // Nineteen bytes: two five-byte entries, a zero length for the empty third entry, then the
    // fourth; the rest of the 3 GiB is never read.
    writeFile(dir / "History.ini", std::string("\x05"
                                               "a.bge"
                                               "\x05"
                                               "b.bge"
                                               "\x00"
                                               "\x05"
                                               "d.bge",
                                               19));
    std::filesystem::resize_file(dir / "History.ini", std::uintmax_t{3} << 30);  // sparse
    RecentFiles list(dir.path());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(list.read());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(entriesOf(list), (RecentEntries{"a.bge", "b.bge", "", "d.bge"}));
}

TEST(RecentFiles, MoveToFront) {
    struct Case {
        std::string path;
        RecentEntries expected;
    };
    // Starting from d c b a (newest first).
    const Case cases[] = {
        {"e", {"e", "d", "c", "b"}},  // a new path pushes the oldest out
        {"d", {"d", "c", "b", "a"}},  // already newest: nothing changes
        {"c", {"c", "d", "b", "a"}},  // entry 1 swaps with entry 0
        {"b", {"b", "d", "c", "a"}},  // entry 2 to the front, entry 3 stays
        {"a", {"a", "d", "c", "b"}},  // entry 3 comes to the front like a new one
        {"D", {"D", "d", "c", "b"}},  // letter case counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TempFolder dir;
        RecentFiles list(dir.path());
        for (const char* p : {"a", "b", "c", "d"}) {
            list.save(p);
        }
        list.save(c.path);
        EXPECT_EQ(entriesOf(list), c.expected);
        // A fresh list reading the same folder must see the same order, which shows the file
        // matches the list in memory.
        RecentFiles reread(dir.path());
        EXPECT_TRUE(reread.read());
        EXPECT_EQ(entriesOf(reread), c.expected);
    }
}

TEST(RecentFiles, FiveDocumentsLeaveTheLastFour) {
    TempFolder dir;
    RecentFiles list(dir.path());
    for (const char* p : {"/d/1.bge", "/d/2.bge", "/d/3.bge", "/d/4.bge", "/d/5.bge"}) {
        list.save(p);
    }
    EXPECT_EQ(entriesOf(list), (RecentEntries{"/d/5.bge", "/d/4.bge", "/d/3.bge", "/d/2.bge"}));
}

TEST(RecentFiles, PathTooLongForALengthByteStaysOut) {
    TempFolder dir;
    RecentFiles list(dir.path());
    // 255 is the most a length byte can count; the 256-byte path is refused, and both the list and
    // the file keep the earlier entry.
    std::string fits(255, 'p');
    EXPECT_TRUE(list.save(fits));
    EXPECT_FALSE(list.save(std::string(256, 'q')));
    EXPECT_EQ(list.entry(0), fits);
    RecentFiles reread(dir.path());
    reread.read();
    EXPECT_EQ(reread.entry(0), fits);
}

TEST(RecentFiles, Reading) {
    struct Case {
        const char* name;
        std::string file;
        RecentEntries expected;
    };
    const Case cases[] = {
        {"four empty", std::string(4, '\0'), {"", "", "", ""}},
        {"two then end", std::string("\x01x\x02yz"), {"x", "yz", "", ""}},
        {"entry cut short", std::string("\x01x\x05yz"), {"x", "", "", ""}},
        {"empty file", "", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        RecentFiles list(dir.path());
        list.save("old");  // replaced by what the file holds
        writeFile(dir / "History.ini", bytesOf(c.file));
        EXPECT_TRUE(list.read());
        EXPECT_EQ(entriesOf(list), c.expected);
    }
}

TEST(RecentFiles, MissingFileLeavesTheListEmpty) {
    TempFolder dir;
    RecentFiles list(dir.path());
    // Without a file, read() returns false and the list is four empty entries.
    EXPECT_FALSE(list.read());
    EXPECT_EQ(entriesOf(list), (RecentEntries{"", "", "", ""}));
}

TEST(RecentFiles, CaptionIsTheFileName) {
    // The caption is what follows the last / or \, so Windows-style paths give the file name too.
    EXPECT_EQ(recentEntryCaption("/home/u/docs/My Badge.bge"), "My Badge.bge");
    EXPECT_EQ(recentEntryCaption("untitle.bge"), "untitle.bge");
    EXPECT_EQ(recentEntryCaption("C:\\x\\y.bge"), "y.bge");
}

}  // namespace
}  // namespace varnel
