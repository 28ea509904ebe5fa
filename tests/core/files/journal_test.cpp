// The journal of unsaved work: whole or nothing, one per running editor, offered only when its
// editor is gone, and never written through a link.

#include "files/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/environment_variable.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::bytesOf;
using testing::TempFolder;
using testing::writeFile;

JournalEntry entryOf(const std::string& name, const std::string& document) {
    JournalEntry entry;
    entry.documentName = name;
    entry.document = bytesOf(document);
    entry.keptAt = 1765000000000000;
    return entry;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A state folder of the test's own.
struct StateFolder {
    TempFolder base;
    testing::EnvironmentVariable home{"XDG_STATE_HOME", base.path().string()};
    fs::path varnel() const { return base / "varnel"; }
};

TEST(Journal, BytesAreCheckedWhole) {
    const JournalEntry entry = entryOf("/home/a/party.bge", "the document's bytes");
    const ByteVector bytes = journalBytes(entry);
    const std::optional<JournalEntry> back = parseJournal(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->documentName, entry.documentName);
    EXPECT_EQ(back->document, entry.document);
    EXPECT_EQ(back->keptAt, entry.keptAt);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(
            parseJournal(ByteVector(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))))
            << "cut at " << n;
    }
    ByteVector changed = bytes;
    changed.back() ^= 0x20;
    EXPECT_FALSE(parseJournal(changed));
}

// Only the journals of editors that are gone are offered, and only while their work is unsaved.
TEST(Journal, RunningEditorsKeepTheirJournalsToThemselves) {
    StateFolder state;
    auto first = std::make_unique<Journal>(Journal::start());
    auto second = std::make_unique<Journal>(Journal::start());
    ASSERT_TRUE(first->ok()) << first->problem();
    ASSERT_TRUE(second->ok());
    EXPECT_NE(first->file(), second->file());
    EXPECT_EQ(fs::status(state.varnel()).permissions(), fs::perms::owner_all);
    ASSERT_TRUE(first->keep(entryOf("/a.bge", "first's work")).ok());
    ASSERT_TRUE(second->keep(entryOf("", "second's work")).ok());
    ASSERT_TRUE(second->keep(entryOf("", "second's later work")).ok());
    EXPECT_TRUE(unsavedWorkLeft().empty());

    // The second ends with its work unsaved: offered; the first still runs.
    second.reset();
    std::vector<UnsavedWork> left = unsavedWorkLeft();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].entry().document, bytesOf("second's later work"));
    // While one start holds it, another does not offer it too.
    EXPECT_TRUE(unsavedWorkLeft().empty());
    left.clear();
    EXPECT_EQ(unsavedWorkLeft().size(), 1u);

    // Work saved (cleared), then the run ends: nothing is left behind at all.
    first->clear();
    first.reset();
    std::vector<UnsavedWork> again = unsavedWorkLeft();
    ASSERT_EQ(again.size(), 1u);
    again[0].discard();
    again.clear();
    EXPECT_TRUE(unsavedWorkLeft().empty());
    EXPECT_EQ(namesIn(state.varnel()), std::vector<std::string>{});
}

// Recovered work is adopted: the journal it came from goes once this run has kept the work, or
// once there is nothing to keep.
TEST(Journal, AdoptedJournalGoesOnceTheWorkIsKeptHere) {
    StateFolder state;
    {
        Journal crashed = Journal::start();
        ASSERT_TRUE(crashed.keep(entryOf("", "left behind")).ok());
    }
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept here" : "saved before it was kept");
        if (!keep) {
            Journal crashed = Journal::start();
            ASSERT_TRUE(crashed.keep(entryOf("", "left behind")).ok());
        }
        std::vector<UnsavedWork> left = unsavedWorkLeft();
        ASSERT_EQ(left.size(), 1u);
        Journal here = Journal::start();
        here.adopt(std::move(left[0]));
        left.clear();
        // Not yet kept here: the old journal is still there, held.
        EXPECT_TRUE(unsavedWorkLeft().empty());
        if (keep) {
            ASSERT_TRUE(here.keep(entryOf("", "left behind, recovered")).ok());
        } else {
            here.clear();
        }
        // Only this run's journal, if any, is there, and it is held.
        EXPECT_TRUE(unsavedWorkLeft().empty());
        std::size_t journals = 0;
        for (const std::string& name : namesIn(state.varnel())) {
            journals += name.ends_with(".journal") ? 1u : 0u;
        }
        EXPECT_EQ(journals, keep ? 1u : 0u);
        here.clear();
    }
}

// What a run that was killed while writing leaves, and locks without journals, are cleaned away;
// links and files of other kinds under a journal's name are neither followed nor offered.
TEST(Journal, LeftoversAndPlantedNamesAreHandledSafely) {
    StateFolder state;
    fs::create_directories(state.varnel());
    fs::permissions(state.varnel(), fs::perms::owner_all);
    const TempFolder outside;
    writeFile(outside / "victim.txt", "victim");
    writeFile(state.varnel() / "0123456789abcdef.journal.part", "half");
    writeFile(state.varnel() / "fedcba9876543210.lock", "");
    fs::create_symlink(outside / "victim.txt", state.varnel() / "aaaaaaaaaaaaaaaa.journal");
    ASSERT_EQ(::mkfifo((state.varnel() / "bbbbbbbbbbbbbbbb.journal").c_str(), 0600), 0);
    writeFile(state.varnel() / "cccccccccccccccc.journal", "not a journal");
    EXPECT_TRUE(unsavedWorkLeft().empty());
    const std::vector<std::string> names = namesIn(state.varnel());
    EXPECT_EQ(std::count(names.begin(), names.end(), "0123456789abcdef.journal.part"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "fedcba9876543210.lock"), 0);
    EXPECT_EQ(testing::fileText(outside / "victim.txt"), "victim");
}

// The folder a link to another: no journal is kept there, and the other is left as it was.
TEST(Journal, AFolderThatIsALinkIsRefused) {
    StateFolder state;
    const TempFolder documents;
    fs::permissions(documents.path(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    fs::create_symlink(documents.path(), state.varnel());
    Journal journal = Journal::start();
    EXPECT_FALSE(journal.ok());
    EXPECT_EQ(journal.problem(),
              state.varnel().string() + " is a symbolic link, not a folder of the program's own");
    EXPECT_TRUE(journal.keep(entryOf("", "work")));
    EXPECT_TRUE(fs::is_empty(documents.path()));
    EXPECT_EQ(fs::status(documents.path()).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(unsavedWorkLeft().empty());
}

}  // namespace
}  // namespace varnel
