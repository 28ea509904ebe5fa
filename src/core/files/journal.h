#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_vector.h"
#include "common/error.h"
#include "common/private_folder.h"

namespace varnel {

// While a document differs from its saved state, the editor keeps a journal of it: the document
// as it is now, written within moments of each change into a private folder of the program, so
// that a crash, a kill or a power loss loses no more than the last moments of work.  The journal
// goes when the document is saved or its changes are let go.
//
// Each running editor keeps one journal, "<run>.journal", and holds "<run>.lock" locked while it
// runs: a journal whose lock nobody holds was left by an editor that ended without saving, and
// is offered at the next start.  Two editors running at once never take each other's.

// What a journal holds.
struct JournalEntry {
    std::string documentName;  // the document's file; empty for an untitled one
    ByteVector document;       // the document's bytes (documentBytes, with its edition record)
    std::int64_t keptAt = 0;   // when it was written: microseconds since 1970
};

// A journal's bytes: "VARNEL JOURNAL 1\n", the document name (32-bit length and bytes), the
// time (64 bits), the document's length and checksum (64 bits each, little-endian), then the
// document.
ByteVector journalBytes(const JournalEntry& entry);
// Nothing when the bytes are not a whole journal.
std::optional<JournalEntry> parseJournal(const ByteVector& bytes);

// The folders journals are kept in, in turn: $XDG_STATE_HOME/varnel (~/.local/state/varnel), and
// when that cannot be made, the user's private folder among the system's temporary files.
std::vector<std::filesystem::path> journalFolders();

class UnsavedWork;

// The journal of this run of the editor.  Not thread-safe: one thread at a time uses it.
class Journal {
  public:
    // Starts this run's journal in the first of journalFolders() that can be made.
    static Journal start();
    // ... in a given folder.
    static Journal startIn(PrivateFolder folder);

    Journal(Journal&& other) noexcept;
    Journal& operator=(Journal&&) = delete;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    // Ends the run: the lock goes, and so does the journal unless it holds unsaved work, which
    // the next start then offers.
    ~Journal();

    bool ok() const { return lock_ >= 0; }
    // Why no journal can be kept: the folder's problem.
    const std::string& problem() const { return folder_.problem(); }
    // The journal's file.
    std::filesystem::path file() const;

    // Keeps the document as it is now: written to a new file, flushed, and put in the place of
    // the last one, so the journal is always whole.
    Error keep(const JournalEntry& entry);
    // The document is saved, or its changes were let go: there is nothing to keep.
    void clear();
    // Work recovered from another run's journal now lives in this one: that journal goes once
    // this one has kept the work, or has nothing to keep.
    void adopt(UnsavedWork work);

  private:
    explicit Journal(PrivateFolder folder);
    void retireAdopted();

    PrivateFolder folder_;
    std::string run_;
    int lock_ = -1;
    bool holdsWork_ = false;
    std::vector<UnsavedWork> adopted_;
};

// A journal an editor left with unsaved work, held locked while it is offered so that no other
// editor starting meanwhile offers it too.  Let go without discard(), it stays for the next
// start.
class UnsavedWork {
  public:
    UnsavedWork(UnsavedWork&& other) noexcept;
    UnsavedWork& operator=(UnsavedWork&& other) noexcept;
    UnsavedWork(const UnsavedWork&) = delete;
    UnsavedWork& operator=(const UnsavedWork&) = delete;
    ~UnsavedWork();

    const JournalEntry& entry() const { return entry_; }
    std::filesystem::path file() const { return folderPath_ / (run_ + ".journal"); }
    // Removes the journal and its lock.
    void discard();

  private:
    friend std::vector<UnsavedWork> unsavedWorkLeft();
    UnsavedWork() = default;
    void release();

    int folder_ = -1;  // a descriptor of the folder of its own
    std::filesystem::path folderPath_;
    std::string run_;
    int lock_ = -1;
    JournalEntry entry_;
};

// The journals left by editors that ended without saving, oldest first.  Journals of editors
// that run now are passed by; what such editors left half-made (a lock without a journal, a
// journal being written) is cleaned away.
std::vector<UnsavedWork> unsavedWorkLeft();

}  // namespace varnel
