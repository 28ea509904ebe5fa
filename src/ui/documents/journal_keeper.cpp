/*
 * Follows the document's change signals on the window thread and passes Keep, Clear and Adopt
 * tasks to a writer thread through a queue guarded by mutex_. A single-shot one-second timer
 * gathers a burst of changes into one Keep, while a document that stops being modified gets a
 * Clear at once. The writer pops one task at a time, marks itself busy while it works on the
 * journal, and signals idle_ afterwards, which flush waits on. The destructor sets stopping_ and
 * joins the writer, which finishes the queue before it returns.
 */
#include "documents/journal_keeper.h"

#include <chrono>
#include <iostream>

#include "document/badge_document.h"
#include "files/document_file.h"

JournalKeeper::JournalKeeper(const BadgeDocument& document, varnel::Journal journal,
                             QObject* parent)
    : QObject(parent), document_(document), file_(journal.file()), journal_(std::move(journal)) {
    // A journal that could not start is only reported; the keeper still follows the document.
    if (!journal_.ok()) {
        std::cerr << "varnel: unsaved work cannot be kept for a crash: " << journal_.problem()
                  << "\n";
    }
    delay_.setSingleShot(true);
    delay_.setInterval(kDelayMs);
    connect(&delay_, &QTimer::timeout, this, [this] { keepNow(); });
    connect(&document_, &BadgeDocument::contentChanged, this, [this] { follow(); });
    connect(&document_, &BadgeDocument::modifiedChanged, this, [this] { follow(); });
    connect(&document_, &BadgeDocument::documentNameChanged, this, [this] { follow(); });
    connect(&document_, &BadgeDocument::editionChanged, this, [this] { follow(); });
    // The writer starts last, once every member it uses is built.
    writer_ = std::thread([this] { run(); });
}

JournalKeeper::~JournalKeeper() {
    // Stopping the timer drops a Keep that was still waiting out its delay; what is already on
    // disk stays.
    delay_.stop();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // join returns once the writer has done every queued task, because run only returns on an
    // empty queue.
    writer_.join();
}

void JournalKeeper::follow() {
    // After letGo, changes are no longer followed at all.
    if (lettingGo_) {
        return;
    }
    // A document that is no longer modified, for example one just saved, is cleared at once and
    // its waiting write is cancelled.
    if (!document_.modified()) {
        delay_.stop();
        hand({Task::Kind::Clear, std::nullopt, std::nullopt});
    } else if (!delay_.isActive()) {
        // Not put off again by every keystroke: what is typed reaches the disk within moments.
        delay_.start();
    }
}

void JournalKeeper::keepNow() {
    delay_.stop();
    // The timer may fire after the document was saved or let go; then nothing is kept.
    if (lettingGo_ || !document_.modified()) {
        return;
    }
    // The one piece of work on this thread: a copy of the texts and settings, the pictures
    // shared with the history.
    Snapshot snapshot{document_.content(), document_.project().enableMask, document_.documentName(),
                      document_.edition()};
    hand({Task::Kind::Keep, std::move(snapshot), std::nullopt});
}

void JournalKeeper::letGo() {
    // lettingGo_ is never reset, so the keeper stays quiet for the rest of its life.
    lettingGo_ = true;
    delay_.stop();
    hand({Task::Kind::Clear, std::nullopt, std::nullopt});
}

void JournalKeeper::adopt(varnel::UnsavedWork work) {
    // Adopt is queued before the Keep that follows, so the writer takes over the other journal
    // first and then writes the present state.
    hand({Task::Kind::Adopt, std::nullopt, std::move(work)});
    if (document_.modified()) {
        keepNow();
    }
}

// Also waits for busy_ to clear, because a task the writer has popped is off the queue while it is
// still being written.
void JournalKeeper::flush() {
    if (delay_.isActive()) {
        keepNow();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void JournalKeeper::hand(Task task) {
    std::deque<Task> passedOver;  // let go of after the lock, so the writer never waits for it
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only Keep and Clear are replaced by a newer task; Adopt tasks stay in order. For
        // example, [Keep, Adopt, Clear] plus a new Keep becomes [Adopt, Keep].
        if (task.kind != Task::Kind::Adopt) {
            // Only the newest state matters: a write or removal not begun yet is passed over.
            std::deque<Task> kept;
            for (Task& pending : tasks_) {
                (pending.kind == Task::Kind::Adopt ? kept : passedOver)
                    .push_back(std::move(pending));
            }
            tasks_ = std::move(kept);
        }
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void JournalKeeper::run() {
    for (;;) {
        Task task{Task::Kind::Clear, std::nullopt, std::nullopt};
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Wakes for a task or for stopping; with both, queued tasks are still taken first.
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) {
                return;  // stopping, with everything handed over written
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
            // busy_ is set under the same lock as the pop, so flush never sees an empty queue and
            // an idle writer while a task is in hand.
            busy_ = true;
        }
        switch (task.kind) {
            case Task::Kind::Keep: {
                varnel::BadgeProject project;
                // The project is rebuilt from the snapshot and turned into document bytes here,
                // off the window thread.
                task.snapshot->content.applyTo(project);
                project.enableMask = task.snapshot->enableMask;
                project.documentName = task.snapshot->documentName;
                project.edition = task.snapshot->edition;
                varnel::JournalEntry entry;
                entry.documentName = project.documentName;
                entry.document = varnel::documentBytes(project);
                // keptAt counts microseconds since the system clock's epoch.
                entry.keptAt = std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
                // A failed write is reported and the writer goes on; a later Keep writes again.
                if (const varnel::Error failed = journal_.keep(entry)) {
                    std::cerr << "varnel: unsaved work cannot be kept for a crash: "
                              << failed.explanation << "\n";
                }
                break;
            }
            case Task::Kind::Clear:
                journal_.clear();
                break;
            case Task::Kind::Adopt:
                journal_.adopt(std::move(*task.work));
                break;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
        }
        // Notified after busy_ is cleared under the lock, so every waiting flush sees the new
        // state.
        idle_.notify_all();
    }
}
