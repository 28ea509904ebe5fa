// A save that cannot go through a temporary file rewrites the file in place: it reserves the
// room first, keeps a recovery copy of the old content until the new one is on the disk, and
// puts the old content back when a write fails.  Faults come through the SystemCalls seam; a
// small tmpfs shows the real thing where the machine lets the test mount one.

#include "common/in_place_rewrite.h"

#include <errno.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/recovery_copy.h"
#include "common/safe_save.h"
#include "common/user_folders.h"
#include "support/cache_folder.h"
#include "support/left_recovery_copy.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::bytesOf;
using testing::fileBytes;
using testing::TempFolder;
using testing::writeFile;

const ByteVector kOld = bytesOf("the old content of the document, 48 bytes long.");
const ByteVector kNew =
    bytesOf("the new content, longer than the old one: it needs more room on the disk");

// Temporary files cannot be made (as in a folder the user may not write to), and the calls
// named in the faults fail.
class FileFaults : public SystemCalls {
  public:
    struct Fault {
        std::string call;
        int error = 0;
        int times = 1;
        std::size_t afterBytes = 0;  // pwrite: the bytes written in all before it fails
    };

    explicit FileFaults(std::vector<Fault> faults = {}) : faults_(std::move(faults)) {}

    int noTemporary = EACCES;  // 0: temporary files can be made

    int mkostemp(char* pattern, int flags) override {
        if (noTemporary != 0) {
            errno = noTemporary;
            return -1;
        }
        return SystemCalls::mkostemp(pattern, flags);
    }
    int rename(const char* from, const char* to) override {
        return fails("rename") ? -1 : SystemCalls::rename(from, to);
    }
    int fallocate(int fd, int mode, off_t offset, off_t length) override {
        return fails("fallocate") ? -1 : SystemCalls::fallocate(fd, mode, offset, length);
    }
    int posixFallocate(int fd, off_t offset, off_t length) override {
        return fails("posix_fallocate") ? errno : SystemCalls::posixFallocate(fd, offset, length);
    }
    int ftruncate(int fd, off_t length) override {
        return fails("ftruncate") ? -1 : SystemCalls::ftruncate(fd, length);
    }
    int fsync(int fd) override { return fails("fsync") ? -1 : SystemCalls::fsync(fd); }
    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
        Fault* fault = find("pwrite");
        if (fault != nullptr && written_ + count > fault->afterBytes) {
            // What fits goes out first, so the file is really left half written.
            if (written_ < fault->afterBytes) {
                count = fault->afterBytes - written_;
            } else {
                --fault->times;
                errno = fault->error;
                return -1;
            }
        }
        const ssize_t n = SystemCalls::pwrite(fd, buffer, count, offset);
        written_ += n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    }

  private:
    Fault* find(const std::string& call) {
        for (Fault& fault : faults_) {
            if (fault.call == call && fault.times > 0) {
                return &fault;
            }
        }
        return nullptr;
    }
    bool fails(const std::string& call) {
        Fault* fault = find(call);
        if (fault == nullptr) {
            return false;
        }
        --fault->times;
        errno = fault->error;
        return true;
    }

    std::vector<Fault> faults_;
    std::size_t written_ = 0;
};

std::vector<fs::path> copiesIn(const fs::path& folder) {
    std::vector<fs::path> copies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        copies.push_back(entry.path());
    }
    return copies;
}

enum class Left { Old, New, Torn };

