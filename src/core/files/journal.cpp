/*
 * Keeps the current document of an editor run in a journal file inside a private folder, and finds
 * the journals that runs which ended left behind. A Journal picks a random run name, creates and
 * flocks "<run>.lock", and on each keep writes "<run>.journal.part", flushes it and renames it
 * over "<run>.journal". unsavedWorkLeft scans every journal folder and cleans away half-written
 * parts and locks that have no journal. It returns each journal whose lock it can take as an
 * UnsavedWork that holds that lock. A Journal can adopt such work, and discards it only after it
 * has kept work of its own or cleared.
 */
#include "files/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/byte_reader.h"
#include "common/descriptor_write.h"
#include "common/recovery_copy.h"
#include "common/user_folders.h"
#include "common/whole_file.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "VARNEL JOURNAL 1\n";
constexpr std::string_view kJournal = ".journal";
constexpr std::string_view kLock = ".lock";
constexpr std::string_view kPart = ".journal.part";
constexpr std::size_t kLongestName = 4096;
// 256 bytes covers the 17-byte magic and the 28 bytes of fixed fields. parseJournal refuses
// anything larger, and unsavedWorkLeft reads no more than this.
constexpr std::size_t kLargestJournal = 256 + kLongestName + kLargestRecoverableContent;

std::string runOf(const std::string& name, std::string_view suffix) {
    // For "ab12.journal.part" with kPart this gives "ab12".
    return name.substr(0, name.size() - suffix.size());
}

