/*
 * Keeps an RGB canvas of LEDs drawn by the shared LedPainter and copies it to the screen on each
 * paint. Every setter changes the strip, the mode or the frame and then calls redraw(), which
 * makes a new canvas only when the widget's fixed size changed and then asks Qt for a paint.
 */
#include "preview/led_strip_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

// A screen reader knows the display as a picture, named and described by its owner.
QAccessibleInterface* stripAccessible(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<LedStripView*>(object)) {
        return new QAccessibleWidget(view, QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

LedStripView::LedStripView(const varnel::LedPainter& painter, QWidget* parent)
    : QWidget(parent), painter_(painter) {
    // A function-local static runs the lambda once per process, so the factory is installed once
    // however many views are made.
    static const bool installed = [] {
        QAccessible::installFactory(stripAccessible);
        return true;
    }();
    (void)installed;
    // The canvas covers every pixel of the widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Starts as a one-LED scrolling display, which also gives the canvas its size before the first
    // paint.
    showScrolling(1);
}

void LedStripView::setStrip(varnel::MessageStrip strip) {
    strip_ = std::move(strip);
    // In whole mode the width follows the new strip, so the size is worked out again.
    if (whole_) {
        showWhole();
    } else {
        redraw();
    }
}

void LedStripView::showScrolling(int columns) {
    whole_ = false;
    columns_ = std::max(columns, 1);
    setFixedSize(columns_ * painter_.pitch(), painter_.stripHeight(false));
    redraw();
}

void LedStripView::showWhole() {
    whole_ = true;
    first_ = 0;
    flashOff_ = false;
    // An empty strip still gets one column, so the widget never has zero width.
    columns_ = std::max(strip_.width(), 1);
    setFixedSize(columns_ * painter_.pitch(), painter_.stripHeight(true));
    redraw();
}

void LedStripView::setFrame(int first, bool flashOff) {
    // In whole mode the frame stays at column 0, unflashed, and the timer's calls are ignored.
    if (whole_ || (first == first_ && flashOff == flashOff_)) {
        return;
    }
    first_ = first;
    flashOff_ = flashOff;
    redraw();
}

void LedStripView::redraw() {
    if (canvas_.width() != width() || canvas_.height() != height()) {
        canvas_ = varnel::RgbCanvas(width(), height(), varnel::LedPainter::kPanel);
    }
    painter_.drawColumns(canvas_, 0, 0, strip_, first_, columns_,
                         {.flashOff = flashOff_, .cellMarks = whole_, .flashBand = whole_});
    update();
}

void LedStripView::paintEvent(QPaintEvent*) {
    // The QImage borrows canvas_'s bytes, four a pixel, and lives only for this call.
    const QImage image(reinterpret_cast<const uchar*>(canvas_.data()), canvas_.width(),
                       canvas_.height(), canvas_.width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}