TEST(InPlaceRewrite, EveryFaultLeavesTheOldOrTheNewContent) {
    struct Case {
        const char* what;
        std::vector<FileFaults::Fault> faults;
        Left left;
        std::string reason;  // empty: the write worked
        int noTemporary = EACCES;
    };
    const Case cases[] = {
        {"room is reserved first, and there is none",
         {{"fallocate", ENOSPC}},
         Left::Old,
         "No space left on device"},
        {"a file system that reserves only by growing the file",
         {{"fallocate", EOPNOTSUPP}, {"posix_fallocate", ENOSPC}},
         Left::Old,
         "No space left on device"},
        {"the disk fills midway", {{"pwrite", ENOSPC, 1, 5}}, Left::Old, "No space left on device"},
        {"cutting to the new length fails", {{"ftruncate", EIO}}, Left::Old, "Input/output error"},
        {"flushing fails", {{"fsync", EIO}}, Left::Old, "Input/output error"},
        {"no inode for a temporary file", {}, Left::New, "", ENOSPC},
        {"the temporary file cannot be renamed over it", {{"rename", EBUSY}}, Left::New, "", 0},
        {"nothing else goes wrong", {}, Left::New, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        testing::CacheFolder cache;
        const fs::path doc = dir / "doc.bge";
        writeFile(doc, kOld);
        FileFaults faults(c.faults);
        faults.noTemporary = c.noTemporary;
        const Error result = writeFileSafely(doc, kNew, {}, faults);
        if (c.reason.empty()) {
            EXPECT_TRUE(result.ok()) << result.explanation;
        } else {
            EXPECT_EQ(result.explanation, "cannot write " + doc.string() + ": " + c.reason);
        }
        EXPECT_EQ(fileBytes(doc), c.left == Left::Old ? kOld : kNew);
        EXPECT_TRUE(copiesIn(cache.varnel()).empty()) << "a recovery copy was left";
        EXPECT_EQ(copiesIn(dir.path()), std::vector<fs::path>{doc}) << "a file was left beside";
    }
}

TEST(InPlaceRewrite, ShorterContentLeavesNoTail) {
    TempFolder dir;
    testing::CacheFolder cache;
    writeFile(dir / "doc.bge", kNew);
    FileFaults noTemporary;
    ASSERT_TRUE(writeFileSafely(dir / "doc.bge", kOld, {}, noTemporary).ok());
    EXPECT_EQ(fileBytes(dir / "doc.bge"), kOld);
}

// When the old content cannot be written back either, the recovery copy stays and says where
// it is: the editor's next start offers it.  A later save puts back only what it found itself.
TEST(InPlaceRewrite, ACopyLeftBehindWaitsForTheNextStart) {
    TempFolder dir;
    testing::CacheFolder cache;
    const fs::path doc = dir / "doc.bge";
    auto tear = [&] {
        const std::size_t before = copiesIn(cache.varnel()).size();
        writeFile(doc, kOld);
        FileFaults failing({{"pwrite", EIO, 2, 5}});
        const Error torn = writeFileSafely(doc, kNew, {}, failing);
        const std::string kept = "cannot write " + doc.string() +
                                 ": Input/output error; what it held before is kept in " +
                                 (cache.varnel() / "doc.bge.").string();
        EXPECT_EQ(torn.explanation.substr(0, kept.size()), kept);
        EXPECT_NE(fileBytes(doc), kOld);
        EXPECT_NE(fileBytes(doc), kNew);
        EXPECT_EQ(copiesIn(cache.varnel()).size(), before + 1);
    };

    // The next in-place save fails too, once: what goes back is what it found, the torn file,
    // never what another copy holds; the first copy stays for the start.
    tear();
    const ByteVector torn = fileBytes(doc);
    FileFaults onceMore({{"pwrite", ENOSPC, 1, 3}});
    EXPECT_FALSE(writeFileSafely(doc, kNew, {}, onceMore).ok());
    EXPECT_EQ(fileBytes(doc), torn);
    EXPECT_EQ(copiesIn(cache.varnel()).size(), 1u);

    // A save that works, in place or through a temporary file, makes the file whole: the copies
    // have done their work.
    for (int noTemporary : {EACCES, 0}) {
        SCOPED_TRACE(noTemporary == 0 ? "through a temporary file" : "in place");
        tear();
        FileFaults calls;
        calls.noTemporary = noTemporary;
        EXPECT_TRUE(writeFileSafely(doc, kNew, {}, calls).ok());
        EXPECT_EQ(fileBytes(doc), kNew);
        EXPECT_TRUE(copiesIn(cache.varnel()).empty());
    }

    // At start: the damaged file is offered and put back whole.
    ASSERT_TRUE(copiesIn(cache.varnel()).empty());
    tear();
    const std::vector<RecoveryCopy> offered = interruptedSaves();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].target, doc);
    EXPECT_EQ(offered[0].earlier, kOld);
    EXPECT_EQ(offered[0].owner, ::geteuid());
    EXPECT_TRUE(restoreRecoveryCopy(offered[0]).ok());
    EXPECT_EQ(fileBytes(doc), kOld);
    EXPECT_TRUE(copiesIn(cache.varnel()).empty());
    EXPECT_TRUE(interruptedSaves().empty());
}

