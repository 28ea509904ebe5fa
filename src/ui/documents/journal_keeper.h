#pragma once

#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "files/journal.h"
#include "project/badge_project.h"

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

    // Writes what is pending at once and waits until every write handed over is done (tests,
    // and the moment before work recovered from another journal is handed over).
    void flush();

    // The journal's file (for tests and messages).
    std::filesystem::path file() const { return file_; }

  private:
    struct Task {
        enum class Kind { Keep, Clear, Adopt } kind;
        std::optional<varnel::BadgeProject> project;  // Keep: with its edition and name
        std::optional<varnel::UnsavedWork> work;
    };

    void follow();
    void keepNow();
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