// Takes the lock of a run when nobody holds it: the locked descriptor, or -1 when the run is
// still going (or the lock is no file of the user's).  A missing lock is made, so that the
// journal is held all the same.
int takeFreeLock(const PrivateFolder& folder, const std::string& run) {
    const std::string name = run + std::string(kLock);
    int fd = folder.openOwnFile(name, 0);
    if (fd < 0) {
        fd = folder.createNew(name);
    }
    if (fd < 0) {
        return -1;
    }
    // LOCK_NB makes the call fail at once while another process holds the lock, instead of waiting
    // for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the name in the folder still leads to the open file.
bool stillNamed(const PrivateFolder& folder, const std::string& name, int fd) {
    struct stat opened {};
    struct stat named {};
    // The name matches only when it is the same inode on the same device. With
    // AT_SYMLINK_NOFOLLOW, a symbolic link by that name does not match.
    return ::fstat(fd, &opened) == 0 &&
           ::fstatat(folder.descriptor(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

}  // namespace

ByteVector journalBytes(const JournalEntry& entry) {
    ByteVector out(kMagic.begin(), kMagic.end());
    appendLittleEndian(out, entry.documentName.size(), 4);
    appendBytes(out, entry.documentName);
    // The signed time is stored as its 64 bits unsigned, and parseJournal casts it back.
    appendLittleEndian(out, static_cast<std::uint64_t>(entry.keptAt), 8);
    appendLittleEndian(out, entry.document.size(), 8);
    appendLittleEndian(out, contentChecksum(entry.document), 8);
    out.insert(out.end(), entry.document.begin(), entry.document.end());
    return out;
}

std::optional<JournalEntry> parseJournal(const ByteVector& bytes) {
    // The size is checked first, before any field is read.
    if (bytes.size() > kLargestJournal) {
        return std::nullopt;
    }
    ByteReader in(bytes);
    auto magic = in.bytes(kMagic.size());
    if (!magic || *magic != kMagic) {
        return std::nullopt;
    }
    auto nameLength = in.littleEndian(4);
    // A name longer than 4096 bytes is refused before its bytes are read.
    auto name = nameLength && *nameLength <= kLongestName ? in.bytes(*nameLength) : std::nullopt;
    auto keptAt = in.littleEndian(8);
    auto size = in.littleEndian(8);
    auto checksum = in.littleEndian(8);
    // The time, size and checksum are read in order and are all 8 bytes, so once the checksum is
    // present the two before it are too. The remaining bytes must equal the stated size exactly,
    // with none missing and none extra.
    if (!name || !checksum || in.remaining() != *size) {
        return std::nullopt;
    }
    JournalEntry entry;
    entry.documentName = *name;
    entry.keptAt = static_cast<std::int64_t>(*keptAt);
    entry.document.assign(bytes.begin() + static_cast<std::ptrdiff_t>(in.position()), bytes.end());
    if (contentChecksum(entry.document) != *checksum) {
        return std::nullopt;
    }
    return entry;
}

std::vector<fs::path> journalFolders() {
    std::vector<fs::path> folders;
    // The state folder comes first when there is one; the temporary folder is always last.
    if (std::optional<fs::path> state = userStateFolder()) {
        folders.push_back(*state);
    }
    folders.push_back(userTemporaryFolder());
    return folders;
}

Journal Journal::start() {
    return startIn(PrivateFolder::openFirst(journalFolders()));
}

Journal Journal::startIn(PrivateFolder folder) {
    Journal journal(std::move(folder));
    if (!journal.folder_.ok()) {
        return journal;
    }
    // Up to eight random names are tried. An existing name means another try, while any other
    // failure stops, and the journal is then not ok().
    for (int attempt = 0; attempt < 8 && journal.lock_ < 0; ++attempt) {
        const std::string run = randomFileName("", "");
        const std::string name = run + std::string(kLock);
        const int fd = journal.folder_.createNew(name);
        if (fd < 0) {
            if (errno != EEXIST) {
                break;
            }
            continue;
        }
        // An editor that starts meanwhile may have taken the new lock for one left behind and
        // cleaned it away before it was locked: the run is ours only while the name leads to it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(journal.folder_, name, fd)) {
            journal.run_ = run;
            journal.lock_ = fd;
        } else {
            ::close(fd);
        }
    }
    return journal;
}

Journal::Journal(PrivateFolder folder) : folder_(std::move(folder)) {}

// The moved-from journal's lock becomes -1, so its destructor neither removes files nor closes the
// descriptor.
Journal::Journal(Journal&& other) noexcept
    : folder_(std::move(other.folder_)),
      run_(std::move(other.run_)),
      lock_(std::exchange(other.lock_, -1)),
      holdsWork_(other.holdsWork_),
      adopted_(std::move(other.adopted_)) {}

Journal::~Journal() {
    // A journal that never took its lock owns no files in the folder.
    if (lock_ < 0) {
        return;
    }
    // A journal that still holds work stays, without its lock: the next start offers it.
    ::unlinkat(folder_.descriptor(), (run_ + std::string(kPart)).c_str(), 0);
    ::unlinkat(folder_.descriptor(), (run_ + std::string(kLock)).c_str(), 0);
    // The folder is synced so the removals reach the disk. The lock descriptor is closed last, and
    // closing it releases the flock.
    folder_.sync();
    ::close(lock_);
}

fs::path Journal::file() const {
    return folder_.path() / (run_ + std::string(kJournal));
}

Error Journal::keep(const JournalEntry& entry) {
    const std::string shown = file().string();
    if (!ok()) {
        return Error::make(ErrorKind::IoError, shown, "cannot keep a journal: " + problem(),
                           problem());
    }
    const std::string part = run_ + std::string(kPart);
    ::unlinkat(folder_.descriptor(), part.c_str(), 0);
    const int fd = folder_.createNew(part);
    int error = fd < 0 ? errno : writeAll(fd, journalBytes(entry));
    // The content is flushed before the rename, so the name "<run>.journal" only ever leads to a
    // fully written file.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    // The rename replaces the previous journal in one step; on any failure the part is removed and
    // the previous journal stays as it was.
    if (error == 0 && ::renameat(folder_.descriptor(), part.c_str(), folder_.descriptor(),
                                 (run_ + std::string(kJournal)).c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlinkat(folder_.descriptor(), part.c_str(), 0);
        const std::string reason = std::generic_category().message(error);
        return Error::make(ErrorKind::IoError, shown, "cannot write " + shown + ": " + reason,
                           reason);
    }
    folder_.sync();
    holdsWork_ = true;
    // Adopted journals are discarded only after this journal holds their work.
    retireAdopted();
    return {};
}

void Journal::clear() {
    if (!ok()) {
        // Without a folder the adopted work is dropped without discard, so those journals stay for
        // the next start.
        adopted_.clear();
        return;
    }
    if (holdsWork_) {
        folder_.remove(run_ + std::string(kJournal));
        holdsWork_ = false;
    }
    retireAdopted();
}

void Journal::adopt(UnsavedWork work) {
    adopted_.push_back(std::move(work));
}

void Journal::retireAdopted() {
    for (UnsavedWork& work : adopted_) {
        work.discard();
    }
    adopted_.clear();
}

UnsavedWork::UnsavedWork(UnsavedWork&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)),
      folderPath_(std::move(other.folderPath_)),
      run_(std::move(other.run_)),
      lock_(std::exchange(other.lock_, -1)),
      entry_(std::move(other.entry_)) {}

UnsavedWork& UnsavedWork::operator=(UnsavedWork&& other) noexcept {
    if (this != &other) {
        release();
        folder_ = std::exchange(other.folder_, -1);
        folderPath_ = std::move(other.folderPath_);
        run_ = std::move(other.run_);
        lock_ = std::exchange(other.lock_, -1);
        entry_ = std::move(other.entry_);
    }
    return *this;
}

UnsavedWork::~UnsavedWork() {
    release();
}

void UnsavedWork::release() {
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
    if (folder_ >= 0) {
        ::close(folder_);
        folder_ = -1;
    }
}

// Without a folder descriptor there is nothing to remove. The lock descriptor stays open until
// release, even after its file is gone.
void UnsavedWork::discard() {
    if (folder_ < 0) {
        return;
    }
    ::unlinkat(folder_, (run_ + std::string(kJournal)).c_str(), 0);
    ::unlinkat(folder_, (run_ + std::string(kLock)).c_str(), 0);
    ::fsync(folder_);
}

std::vector<UnsavedWork> unsavedWorkLeft() {
    std::vector<UnsavedWork> left;
    for (const fs::path& path : journalFolders()) {
        const PrivateFolder folder = PrivateFolder::open(path, false);
        if (!folder.ok()) {
            continue;
        }
        // Half-made journals of runs that ended, and locks that lead to no journal.
        for (const std::string& name : folder.names(std::string(kPart))) {
            // A part is removed only when its run's lock is free. A lock file created here for a
            // run without one is removed by the lock pass below.
            const int lock = takeFreeLock(folder, runOf(name, kPart));
            if (lock >= 0) {
                folder.remove(name);
                ::close(lock);
            }
        }
        // Journals are handled after the parts and before the locks, so the lock pass finds the
        // locks this pass made or took.
        for (const std::string& name : folder.names(std::string(kJournal))) {
            const std::string run = runOf(name, kJournal);
            const int lock = takeFreeLock(folder, run);
            if (lock < 0) {
                continue;  // its editor runs
            }
            std::optional<JournalEntry> entry;
            // At most kLargestJournal bytes are read, so a larger file fails to parse.
            const int fd = folder.openOwnFile(name, static_cast<off_t>(kLargestJournal));
            if (fd >= 0) {
                if (std::optional<ByteVector> bytes = readToEnd(fd, kLargestJournal)) {
                    entry = parseJournal(*bytes);
                }
                ::close(fd);
            }
            if (!entry) {
                // Not a journal of the program's: left as it is.
                ::close(lock);
                continue;
            }
            UnsavedWork work;
            // The folder descriptor is duplicated (close-on-exec) because the PrivateFolder here
            // is closed when the loop moves on, while the work outlives it.
            work.folder_ = ::fcntl(folder.descriptor(), F_DUPFD_CLOEXEC, 0);
            work.folderPath_ = folder.path();
            work.run_ = run;
            work.lock_ = lock;
            work.entry_ = std::move(*entry);
            left.push_back(std::move(work));
        }
        for (const std::string& name : folder.names(std::string(kLock))) {
            const std::string run = runOf(name, kLock);
            struct stat st {};
            // A lock whose journal exists is left, whether its run is going or its work is being
            // offered.
            if (::fstatat(folder.descriptor(), (run + std::string(kJournal)).c_str(), &st,
                          AT_SYMLINK_NOFOLLOW) == 0) {
                continue;
            }
            const int fd = folder.openOwnFile(name, 0);
            // The lock is removed only when nobody holds it and the name still leads to the locked
            // file.
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(folder, name, fd)) {
                folder.remove(name);
            }
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    // Work is sorted oldest first by the time each journal was written.
    std::sort(left.begin(), left.end(), [](const UnsavedWork& a, const UnsavedWork& b) {
        return a.entry().keptAt < b.entry().keptAt;
    });
    return left;
}

}  // namespace varnel