// The copy goes where the program can keep it for the user alone: the cache folder, else the
// user's folder among the temporary files; with neither, nothing is written.
TEST(InPlaceRewrite, NoRecoveryCopyMeansNothingIsWritten) {
    struct Case {
        const char* what;
        bool cache;      // the cache folder can be made
        bool temporary;  // $TMPDIR can take the user's folder
    };
    const Case cases[] = {
        {"the cache folder", true, true},
        {"no cache folder: the temporary files", false, true},
        {"neither", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        testing::CacheFolder cache;
        const fs::path doc = dir / "doc.bge";
        writeFile(doc, kOld);
        // A folder that cannot be made: its parent is a file.
        writeFile(dir / "not-a-folder", "x");
        if (!c.cache) {
            ::setenv("XDG_CACHE_HOME", (dir / "not-a-folder").c_str(), 1);
        }
        if (!c.temporary) {
            ::setenv("TMPDIR", (dir / "not-a-folder").c_str(), 1);
        }
        FileFaults noTemporary;
        const Error result = writeFileSafely(doc, kNew, {}, noTemporary);
        if (c.temporary) {
            EXPECT_TRUE(result.ok()) << result.explanation;
            EXPECT_EQ(fileBytes(doc), kNew);
            const fs::path used = c.cache ? cache.varnel() : cache.fallback();
            EXPECT_TRUE(fs::is_directory(used));
            EXPECT_EQ(fs::status(used).permissions(), fs::perms::owner_all);
            EXPECT_TRUE(copiesIn(used).empty());
        } else {
            EXPECT_EQ(result.explanation,
                      "cannot write " + doc.string() +
                          ": Permission denied, and no recovery copy of it can be kept: " +
                          (dir / "not-a-folder" / "varnel").string() +
                          " cannot be made: Not a directory");
            EXPECT_EQ(fileBytes(doc), kOld);
        }
    }
}

// Without a home folder (a system account, HOME unset) the copies still have a private place.
TEST(InPlaceRewrite, NoHomeFolderKeepsTheCopyInTheTemporaryFiles) {
    TempFolder dir;
    testing::CacheFolder cache;
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("HOME", "relative/not/a/home", 1);
    const bool noHome = !userCacheFolder() || !fs::is_directory(userCacheFolder()->parent_path());
    writeFile(dir / "doc.bge", kOld);
    FileFaults noTemporary;
    const Error result = writeFileSafely(dir / "doc.bge", kNew, {}, noTemporary);
    ::setenv("HOME", savedHome.c_str(), 1);
    EXPECT_TRUE(result.ok()) << result.explanation;
    EXPECT_EQ(fileBytes(dir / "doc.bge"), kNew);
    if (noHome) {
        EXPECT_TRUE(fs::is_directory(cache.fallback()));
    }
}

TEST(InPlaceRewrite, RecoveryCopyBytesAreCheckedWhole) {
    RecoveryCopy copy;
    copy.target = "/home/a/party.bge";
    copy.earlier = kOld;
    copy.savedSize = kNew.size();
    copy.savedChecksum = contentChecksum(kNew);
    copy.owner = 1000;
    copy.device = 0x801;
    copy.inode = 123456789;
    copy.savedAt = 1765000000123456;
    const ByteVector bytes = recoveryCopyBytes(copy);
    const std::optional<RecoveryCopy> back = parseRecoveryCopy(bytes, "/cache/x.recovery");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, copy.target);
    EXPECT_EQ(back->earlier, copy.earlier);
    EXPECT_EQ(back->savedSize, copy.savedSize);
    EXPECT_EQ(back->savedChecksum, copy.savedChecksum);
    EXPECT_EQ(back->owner, copy.owner);
    EXPECT_EQ(back->device, copy.device);
    EXPECT_EQ(back->inode, copy.inode);
    EXPECT_EQ(back->savedAt, copy.savedAt);
    EXPECT_EQ(back->file, fs::path("/cache/x.recovery"));
    // Cut anywhere, or with a byte of the content changed, it is no copy.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(parseRecoveryCopy(
            ByteVector(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
            "/cache/x.recovery"))
            << "cut at " << n;
    }
    ByteVector changed = bytes;
    changed.back() ^= 0x01;
    EXPECT_FALSE(parseRecoveryCopy(changed, "/cache/x.recovery"));
    // A relative target is no copy of the program's.
    RecoveryCopy relative = copy;
    relative.target = "party.bge";
    EXPECT_FALSE(parseRecoveryCopy(recoveryCopyBytes(relative), "/cache/x.recovery"));
    // The copies' names show the document's and tell two folders' documents apart.
    EXPECT_EQ(recoveryCopyPrefix("/home/a/party.bge").rfind("party.bge.", 0), 0u);
    EXPECT_NE(recoveryCopyPrefix("/home/a/party.bge"), recoveryCopyPrefix("/home/b/party.bge"));
}

