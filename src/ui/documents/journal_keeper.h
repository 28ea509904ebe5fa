#pragma once

#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "common/language.h"
#include "files/journal.h"
#include "project/edit_history.h"

class BadgeDocument;

// Keeps the journal of the document's unsaved work (files/journal.h): a moment after a change
// that leaves the document modified, the window thread takes a copy of the project and hands it
// to a thread of the keeper's own, which writes it; a document that is saved again, or whose
// changes were let go, has its journal removed.  The window thread never waits for the disk.
class JournalKeeper : public QObject {
  public:
    // How long after the first change a journal is written: the changes of those moments go
    // together into one write.
    static constexpr int kDelayMs = 1000;

    JournalKeeper(const BadgeDocument& document, varnel::Journal journal, QObject* parent);
    // Writes nothing more; a journal of unsaved work stays for the next start.
    ~JournalKeeper() override;

    // The changes were let go on purpose (Don't Save at the end): the journal goes, and nothing
    // is kept from now on.
    void letGo();
    // Work recovered from another run's journal: that journal goes once this one holds it.
    void adopt(varnel::UnsavedWork work);

    // Hands the present state of a modified document to the writer at once, without waiting
    // for the disk: all the window thread does for a journal.
    void keepNow();
    // ... and waits until every write handed over is done.
    void flush();

    // The journal's file (for tests and messages).
    std::filesystem::path file() const { return file_; }

  private:
    // The document as it stands, taken on the window thread without copying its pictures.
    struct Snapshot {
        varnel::ProjectContent content;
        std::uint8_t enableMask = 0;
        std::string documentName;
        varnel::Language edition = varnel::Language::English;
    };
    struct Task {
        enum class Kind { Keep, Clear, Adopt } kind;
        std::optional<Snapshot> snapshot;  // Keep
        std::optional<varnel::UnsavedWork> work;
    };

    void follow();
    void hand(Task task);
    void run();

    const BadgeDocument& document_;
    QTimer delay_;
    bool lettingGo_ = false;
    std::filesystem::path file_;

    // Shared with the writing thread.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Task> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    varnel::Journal journal_;
    std::thread writer_;
};
