// Measures the picture studio under offscreen Qt:
//  - BM_StrokeRepaint: a pencil stroke of ten cells on a 2000-column picture, from press to
//    release, and the repaint of a studio-wide view of the canvas around it (900 x 192 pixels);
//  - BM_WholeCanvasRepaint: the same view painted with no stroke, for comparison;
//  - BM_Text100: 100 characters of mixed Latin, Greek and Cyrillic text written, fitted to the 16
//    rows, into a picture.
// Run with QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "picture/picture_tools.h"
#include "picturemaker/text_picture.h"
#include "studio/studio_canvas.h"

namespace {

namespace pt = varnel::picture;

constexpr int kViewWidth = 900;

void sendMouse(StudioCanvas& canvas, QEvent::Type type, QPoint cell, Qt::MouseButtons buttons) {
    const int pitch = canvas.zoom();
    const QPointF at(cell.x() * pitch + pitch / 2, cell.y() * pitch + pitch / 2);
    QMouseEvent event(type, at, canvas.mapToGlobal(at), Qt::LeftButton, buttons, {});
    QApplication::sendEvent(&canvas, &event);
}

void BM_StrokeRepaint(benchmark::State& state) {
    StudioCanvas canvas;
    canvas.setPicture(pt::blankPicture(pt::kMaxColumns));
    const int first = 1500;
    const QRect view(first * canvas.zoom(), 0, kViewWidth, canvas.height());
    QImage image(view.size(), QImage::Format_RGB32);
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % pt::kRows;
        sendMouse(canvas, QEvent::MouseButtonPress, {first + 5, row}, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) {
            sendMouse(canvas, QEvent::MouseMove, {first + 5 + i, row}, Qt::LeftButton);
        }
        sendMouse(canvas, QEvent::MouseButtonRelease, {first + 15, row}, Qt::NoButton);
        canvas.render(&image, QPoint(), QRegion(view));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StrokeRepaint)->Unit(benchmark::kMillisecond);

void BM_WholeCanvasRepaint(benchmark::State& state) {
    StudioCanvas canvas;
    canvas.setPicture(pt::blankPicture(pt::kMaxColumns));
    const QRect view(1500 * canvas.zoom(), 0, kViewWidth, canvas.height());
    QImage image(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        canvas.render(&image, QPoint(), QRegion(view));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_WholeCanvasRepaint)->Unit(benchmark::kMillisecond);

void BM_Text100(benchmark::State& state) {
    const QString text = QStringLiteral(
        "Καλημέρα κόσμε, Привет мир! Hello, badge 2026: jumping quickly over the lazy dog ÄÖÜ xyz");
    QString hundred = text;
    while (hundred.size() < 100) {
        hundred += QLatin1Char('a');
    }
    hundred.truncate(100);
    pt::TextPictureOptions options;
    int round = 0;
    int width = 0;
    for (auto _ : state) {
        // A different text each time, so no layout is reused.
        hundred[round % 100] = QChar(u'a' + round % 26);
        ++round;
        pt::TextPicture made = pt::textPicture(hundred, options);
        width = made.picture.width();
        benchmark::DoNotOptimize(width);
    }
    state.counters["columns"] = width;
}
BENCHMARK(BM_Text100)->Unit(benchmark::kMillisecond);

}  // namespace
