// A save killed at any moment leaves the old or the new file, byte for byte, and nothing that
// the next save trips on.  A child process saves over and over and is killed with SIGKILL at a
// random moment; the parent then looks at the folder and saves once itself.  A save that has to
// rewrite the file in place (no temporary file can be made beside it) may leave it half written,
// with a recovery copy of the old content: after what the editor does at its next start, the
// file is again the old or the new one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/recovery_copy.h"
#include "common/safe_save.h"
#include "files/document_file.h"
#include "files/parameter_file.h"
#include "files/recent_files.h"
#include "support/cache_folder.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Kills per file: five hundred in all; half as many where the sanitizers slow every fork and
// save down several times, so that the whole still ends within a minute.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDocumentKills = 100;
constexpr int kSettingsKills = 100;
#else
constexpr int kDocumentKills = 200;
constexpr int kSettingsKills = 150;
#endif

// One kind of file saved over itself.  save(i) writes contents[i % 2] through the program's own
// save function.
struct SavedFile {
    std::string name;
    std::vector<ByteVector> contents;
    std::function<bool(int)> save;
    // Brings what save() keeps in memory in line with the file, after a child wrote it.
    std::function<void()> reload = [] {};
};

struct KillCounts {
    int kills = 0;
    int interrupted = 0;  // a temporary file or a recovery copy was left: a save was under way
    int halfWritten = 0;  // the file was neither, until the recovery copy put it right
    int old = 0;          // the file held contents[0] after the kill
    int fresh = 0;        // the file held contents[1]
};

// What the editor does at its next start: each file a save left damaged gets its old content
// back from the recovery copy.
void recoverAsAtStart() {
    for (const RecoveryCopy& copy : interruptedSaves()) {
        const Error failed = restoreRecoveryCopy(copy);
        EXPECT_TRUE(failed.ok()) << failed.explanation;
    }
}

std::vector<fs::path> folderEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        entries.push_back(entry.path().filename());
    }
    return entries;
}

// How long one save takes here, so that the kills are spread over whole saves.
double secondsPerSave(const SavedFile& file) {
    constexpr int kRounds = 6;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_TRUE(file.save(i));
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kRounds;
}

