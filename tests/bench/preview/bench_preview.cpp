// Measures what the editor does for the preview on the shipped glyph files:
//  - the capacity meter after a keystroke: measuring the send sequence and the caret's message,
//    with one 250-byte text and with six of them;
//  - a redraw of the preview of a full project (912 cells): encoding the image and decoding it
//    (BM_PreviewBuild), painting every message's badge-wide display and the longest whole strip
//    (BM_PreviewPaint), and both together (BM_PreviewRedraw).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "preview/capacity.h"
#include "preview/led_painter.h"
#include "preview/project_preview.h"

namespace {

using namespace varnel;

// A 250-byte Japanese text with every kind of unit: codes, ASCII, kanji, half-width.
std::string mixedText(int seed) {
    std::string text = "~B~R~2~+~f Hi ";
    int i = 0;
    while (text.size() < 248) {
        const int lead = 0x88 + (seed * 7 + i) % 0x18;
        const int trail = 0x40 + (seed * 31 + i * 13) % 0xBC;
        text += static_cast<char>(lead);
        text += static_cast<char>(trail);
        ++i;
    }
    text += "\xB1\xB2";
    return text;
}

// Six 250-byte texts and two pictures that take the badge's 912 cells.
BadgeProject fullProject() {
    BadgeProject p;
    int cells = 0;
    for (int s = 1; s <= 6; ++s) {
        p.text(s) = mixedText(s);
        cells += measureSlot(p, s, Language::Japanese, RunLetters{}).cells;
    }
    const int strips = (DeviceImage::kCellCapacity - cells) / 2;
    SlotPicture picture(strips * 16, 16, SlotPicture::kOff);
    for (int x = 0; x < picture.width(); ++x) {
        picture.set(x, (x * 5) % 16, SlotPicture::kLit);
    }
    p.setPicture(7, picture);
    p.setPicture(8, picture);
    return p;
}

void BM_MeterAfterKeystroke(benchmark::State& state) {
    BadgeProject project;
    const int texts = static_cast<int>(state.range(0));
    for (int s = 1; s <= texts; ++s) {
        project.text(s) = mixedText(s);
    }
    std::size_t at = 0;
    for (auto _ : state) {
        // The keystroke: one byte of message 1 changes.
        project.text(1)[100] = static_cast<char>('a' + at++ % 26);
        const CapacityReport report = measureCapacity(project, Language::Japanese, RunLetters{});
        const MessageCapacity caret = measureSlot(project, 1, Language::Japanese, RunLetters{});
        benchmark::DoNotOptimize(report.cells);
        benchmark::DoNotOptimize(caret.entryBytes);
    }
}
BENCHMARK(BM_MeterAfterKeystroke)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

constexpr int kBadgeWidth = 96;

void paint(const ProjectPreview& preview, const LedPainter& painter, RgbCanvas& rows,
           RgbCanvas& whole) {
    int y = 0;
    for (const MessageStrip& strip : preview.strips) {
        painter.drawColumns(rows, 0, y, strip, -strip.position, kBadgeWidth, {});
        y += painter.stripHeight(false);
    }
    const auto longest = std::max_element(
        preview.strips.begin(), preview.strips.end(),
        [](const MessageStrip& a, const MessageStrip& b) { return a.width() < b.width(); });
    painter.drawColumns(whole, 0, 0, *longest, 0, longest->width(),
                        {.cellMarks = true, .flashBand = true});
}

struct Canvases {
    explicit Canvases(const ProjectPreview& preview, const LedPainter& painter) {
        int widest = 0;
        for (const MessageStrip& strip : preview.strips) {
            widest = std::max(widest, strip.width());
        }
        rows = RgbCanvas(kBadgeWidth * painter.pitch(), 8 * painter.stripHeight(false), 0);
        whole = RgbCanvas(widest * painter.pitch(), painter.stripHeight(true), 0);
    }
    RgbCanvas rows;
    RgbCanvas whole;
};

void BM_PreviewBuild(benchmark::State& state) {
    PreviewBuilder builder(VARNEL_PROGRAM_DIR);
    const BadgeProject project = fullProject();
    for (auto _ : state) {
        const ProjectPreview preview = builder.build(project, Language::Japanese);
        benchmark::DoNotOptimize(preview.cells);
    }
    const ProjectPreview preview = builder.build(project, Language::Japanese);
    state.counters["cells"] = preview.cells;
    state.counters["glyph problems"] = static_cast<double>(preview.glyphProblems.size());
}
BENCHMARK(BM_PreviewBuild)->Unit(benchmark::kMillisecond);

void BM_PreviewPaint(benchmark::State& state) {
    PreviewBuilder builder(VARNEL_PROGRAM_DIR);
    const ProjectPreview preview = builder.build(fullProject(), Language::Japanese);
    const LedPainter painter(5);
    Canvases canvases(preview, painter);
    for (auto _ : state) {
        paint(preview, painter, canvases.rows, canvases.whole);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PreviewPaint)->Unit(benchmark::kMillisecond);

void BM_PreviewRedraw(benchmark::State& state) {
    PreviewBuilder builder(VARNEL_PROGRAM_DIR);
    const BadgeProject project = fullProject();
    const LedPainter painter(5);
    Canvases canvases(builder.build(project, Language::Japanese), painter);
    for (auto _ : state) {
        const ProjectPreview preview = builder.build(project, Language::Japanese);
        paint(preview, painter, canvases.rows, canvases.whole);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PreviewRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