// Whatever stands in the folder of the copies, planted by another program of the user's, left
// by an archive or a synced folder: it never goes into a document, never makes a save write
// elsewhere, and never holds up a save or the start.
TEST(InPlaceRewrite, RecoveryCopiesAreTrustedOnlyAsTheProgramsOwn) {
    TempFolder dir;
    testing::CacheFolder cache;
    const fs::path doc = dir / "doc.bge";
    const fs::path victim = dir / "victim.txt";
    const ByteVector victimBytes = bytesOf("the victim's own words");
    auto fresh = [&] {
        std::error_code ec;
        fs::remove_all(cache.varnel(), ec);
        writeFile(doc, kOld);
        writeFile(victim, victimBytes);
    };
    auto saveInPlace = [&](std::vector<FileFaults::Fault> faults = {}) {
        FileFaults calls(std::move(faults));
        return writeFileSafely(doc, kNew, {}, calls);
    };

    // A planted copy of the document, then a save that fails: the document keeps its own
    // content, not the planted one.
    fresh();
    testing::leaveRecoveryCopy(doc, bytesOf("planted content"), kNew);
    EXPECT_FALSE(saveInPlace({{"pwrite", EFBIG, 1, 10}}).ok());
    EXPECT_EQ(fileBytes(doc), kOld);

    // Links and FIFOs under the names copies have: neither followed nor waited on.
    fresh();
    fs::create_directories(cache.varnel());
    const std::string prefix = recoveryCopyPrefix(doc);
    fs::create_symlink(victim, cache.varnel() / (prefix + "0000000000000000.recovery"));
    fs::create_symlink(dir / "nowhere.txt",
                       cache.varnel() / (prefix + "1111111111111111.recovery"));
    ASSERT_EQ(::mkfifo((cache.varnel() / (prefix + "2222222222222222.recovery")).c_str(), 0600), 0);
    EXPECT_TRUE(saveInPlace().ok());
    EXPECT_EQ(fileBytes(doc), kNew);
    EXPECT_TRUE(interruptedSaves().empty());
    EXPECT_EQ(fileBytes(victim), victimBytes);
    EXPECT_FALSE(fs::exists(dir / "nowhere.txt"));

    // The folder itself a link to another: refused with the reason, the other left as it was.
    fresh();
    fs::create_directory(dir / "Documents");
    fs::permissions(dir / "Documents", fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
    fs::create_symlink(dir / "Documents", cache.varnel());
    const Error linked = saveInPlace();
    EXPECT_EQ(linked.explanation,
              "cannot write " + doc.string() +
                  ": Permission denied, and no recovery copy of it can be kept: " +
                  cache.varnel().string() +
                  " is a symbolic link, not a folder of the program's own");
    EXPECT_EQ(fileBytes(doc), kOld);
    EXPECT_EQ(fs::status(dir / "Documents").permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(fs::is_empty(dir / "Documents"));
    fs::remove(cache.varnel());

    // The user's own folder with wider permissions is narrowed; another user's is refused.
    fresh();
    fs::create_directory(cache.varnel());
    fs::permissions(cache.varnel(), fs::perms::all);
    EXPECT_TRUE(saveInPlace().ok());
    EXPECT_EQ(fs::status(cache.varnel()).permissions(), fs::perms::owner_all);
    if (::geteuid() == 0) {
        fresh();
        fs::create_directory(cache.varnel());
        ASSERT_EQ(::chown(cache.varnel().c_str(), testing::kNobody, testing::kNobody), 0);
        const Error foreign = saveInPlace();
        EXPECT_EQ(foreign.explanation, "cannot write " + doc.string() +
                                           ": Permission denied, and no recovery copy of it can "
                                           "be kept: " +
                                           cache.varnel().string() + " belongs to another user");
        EXPECT_EQ(fileBytes(doc), kOld);
    }
}

// Copies that are whole but do not belong to a save this user made of that file are never
// offered; one that does is, but a read-only file is not written even then.
TEST(InPlaceRewrite, OnlyCopiesOfTheUsersOwnSavesAreOffered) {
    TempFolder dir;
    testing::CacheFolder cache;
    const ByteVector torn = bytesOf("torn");
    struct Case {
        const char* what;
        std::function<void(const fs::path& target)> plant;
        bool offered;
    };
    const std::int64_t hour = std::int64_t{3600} * 1000 * 1000;
    const Case cases[] = {
        {"a save of this file, cut short now",
         [&](const fs::path& t) { testing::leaveRecoveryCopy(t, kOld, kNew); }, true},
        {"the file written an hour after the save began",
         [&](const fs::path& t) {
             testing::leaveRecoveryCopy(t, kOld, kNew, testing::microsecondsNow() - hour);
         },
         false},
        {"the file written before the save began",
         [&](const fs::path& t) {
             testing::leaveRecoveryCopy(t, kOld, kNew, testing::microsecondsNow() + hour);
         },
         false},
        {"another file in its place since",
         [&](const fs::path& t) {
             testing::leaveRecoveryCopy(t, kOld, kNew);
             writeFile(t.string() + ".new", torn);
             fs::rename(t.string() + ".new", t);
         },
         false},
        {"a link in its place since",
         [&](const fs::path& t) {
             testing::leaveRecoveryCopy(t, kOld, kNew);
             fs::rename(t, t.string() + ".moved");
             fs::create_symlink(t.string() + ".moved", t);
         },
         false},
        {"made by another user",
         [&](const fs::path& t) {
             const fs::path file = testing::leaveRecoveryCopy(t, kOld, kNew);
             std::optional<RecoveryCopy> copy = parseRecoveryCopy(fileBytes(file), file);
             ASSERT_TRUE(copy);
             copy->owner = ::geteuid() + 1;
             writeFile(file, recoveryCopyBytes(*copy));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(cache.varnel(), ec);
        const fs::path target = dir / "doc.bge";
        fs::remove(target, ec);
        writeFile(target, torn);
        c.plant(target);
        const std::vector<RecoveryCopy> offered = interruptedSaves();
        EXPECT_EQ(offered.size(), c.offered ? 1u : 0u);
        for (const RecoveryCopy& copy : offered) {
            EXPECT_EQ(copy.target, target);
        }
    }

    // A file that was never saved here, read-only: even a copy that names it well puts nothing
    // back into it.
    const fs::path notes = dir / "notes.txt";
    writeFile(notes, torn);
    fs::permissions(notes, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testing::leaveRecoveryCopy(notes, bytesOf("planted"), kNew);
    for (const RecoveryCopy& copy : interruptedSaves()) {
        if (copy.target == notes) {
            EXPECT_EQ(restoreRecoveryCopy(copy).kind, ErrorKind::ReadOnly);
        }
    }
    EXPECT_EQ(fileBytes(notes), torn);
}

// A copy, or a file it names, of any size is looked at without being read whole: a copy larger
// than any the program makes is passed over, a file of another length than the copy's two is
// damaged without being read.
TEST(InPlaceRewrite, LargeCopiesAndFilesAreNotReadWhole) {
    TempFolder dir;
    testing::CacheFolder cache;
    const fs::path doc = dir / "doc.bge";
    writeFile(doc, kOld);
    const fs::path copy = testing::leaveRecoveryCopy(doc, kOld, kNew);
    // The copy grown past any the program makes, sparse: not a copy.
    const fs::path huge = copy.string() + ".huge.recovery";
    fs::copy_file(copy, huge);
    fs::resize_file(huge, std::uintmax_t{1} << 30);
    // The document grown to a gigabyte since, sparse: damaged, offered, not read.
    fs::resize_file(doc, std::uintmax_t{1} << 30);
    const std::vector<RecoveryCopy> offered = interruptedSaves();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].file, copy);
    // And a save of a file that large is not made in place.
    FileFaults noTemporary;
    const Error refused = writeFileSafely(doc, kNew, {}, noTemporary);
    EXPECT_EQ(refused.explanation,
              "cannot write " + doc.string() +
                  ": Permission denied, and it is too large for a recovery copy");
}

// Saves of one document at once, each in place: each keeps a copy of its own and waits for the
// other, so none fails and the file ends as one of them wrote it.
TEST(InPlaceRewrite, SavesAtOnceNeverTakeEachOthersCopy) {
    TempFolder dir;
    testing::CacheFolder cache;
    const fs::path doc = dir / "doc.bge";
    writeFile(doc, kOld);
    constexpr int kRounds = 50;
    std::atomic<int> failures{0};
    auto saver = [&](const ByteVector& content) {
        for (int i = 0; i < kRounds; ++i) {
            FileFaults noTemporary;
            const Error written = writeFileSafely(doc, content, {}, noTemporary);
            if (written) {
                ++failures;
                ADD_FAILURE() << written.explanation;
            }
        }
    };
    std::thread first(saver, kOld);
    std::thread second(saver, kNew);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    const ByteVector left = fileBytes(doc);
    EXPECT_TRUE(left == kOld || left == kNew);
    EXPECT_TRUE(copiesIn(cache.varnel()).empty());
}

// The real thing: a tmpfs with no inode left for a temporary file and too little room for the
// new content.  Mounting needs the superuser; the mount lives in a namespace of a child process
// of its own and goes with it.
TEST(InPlaceRewrite, AFullTmpfsKeepsTheDocument) {
    TempFolder dir;
    testing::CacheFolder cache;
    const fs::path mount = dir / "small";
    fs::create_directory(mount);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k,nr_inodes=4") != 0) {
            ::_exit(77);
        }
        const fs::path doc = mount / "doc.bge";
        const ByteVector old(20000, 'o');
        writeFile(doc, old);
        // Fill the inodes, then the blocks but for a few pages.
        for (int i = 0;; ++i) {
            std::ofstream filler(mount / ("filler" + std::to_string(i)));
            if (!filler) {
                break;
            }
        }
        {
            std::ofstream hog(mount / "filler0", std::ios::binary);
            const std::string page(4096, 'x');
            while (hog.write(page.data(), static_cast<std::streamsize>(page.size())) &&
                   fs::file_size(mount / "filler0") < 36 * 1024) {
                hog.flush();
            }
        }
        // Larger than the room left: refused before anything changed.
        const Error refused = writeFileSafely(doc, ByteVector(60000, 'n'));
        EXPECT_EQ(refused.reason, "No space left on device");
        EXPECT_EQ(fileBytes(doc), old);
        // What fits is written in place, though no temporary file can be made.
        const ByteVector fits(24000, 'f');
        const Error written = writeFileSafely(doc, fits);
        EXPECT_TRUE(written.ok()) << written.explanation;
        EXPECT_EQ(fileBytes(doc), fits);
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(copiesIn(cache.varnel()).empty());
}

}  // namespace
}  // namespace varnel
