// Safe writes: a file is replaced through a temporary file, anything else that a path can name
// is written where it is and stays what it was.

#include "common/safe_save.h"
#include "common/standard_output.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/cache_folder.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::bytesOf;
using testing::fileText;
using testing::TempFolder;
using testing::writeFile;

// Eleven bytes, shorter than every old content the tests write first, so a save that left the old
// tail behind would show in the text read back.
const ByteVector kContent = bytesOf("new content");

// Uses stat, not lstat, so for a link it reports what the link leads to; a failed stat records a
// test failure and returns a zeroed struct.
struct stat statOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// The error_code overload returns false for a missing path instead of throwing.
bool isLink(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(path, ec);
}

// Every name in the folder: a write leaves no temporary file behind.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no set order, so the names are sorted before the tests compare them
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads until read returns 0 (the writer closed its end) or -1; on a FIFO or socket this returns
// only after writeFileSafely has closed what it opened.
std::string readAllFrom(int fd) {
    std::string got;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) {
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

TEST(SafeWriteFiles, NewAndExistingFilesAreReplacedWhole) {
    TempFolder dir;
    // A new file gets the usual permissions, not those of a temporary file.
    ASSERT_TRUE(writeFileSafely(dir / "new.bin", kContent).ok());
    EXPECT_EQ(fileText(dir / "new.bin"), "new content");
    // umask can only be read by setting it, so it is set to 0 and put back on the next line; with
    // a mask of 022 the new file must be 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(statOf(dir / "new.bin").st_mode & 0777, 0666 & ~mask);

    // An existing, longer file is replaced as a whole and keeps its permissions.
    writeFile(dir / "old.bin", "a much longer old content");
    fs::permissions(dir / "old.bin",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileSafely(dir / "old.bin", kContent).ok());
    EXPECT_EQ(fileText(dir / "old.bin"), "new content");
    // 0640 is owner read-write plus group read, the mode set just before the save.
    EXPECT_EQ(statOf(dir / "old.bin").st_mode & 0777, 0640u);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"new.bin", "old.bin"}));
}

TEST(SafeWriteFiles, LinksToFilesStayLinks) {
    TempFolder dir;
    fs::create_directories(dir / "real");
    writeFile(dir / "real" / "doc.bge", "old");
    // Builds a chain: link-to-link.bge, then link.bge, then linked-folder/doc.bge, then
    // real/doc.bge; each relative target resolves against the folder holding its link.
    fs::create_directory_symlink("real", dir / "linked-folder");
    fs::create_symlink("linked-folder/doc.bge", dir / "link.bge");
    fs::create_symlink("link.bge", dir / "link-to-link.bge");
    fs::create_symlink("real/not-yet.bge", dir / "dangling.bge");

    ASSERT_TRUE(writeFileSafely(dir / "link-to-link.bge", kContent).ok());
    EXPECT_TRUE(isLink(dir / "link-to-link.bge"));
    EXPECT_TRUE(isLink(dir / "link.bge"));
    // Both links survive and only the file at the end of the chain gets the bytes.
    EXPECT_EQ(fileText(dir / "real" / "doc.bge"), "new content");

    // A link that leads nowhere yet makes the file it names.
    ASSERT_TRUE(writeFileSafely(dir / "dangling.bge", kContent).ok());
    EXPECT_TRUE(isLink(dir / "dangling.bge"));
    EXPECT_EQ(fileText(dir / "real" / "not-yet.bge"), "new content");
    // The new file appears in real, where the link points, and nothing is left there besides the
    // two documents.
    EXPECT_EQ(namesIn(dir / "real"), (std::vector<std::string>{"doc.bge", "not-yet.bge"}));
}

TEST(SafeWriteFiles, CharacterDeviceIsWrittenNotReplaced) {
    TempFolder dir;
    // A node of its own that does what /dev/null does, so the test touches no real device.
    const fs::path node = dir / "null-device";
    // Without the right to make device nodes, the test is skipped rather than failed.
    if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        GTEST_SKIP() << "making a device node needs the superuser: " << std::strerror(errno);
    }
    fs::create_symlink(node, dir / "link-to-device");
    for (const fs::path& name : {node, dir / "link-to-device"}) {
        SCOPED_TRACE(name);
        const Error written = writeFileSafely(name, kContent);
        EXPECT_TRUE(written.ok()) << written.explanation;
        EXPECT_TRUE(S_ISCHR(statOf(node).st_mode));
        // The node still being a character device with major 1 shows it was written through, not
        // replaced by a regular file.
        EXPECT_EQ(::major(statOf(node).st_rdev), 1u);
    }
    EXPECT_TRUE(isLink(dir / "link-to-device"));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"link-to-device", "null-device"}));
}

