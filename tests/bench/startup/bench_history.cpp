// What one step of the undo history costs for a full project: six texts of 250 bytes and two
// pictures of the widest a load takes, with a long history behind it.

#include <benchmark/benchmark.h>

#include <string>

#include "document/badge_document.h"

namespace {

// A document whose project is as full as a person can make it, with `steps` steps behind it.
void fill(BadgeDocument& document, int steps) {
    for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
        document.replaceText(slot, std::u16string(250, static_cast<char16_t>(u'A' + slot)),
                             QStringLiteral("fill"));
    }
    for (int slot = 7; slot <= 8; ++slot) {
        varnel::SlotPicture picture(2000, 16);
        for (int x = 0; x < 2000; x += 3) {
            picture.set(x, x % 16, varnel::SlotPicture::kLit);
        }
        document.loadPicture(slot, picture);
    }
    for (int i = 0; i < steps; ++i) {
        document.stepSpeed(1 + i % 8);
    }
}

void typingAKey(benchmark::State& state) {
    BadgeDocument document;
    fill(document, 990);
    int slot = 0;
    for (auto _ : state) {
        // Replaces the last character, as typing over a selection does; each key another slot,
        // so none merges into the one before.
        slot = slot % 6 + 1;
        std::u16string edited = document.slotText(slot);
        edited.back() = edited.back() == u'x' ? u'y' : u'x';
        benchmark::DoNotOptimize(document.typeText(slot, edited, edited.size()));
        document.endTyping();
    }
}
BENCHMARK(typingAKey)->Unit(benchmark::kMicrosecond);

void speedStep(benchmark::State& state) {
    BadgeDocument document;
    fill(document, 990);
    int slot = 0;
    for (auto _ : state) {
        slot = slot % 8 + 1;
        document.stepSpeed(slot);
    }
}
BENCHMARK(speedStep)->Unit(benchmark::kMicrosecond);

void pictureLoad(benchmark::State& state) {
    BadgeDocument document;
    fill(document, 990);
    varnel::SlotPicture picture(2000, 16);
    std::uint32_t colour = 0;
    for (auto _ : state) {
        picture.set(0, 0, ++colour);
        document.loadPicture(7, picture);
    }
}
BENCHMARK(pictureLoad)->Unit(benchmark::kMicrosecond);

void undoAndRedo(benchmark::State& state) {
    BadgeDocument document;
    fill(document, 990);
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.undo());
        benchmark::DoNotOptimize(document.redo());
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(undoAndRedo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
