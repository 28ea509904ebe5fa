// Measures the journal of unsaved work on the largest document the badge takes (two pictures of
// 2,000 columns, six full texts):
//  - BM_HandOver: all the window thread does for a journal write, a copy of the project handed
//    to the keeper's thread; the slowest of the run is given as max_us (the goal: 1 ms);
//  - BM_TypingWithJournal and BM_TypingWithoutJournal: a keystroke into a message field through
//    the document, with and without a keeper following it;
//  - BM_Write: one journal write on the keeper's thread (the bytes, the new file flushed to the
//    disk, the rename), in $XDG_STATE_HOME or ~/.local/state.
// Run with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "document/badge_document.h"
#include "documents/journal_keeper.h"
#include "files/document_file.h"
#include "files/journal.h"
#include "project/slot_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

varnel::BadgeProject largest() {
    varnel::BadgeProject project;
    for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
        project.text(slot) = std::string(250, static_cast<char>('A' + slot));
    }
    for (int slot : {7, 8}) {
        varnel::SlotPicture picture(2000, 16);
        for (int x = 0; x < picture.width(); x += 3) {
            picture.set(x, x % 16, varnel::SlotPicture::kLit);
        }
        project.setPicture(slot, std::move(picture));
    }
    return project;
}

// A document holding the largest project, changed once so that it is modified.
std::unique_ptr<BadgeDocument> modifiedDocument() {
    auto document = std::make_unique<BadgeDocument>();
    document->replace(largest(), varnel::Language::English);
    document->typeText(1, u"x", 0);
    return document;
}

// Each hand-over as it happens in the editor, a second after the last: the keeper's thread has
// written the one before (untimed).
void BM_HandOver(benchmark::State& state) {
    auto document = modifiedDocument();
    JournalKeeper keeper(*document, varnel::Journal::start(), nullptr);
    std::vector<double> times;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        keeper.keepNow();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        state.PauseTiming();
        keeper.flush();
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    state.counters["p50_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["max_us"] = times.back();
    document->replace(varnel::BadgeProject(), std::nullopt);  // the journal goes
    keeper.flush();
}
BENCHMARK(BM_HandOver)->Unit(benchmark::kMicrosecond);

void typing(benchmark::State& state, bool journal) {
    auto document = modifiedDocument();
    std::unique_ptr<JournalKeeper> keeper;
    if (journal) {
        keeper = std::make_unique<JournalKeeper>(*document, varnel::Journal::start(), nullptr);
    }
    std::u16string text;
    for (auto _ : state) {
        text.push_back(text.size() % 2 == 0 ? u'a' : u'b');
        if (text.size() > 200) {
            text.clear();
        }
        document->typeText(2, text, text.empty() ? 0 : text.size() - 1);
    }
    if (keeper) {
        document->replace(varnel::BadgeProject(), std::nullopt);
        keeper->flush();
    }
}
void BM_TypingWithJournal(benchmark::State& state) {
    typing(state, true);
}
void BM_TypingWithoutJournal(benchmark::State& state) {
    typing(state, false);
}
BENCHMARK(BM_TypingWithJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypingWithoutJournal)->Unit(benchmark::kMicrosecond);

void BM_Write(benchmark::State& state) {
    varnel::Journal journal = varnel::Journal::start();
    varnel::JournalEntry entry;
    const varnel::BadgeProject project = largest();
    for (auto _ : state) {
        entry.document = varnel::documentBytes(project);
        if (journal.keep(entry)) {
            state.SkipWithError("the journal cannot be written");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(entry.document.size());
    journal.clear();
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

}  // namespace