TEST(SafeWriteFiles, FifoAndSocketTakeTheBytesAndStay) {
    TempFolder dir;
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("pipe", dir / "link-to-pipe");
    for (const fs::path& name : {fifo, dir / "link-to-pipe"}) {
        SCOPED_TRACE(name);
        std::string got;
        // Opening a FIFO blocks until both ends are open, so the reader must run on its own
        // thread; without it writeFileSafely would wait forever on its open.
        std::thread reader([&] {
            const int fd = ::open(fifo.c_str(), O_RDONLY);
            got = readAllFrom(fd);
            ::close(fd);
        });
        const Error written = writeFileSafely(name, kContent);
        // The thread writes got, so it is joined before got is read.
        reader.join();
        EXPECT_TRUE(written.ok()) << written.explanation;
        EXPECT_EQ(got, "new content");
        EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    }

    const fs::path socketPath = dir / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // strncpy is given one byte less than sun_path so the zeroed address keeps a terminating NUL.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    std::string got;
    // Accepts a single connection and reads to its end, so writeFileSafely must connect to the
    // socket, send, and close.
    std::thread server([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        got = readAllFrom(connection);
        ::close(connection);
    });
    const Error written = writeFileSafely(socketPath, kContent);
    server.join();
    ::close(listener);
    EXPECT_TRUE(written.ok()) << written.explanation;
    EXPECT_EQ(got, "new content");
    EXPECT_TRUE(S_ISSOCK(statOf(socketPath).st_mode));
}

TEST(SafeWriteFiles, OwnDescriptorsAreWrittenThrough) {
    // /dev/stdout and its kin name an open descriptor: the bytes go through it, in its mode (here
    // appending), and the file behind it is not replaced.
    TempFolder dir;
    writeFile(dir / "log", "first;");
    // The inode taken before the writes shows afterwards that the log was never replaced by a new
    // file.
    const ino_t inode = statOf(dir / "log").st_ino;
    // O_APPEND makes each write through the descriptor land after what is there, so the expected
    // text is the three pieces in order.
    const int fd = ::open((dir / "log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const std::string number = std::to_string(fd);
    for (const std::string& name : {"/dev/fd/" + number, "/proc/self/fd/" + number}) {
        SCOPED_TRACE(name);
        // Each name writes itself plus a semicolon, so the final text shows which paths got
        // through and in what order.
        const Error written = writeFileSafely(name, bytesOf(name + ";"));
        EXPECT_TRUE(written.ok()) << written.explanation;
    }
    ::close(fd);
    EXPECT_EQ(fileText(dir / "log"), "first;/dev/fd/" + number + ";/proc/self/fd/" + number + ";");
    EXPECT_EQ(statOf(dir / "log").st_ino, inode);
}

TEST(SafeWriteFiles, DashIsStandardOutput) {
    TempFolder dir;
    // Flushed before descriptor 1 is redirected, so nothing buffered earlier ends up in the file.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int file = ::open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDOUT_FILENO);
    // This text sits in stdio's buffer; the expected file puts it before kContent, so writeOutput
    // must keep the order of what stdout already holds.
    std::fputs("printed before;", stdout);
    const Error written = writeOutput("-", kContent);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(file);
    EXPECT_TRUE(written.ok()) << written.explanation;
    EXPECT_EQ(fileText(dir / "out"), "printed before;new content");
    // Any other name is a path.
    ASSERT_TRUE(writeOutput((dir / "-x").string(), kContent).ok());
    EXPECT_EQ(fileText(dir / "-x"), "new content");
}

TEST(SafeWriteFiles, WritableFileInReadOnlyFolderIsWrittenInPlace) {
    TempFolder dir;
    testing::CacheFolder cache;
    // Lets the unprivileged user reach the files inside.
    testing::openToEveryone(dir.path());
    writeFile(dir / "doc.bge", "a longer old content than the new one");
    // Writable by everyone, so the unprivileged user may rewrite the file though not the folder.
    fs::permissions(dir / "doc.bge", fs::perms::all);
    writeFile(dir / "locked.bge", "locked");
    // No write bit for anyone, so neither the rename route nor the in-place route can take it.
    fs::permissions(dir / "locked.bge", fs::perms::owner_read | fs::perms::others_read);
    // An unchanged inode at the end proves the content was written into the same file.
    const ino_t inode = statOf(dir / "doc.bge").st_ino;
    {
        testing::ReadOnlyFolder readOnly(dir.path());
        EXPECT_TRUE(testing::runUnprivileged([&] {
            const Error written = writeFileSafely(dir / "doc.bge", kContent);
            EXPECT_TRUE(written.ok()) << written.explanation;

            // Neither the folder nor the file can take it: the file stays, the error says why.
            const Error refused = writeFileSafely(dir / "locked.bge", kContent);
            EXPECT_EQ(refused.kind, ErrorKind::ReadOnly);
            EXPECT_EQ(refused.explanation,
                      "cannot write " + (dir / "locked.bge").string() + ": the file is read-only");
            WriteOptions anyway;
            anyway.evenReadOnly = true;
            // With evenReadOnly the write is tried, and the system's own refusal comes back as a
            // plain reason rather than the read-only message.
            const Error stillRefused = writeFileSafely(dir / "locked.bge", kContent, anyway);
            EXPECT_EQ(stillRefused.explanation,
                      "cannot write " + (dir / "locked.bge").string() + ": Permission denied");
            EXPECT_EQ(stillRefused.reason, "Permission denied");
            // A file that does not exist yet cannot be written in place, and the folder forbids
            // making it.
            const Error notMade = writeFileSafely(dir / "new.bge", kContent);
            EXPECT_EQ(notMade.explanation,
                      "cannot write " + (dir / "new.bge").string() + ": Permission denied");
        }));
    }
    EXPECT_EQ(fileText(dir / "doc.bge"), "new content");
    EXPECT_EQ(statOf(dir / "doc.bge").st_ino, inode);
    EXPECT_EQ(fileText(dir / "locked.bge"), "locked");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"doc.bge", "locked.bge"}));
    // The recovery copy was needed only while the file was rewritten.
    EXPECT_TRUE(fs::is_empty(cache.varnel()));
}