// recoveryFolder: where the saves keep recovery copies; empty when they make none.
KillCounts killSavesAtRandom(const SavedFile& file, const fs::path& folder, int kills,
                             std::mt19937& random, const fs::path& recoveryFolder = {}) {
    const fs::path target = folder / file.name;
    EXPECT_TRUE(file.save(0));
    const double perSave = secondsPerSave(file);
    EXPECT_TRUE(file.save(0));
    // From the end of the child's first save to a save and a half later.
    std::uniform_int_distribution<int> delayUs(0, static_cast<int>(perSave * 1.5e6) + 100);

    KillCounts counts;
    for (int round = 0; round < kills; ++round) {
        file.reload();
        int started[2];
        EXPECT_EQ(pipe(started), 0);
        const pid_t child = fork();
        if (child == 0) {
            // One save first, then the parent starts its clock: neither the fork nor the first
            // touches of the child's memory count.
            file.save(1);
            const char go = 1;
            if (write(started[1], &go, 1) != 1) {
                _exit(1);
            }
            for (int i = 2;; ++i) {
                file.save(i);
            }
        }
        EXPECT_GT(child, 0);
        if (child <= 0) {
            return counts;
        }
        char go = 0;
        EXPECT_EQ(read(started[0], &go, 1), 1);
        close(started[0]);
        close(started[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++counts.kills;
        EXPECT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";

        const std::vector<fs::path> entries = folderEntries(folder);
        EXPECT_LE(entries.size(), 2u) << "more than the killed save's temporary file is left";
        const bool copyLeft =
            !recoveryFolder.empty() && fs::exists(recoveryFolder) && !fs::is_empty(recoveryFolder);
        counts.interrupted += entries.size() > 1 || copyLeft ? 1 : 0;

        ByteVector held = testing::fileBytes(target);
        if (held != file.contents[0] && held != file.contents[1] && copyLeft) {
            ++counts.halfWritten;
            recoverAsAtStart();
            held = testing::fileBytes(target);
        }
        if (held == file.contents[0]) {
            ++counts.old;
        } else if (held == file.contents[1]) {
            ++counts.fresh;
        } else {
            ADD_FAILURE() << file.name << " is torn after kill " << round << ": " << held.size()
                          << " bytes";
            return counts;
        }

        // The next save goes through and leaves the file alone in its folder.  It writes the
        // other content, so that it really writes.
        const int next = held == file.contents[0] ? 1 : 0;
        file.reload();
        EXPECT_TRUE(file.save(next)) << "a save after kill " << round << " failed";
        EXPECT_EQ(testing::fileBytes(target), file.contents[static_cast<std::size_t>(next)]);
        EXPECT_EQ(folderEntries(folder), std::vector<fs::path>{file.name})
            << "after kill " << round;
        if (!recoveryFolder.empty()) {
            EXPECT_TRUE(folderEntries(recoveryFolder).empty())
                << "a recovery copy is left after kill " << round;
        }
        if (::testing::Test::HasFailure()) {
            return counts;
        }
    }
    return counts;
}

void report(const std::string& what, const KillCounts& counts) {
    std::printf(
        "%s: %d kills, %d during a save, %d half written until recovered, %d left the old file, "
        "%d the new one\n",
        what.c_str(), counts.kills, counts.interrupted, counts.halfWritten, counts.old,
        counts.fresh);
    ::testing::Test::RecordProperty(what + "_kills", counts.kills);
    ::testing::Test::RecordProperty(what + "_interrupted", counts.interrupted);
    ::testing::Test::RecordProperty(what + "_half_written", counts.halfWritten);
}

// Expects the kills to have met saves under way and both outcomes, or the test proved nothing.
void expectKillsMetSaves(const KillCounts& counts) {
    EXPECT_GE(counts.interrupted, std::max(5, counts.kills / 20));
    EXPECT_GT(counts.old, 0);
    EXPECT_GT(counts.fresh, 0);
}

// A document of a quarter of a megabyte: two pictures 2000 columns wide (the widest the badge
// takes), full texts.
BadgeProject largeProject(std::uint32_t seed) {
    BadgeProject project;
    std::mt19937 random(seed);
    for (int slot = 1; slot <= kTextSlotCount; ++slot) {
        project.text(slot) = std::string(
            250, static_cast<char>('a' + (seed + static_cast<std::uint32_t>(slot)) % 26));
    }
    for (int slot = 7; slot <= 8; ++slot) {
        SlotPicture picture(2000, 16);
        for (int x = 0; x < picture.width(); ++x) {
            picture.set(x, static_cast<int>(random() % 16), SlotPicture::kLit);
        }
        project.setPicture(slot, std::move(picture));
    }
    project.speed(1) = static_cast<std::uint8_t>(seed % 5);
    return project;
}

TEST(SaveKill, DocumentIsOldOrNewAfterEveryKill) {
    testing::TempFolder folder;
    const fs::path path = folder / "large.bge";
    const std::vector<BadgeProject> projects = {largeProject(1), largeProject(2)};
    SavedFile file{
        "large.bge", {documentBytes(projects[0]), documentBytes(projects[1])}, [&](int i) {
            return saveDocFile(path, projects[static_cast<std::size_t>(i % 2)]).ok();
        }};
    ASSERT_GT(file.contents[0].size(), 250000u);
    ASSERT_NE(file.contents[0], file.contents[1]);
    std::mt19937 random(std::random_device{}());
    const KillCounts counts = killSavesAtRandom(file, folder.path(), kDocumentKills, random);
    report(file.name, counts);
    expectKillsMetSaves(counts);
}

// No temporary file can be made beside the document (as in a folder the user may not write to),
// so every save rewrites it in place; and the disk takes the bytes slowly, 16 KiB at a time, so
// that many kills meet a save while it writes the document itself.
class NoTemporaryFiles : public SystemCalls {
  public:
    int mkostemp(char*, int) override {
        errno = EACCES;
        return -1;
    }
    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return SystemCalls::pwrite(fd, buffer, std::min<std::size_t>(count, 16384), offset);
    }
};

TEST(SaveKill, DocumentRewrittenInPlaceIsOldOrNewAfterEveryKill) {
    testing::TempFolder folder;
    testing::CacheFolder cache;
    const fs::path path = folder / "large.bge";
    const std::vector<BadgeProject> projects = {largeProject(3), largeProject(4)};
    NoTemporaryFiles noTemporary;
    SavedFile file{
        "large.bge", {documentBytes(projects[0]), documentBytes(projects[1])}, [&](int i) {
            return writeFileSafely(path, documentBytes(projects[static_cast<std::size_t>(i % 2)]),
                                   {}, noTemporary)
                .ok();
        }};
    // The document is there before: a new one cannot be made in such a folder.
    testing::writeFile(path, file.contents[0]);
    std::mt19937 random(std::random_device{}());
    const KillCounts counts =
        killSavesAtRandom(file, folder.path(), kDocumentKills, random, cache.varnel());
    report("large.bge in place", counts);
    expectKillsMetSaves(counts);
    // The slow disk makes about one kill in six meet the document half written.
    EXPECT_GT(counts.halfWritten, 0) << "no kill met a save while it wrote the document";
}

TEST(SaveKill, ParameterFileIsOldOrNewAfterEveryKill) {
    testing::TempFolder folder;
    ParameterFile parameters(folder.path());
    SavedFile file{kParameterFileName,
                   {parameterBytes(Language::Japanese, 3), parameterBytes(Language::Russian, 10)},
                   [&](int i) {
                       return (i % 2 == 0 ? parameters.save(Language::Japanese, 3)
                                          : parameters.save(Language::Russian, 10))
                           .ok();
                   }};
    std::mt19937 random(std::random_device{}());
    const KillCounts counts = killSavesAtRandom(file, folder.path(), kSettingsKills, random);
    report(file.name, counts);
    expectKillsMetSaves(counts);
}

TEST(SaveKill, RecentFilesAreOldOrNewAfterEveryKill) {
    testing::TempFolder folder;
    const std::string first = "/home/user/" + std::string(200, 'a') + ".bge";
    const std::string second = "/home/user/" + std::string(200, 'b') + ".bge";
    // Saving the other entry of the two swaps them: the list alternates between two states.
    RecentFiles recent(folder.path());
    SavedFile file{
        kRecentFilesName,
        {recentFilesBytes({first, second, "", ""}), recentFilesBytes({second, first, "", ""})},
        [&](int i) {
            const std::string& wanted = i % 2 == 0 ? first : second;
            return recent.entry(0) == wanted || recent.save(wanted);
        },
        [&] { recent.read(); }};
    recent.save(second);
    recent.save(first);
    ASSERT_EQ(testing::fileBytes(recent.writePath()), file.contents[0]);
    std::mt19937 random(std::random_device{}());
    const KillCounts counts = killSavesAtRandom(file, folder.path(), kSettingsKills, random);
    report(file.name, counts);
    expectKillsMetSaves(counts);
}

}  // namespace
}  // namespace varnel
