// A save that cannot go through a temporary file rewrites the file in place: it reserves the
// room first, keeps a recovery copy of the old content until the new one is on the disk, and
// puts the old content back when a write fails.  Faults come through the SystemCalls seam; a
// small tmpfs shows the real thing where the machine lets the test mount one.

#include "common/in_place_rewrite.h"

#include <errno.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/recovery_copy.h"
#include "common/safe_save.h"
#include "support/cache_folder.h"
#include "support/temp_folder.h"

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
// it is; the next save and the next start use it, never the half-written file.
TEST(InPlaceRewrite, ACopyLeftBehindIsWhatTheFileGoesBackTo) {
    TempFolder dir;
    testing::CacheFolder cache;
    const fs::path doc = dir / "doc.bge";
    auto tear = [&] {
        writeFile(doc, kOld);
        FileFaults failing({{"pwrite", EIO, 2, 5}});
        const Error torn = writeFileSafely(doc, kNew, {}, failing);
        EXPECT_EQ(torn.explanation, "cannot write " + doc.string() +
                                        ": Input/output error; what it held before is kept in " +
                                        recoveryCopyPath(cache.varnel(), doc).string());
        EXPECT_NE(fileBytes(doc), kOld);
        EXPECT_NE(fileBytes(doc), kNew);
        EXPECT_EQ(copiesIn(cache.varnel()).size(), 1u);
    };

    // The next in-place save fails too, once: what goes back is the copy's content, not the
    // half-written file.
    tear();
    FileFaults onceMore({{"pwrite", ENOSPC, 1, 3}});
    EXPECT_FALSE(writeFileSafely(doc, kNew, {}, onceMore).ok());
    EXPECT_EQ(fileBytes(doc), kOld);
    EXPECT_TRUE(copiesIn(cache.varnel()).empty());

    // A save that works, in place or through a temporary file, makes the file whole: the copy
    // has done its work.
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
    tear();
    const std::vector<RecoveryCopy> offered = interruptedSaves();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].target, doc);
    EXPECT_EQ(offered[0].earlier, kOld);
    EXPECT_EQ(recoveryQuestion(offered[0]),
              "A save of " + doc.string() +
                  " was cut short, so the file may be damaged.\nIts earlier content was kept in " +
                  offered[0].file.string() + ".\nPut the earlier content back?");
    EXPECT_TRUE(restoreRecoveryCopy(offered[0]).ok());
    EXPECT_EQ(fileBytes(doc), kOld);
    EXPECT_TRUE(copiesIn(cache.varnel()).empty());
    EXPECT_TRUE(interruptedSaves().empty());
}

TEST(InPlaceRewrite, NoRecoveryCopyMeansNothingIsWritten) {
    TempFolder dir;
    const fs::path doc = dir / "doc.bge";
    writeFile(doc, kOld);
    // A cache folder that cannot be made: its parent is a file.
    writeFile(dir / "not-a-folder", "x");
    const char* before = std::getenv("XDG_CACHE_HOME");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("XDG_CACHE_HOME", (dir / "not-a-folder").c_str(), 1);
    FileFaults noTemporary;
    const Error refused = writeFileSafely(doc, kNew, {}, noTemporary);
    if (before != nullptr) {
        ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CACHE_HOME");
    }
    EXPECT_EQ(refused.explanation,
              "cannot write " + doc.string() +
                  ": Permission denied, and no recovery copy of it can be kept in " +
                  (dir / "not-a-folder" / "varnel").string() + ": Not a directory");
    EXPECT_EQ(fileBytes(doc), kOld);
}

TEST(InPlaceRewrite, RecoveryCopyBytesAreCheckedWhole) {
    RecoveryCopy copy;
    copy.target = "/home/a/party.bge";
    copy.earlier = kOld;
    copy.savedSize = kNew.size();
    copy.savedChecksum = contentChecksum(kNew);
    const ByteVector bytes = recoveryCopyBytes(copy);
    const std::optional<RecoveryCopy> back = parseRecoveryCopy(bytes, "/cache/x.recovery");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, copy.target);
    EXPECT_EQ(back->earlier, copy.earlier);
    EXPECT_EQ(back->savedSize, copy.savedSize);
    EXPECT_EQ(back->savedChecksum, copy.savedChecksum);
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
    // The copy's name shows the document's and tells two folders' documents apart.
    EXPECT_EQ(
        recoveryCopyPath("/cache", "/home/a/party.bge").filename().string().rfind("party.bge.", 0),
        0u);
    EXPECT_NE(recoveryCopyPath("/cache", "/home/a/party.bge"),
              recoveryCopyPath("/cache", "/home/b/party.bge"));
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