// A rename needs only the folder's permission; a file whose own permissions forbid writing it
// is still refused, unless the caller asked the user.  No write bit at all holds for the
// superuser too.
TEST(SafeWriteFiles, ReadOnlyFilesAreRefusedUnlessAsked) {
    TempFolder dir;
    testing::openToEveryone(dir.path());
    struct Case {
        const char* name;
        fs::perms perms;
        bool asNobody;  // a file of the test's user, written by someone else
    };
    // Each name spells its permissions; the last gives the owner write, but the unprivileged user
    // only others_read, so for that user the file is still read-only.
    const Case cases[] = {
        {"r--r--r--.bge", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         false},
        {"r--------.bge", fs::perms::owner_read, false},
        {"r-xr-xr-x.bge", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read,
         false},
        {"rw-r--r--.bge", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asNobody && ::geteuid() != 0) {
            continue;  // someone else is needed, which only the superuser can become
        }
        const fs::path file = dir / c.name;
        writeFile(file, "old");
        fs::permissions(file, c.perms);
        auto attempt = [&] {
            const Error refused = writeFileSafely(file, kContent);
            EXPECT_EQ(refused.kind, ErrorKind::ReadOnly);
            EXPECT_NE(refused.explanation.find("is read-only"), std::string::npos);
            EXPECT_EQ(fileText(file), "old");
            WriteOptions anyway;
            anyway.evenReadOnly = true;
            // Asked to write anyway, the save succeeds here because the open folder allows
            // replacing the file by rename, as the comment above the test says.
            const Error written = writeFileSafely(file, kContent, anyway);
            EXPECT_TRUE(written.ok()) << written.explanation;
            EXPECT_EQ(fileText(file), "new content");
        };
        if (c.asNobody) {
            EXPECT_TRUE(testing::runUnprivileged(attempt));
        } else {
            attempt();
        }
        // Written anyway, the file keeps its permissions.
        EXPECT_EQ(fs::status(file).permissions(), c.perms);
    }
}

TEST(SafeWriteFiles, FailuresNameThePathAndTheReason) {
    TempFolder dir;
    fs::create_directory(dir / "folder");
    writeFile(dir / "file", "x");
    struct Case {
        fs::path path;
        std::string reason;
    };
    // A missing parent folder, a path that is a folder, and a parent that is a file each yield the
    // system's reason after the path.
    for (const Case& c : {Case{dir / "missing" / "doc.bge", "No such file or directory"},
                          Case{dir / "folder", "Is a directory"},
                          Case{dir / "file" / "doc.bge", "Not a directory"}}) {
        const Error written = writeFileSafely(c.path, kContent);
        EXPECT_FALSE(written.ok());
        EXPECT_EQ(written.explanation, "cannot write " + c.path.string() + ": " + c.reason);
    }
    // The failed write under the file as a parent leaves that file's content as it was.
    EXPECT_EQ(fileText(dir / "file"), "x");
}

}  // namespace
}  // namespace varnel
