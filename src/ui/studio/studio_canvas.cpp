/*
 * Shows a picture as LED columns and edits it with the mouse and the arrow keys. picture_ is
 * mirrored in strip_, one 16-bit mask per column with bit y set for lit row y. refreshColumns
 * rebuilds a range of masks and repaints only those columns, and refreshAll rebuilds the whole
 * strip and the widget's size. A stroke runs from press through move to release, with the picture
 * as it was at the press kept in before_, so shapes and moved selections are redrawn from it at
 * every step. changing, strokeEnded and nudged report edits per step, per stroke and per arrow-key
 * move.
 */
#include "studio/studio_canvas.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "preview/rgb_canvas.h"

namespace pt = varnel::picture;

namespace {

constexpr int kRows = pt::kRows;

}  // namespace

varnel::MessageStrip stripOfPicture(const varnel::SlotPicture& picture) {
    varnel::MessageStrip strip;
    // Clamped at zero so a negative width cannot become a huge size_t; a column lit at rows 0 and
    // 2 gives mask 5.
    strip.columns.assign(static_cast<std::size_t>(std::max(picture.width(), 0)), 0);
    strip.flashing.assign(strip.columns.size(), 0);
    for (int x = 0; x < picture.width(); ++x) {
        std::uint16_t bits = 0;
        for (int y = 0; y < kRows; ++y) {
            if (picture.isLit(x, y)) {
                bits = static_cast<std::uint16_t>(bits | (1U << y));
            }
        }
        strip.columns[static_cast<std::size_t>(x)] = bits;
    }
    return strip;
}

StudioCanvas::StudioCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StudioCanvas"));
    // Qt does not clear the background first, so paintEvent has to cover every pixel it is asked
    // for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    // Strong focus is what lets the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    painter_ = std::make_unique<varnel::LedPainter>(pitch_);
    picture_ = pt::blankPicture(16);
    refreshAll();
}

void StudioCanvas::setPicture(const varnel::SlotPicture& picture) {
    picture_ = pt::studioPicture(picture);
    if (!picture_.hasColumns()) {
        // A slot without a picture starts as one cell.
        picture_ = pt::blankPicture(16);
    }
    selection_ = {};
    // The caret may equal the width, meaning after the last column.
    caret_ = std::min(caret_, picture_.width());
    refreshAll();
}

void StudioCanvas::setTool(Tool tool) {
    tool_ = tool;
    // Leaving Select drops the selection; picking Select again keeps any there is.
    if (tool != Tool::Select) {
        clearSelection();
    }
    setCursor(tool == Tool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
}

void StudioCanvas::setZoom(int pitch) {
    pitch = std::clamp(pitch, kMinZoom, kMaxZoom);
    if (pitch == pitch_) {
        return;
    }
    pitch_ = pitch;
    // The painter is made for one pitch, so a new zoom needs a new painter.
    painter_ = std::make_unique<varnel::LedPainter>(pitch_);
    fitSize();
    update();
}

void StudioCanvas::clearSelection() {
    if (!selection_.empty()) {
        selection_ = {};
        update();
    }
}

QPoint StudioCanvas::cellAt(const QPoint& position) const {
    // Rounds toward minus infinity: with pitch 10, x = -1 gives cell -1 and x = -11 gives -2, so
    // points left of or above the canvas get negative cells, not cell 0.
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    return {floorDiv(position.x(), pitch_), floorDiv(position.y(), pitch_)};
}

void StudioCanvas::refreshColumns(int first, int last) {
    // A strip of the wrong size cannot be patched column by column, so the whole strip is rebuilt.
    if (strip_.width() != picture_.width()) {
        refreshAll();
        return;
    }
    // Callers may pass a range past either end; Select passes one column before and after, and the
    // range is cut to the picture.
    first = std::max(first, 0);
    last = std::min(last, picture_.width() - 1);
    for (int x = first; x <= last; ++x) {
        std::uint16_t bits = 0;
        for (int y = 0; y < kRows; ++y) {
            if (picture_.isLit(x, y)) {
                bits = static_cast<std::uint16_t>(bits | (1U << y));
            }
        }
        strip_.columns[static_cast<std::size_t>(x)] = bits;
    }
    updateColumns(first, last);
}

void StudioCanvas::refreshAll() {
    strip_.columns.assign(static_cast<std::size_t>(picture_.width()), 0);
    strip_.flashing.assign(static_cast<std::size_t>(picture_.width()), 0);
    fitSize();
    // With width 0 the range is 0 to -1 and no column is built.
    refreshColumns(0, picture_.width() - 1);
    update();
}

void StudioCanvas::fitSize() {
    // kSpareColumns extra columns past the picture's edge give room to draw the veil and the edge.
    setFixedSize((picture_.width() + kSpareColumns) * pitch_, kRows * pitch_);
}

void StudioCanvas::updateColumns(int first, int last) {
    update(QRect(first * pitch_, 0, (last - first + 1) * pitch_, height()));
}

void StudioCanvas::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect();
    // The dirty rectangle becomes a column range; only those columns go into a buffer count *
    // pitch wide, drawn at first * pitch.
    const int first = std::max(area.left() / pitch_, 0);
    const int last = area.right() / pitch_;
    const int count = last - first + 1;
    varnel::RgbCanvas leds(count * pitch_, kRows * pitch_, varnel::LedPainter::kPanel);
    painter_->drawColumns(leds, 0, 0, strip_, first, count, {});
    // QImage wraps leds' memory without copying it, so leds has to outlive drawImage; each pixel
    // takes 4 bytes.
    const QImage image(reinterpret_cast<const uchar*>(leds.data()), leds.width(), leds.height(),
                       leds.width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(first * pitch_, 0, image);

    // Past the right edge: a veil, and the edge itself.
    const int edge = picture_.width() * pitch_;
    if (area.right() >= edge) {
        painter.fillRect(QRect(edge, 0, width() - edge, height()), QColor(60, 60, 90, 110));
    }
    // Cell borders every 16 columns.
    painter.setPen(QColor(110, 110, 150, 120));
    // Starts at the multiple of 16 at or below first: first = 21 draws from column 16.
    for (int x = (first / 16) * 16; x <= last; x += 16) {
        painter.drawLine(x * pitch_, 0, x * pitch_, height());
    }
    painter.setPen(QPen(QColor(120, 200, 255), 2));
    painter.drawLine(edge, 0, edge, height());

    // The rows an 11-row badge shows (2 to 12) and the one a 12-row badge adds (13).
    const QColor window(255, 170, 0, 200);
    painter.setPen(QPen(window, 1));
    painter.drawLine(area.left(), pt::kWindowTop * pitch_, area.right(), pt::kWindowTop * pitch_);
    painter.drawLine(area.left(), (pt::kWindowBottom12 + 1) * pitch_, area.right(),
                     (pt::kWindowBottom12 + 1) * pitch_);
    painter.setPen(QPen(window, 1, Qt::DashLine));
    painter.drawLine(area.left(), (pt::kWindowBottom11 + 1) * pitch_, area.right(),
                     (pt::kWindowBottom11 + 1) * pitch_);

    // The keyboard's focus: a frame around the whole canvas.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }

    if (!selection_.empty()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        painter.setBrush(QColor(255, 255, 255, 40));
        // One pixel less on each side keeps the frame inside the selected cells.
        painter.drawRect(selection_.x * pitch_, selection_.y * pitch_,
                         selection_.width * pitch_ - 1, selection_.height * pitch_ - 1);
    }
}

void StudioCanvas::mousePressEvent(QMouseEvent* event) {
    // A second button pressed during a stroke is ignored, as is any button but left and right.
    if (stroking_ || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) {
        return;
    }
    const QPoint cell = cellAt(event->position().toPoint());
    stroking_ = true;
    // Left draws and right erases, while the Eraser erases with either button; Select uses lit_
    // only to know which button ends the drag.
    lit_ = event->button() == Qt::LeftButton && tool_ != Tool::Eraser;
    start_ = last_ = cell;
    before_ = picture_;
    changed_ = false;
    caret_ = std::clamp(cell.x(), 0, picture_.width());
    if (tool_ == Tool::Select) {
        const pt::Rect s = selection_;
        // A press inside the selection starts moving it; elsewhere it starts a new one-cell
        // selection, with only the row clamped.
        moving_ = !s.empty() && cell.x() >= s.x && cell.x() < s.x + s.width && cell.y() >= s.y &&
                  cell.y() < s.y + s.height;
        selectionBefore_ = s;
        if (!moving_) {
            selection_ = pt::rectOfCorners(cell.x(), std::clamp(cell.y(), 0, kRows - 1), cell.x(),
                                           std::clamp(cell.y(), 0, kRows - 1));
            update();
        }
        // Select changes no pixels at the press.
        return;
    }
    applyStroke(cell);
}

void StudioCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!stroking_) {
        return;
    }
    const QPoint cell = cellAt(event->position().toPoint());
    // Motion inside the same cell does nothing.
    if (cell == last_) {
        return;
    }
    if (tool_ == Tool::Select && !moving_) {
        const int x = std::clamp(cell.x(), 0, picture_.width() - 1);
        selection_ = pt::rectOfCorners(std::clamp(start_.x(), 0, picture_.width() - 1),
                                       std::clamp(start_.y(), 0, kRows - 1), x,
                                       std::clamp(cell.y(), 0, kRows - 1));
        last_ = cell;
        update();
        return;
    }
    applyStroke(cell);
}

void StudioCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Only the button that began the stroke ends it: a right press leaves lit_ false, so a left
    // release is ignored; with the Eraser either button ends it.
    const bool ends = (event->button() == Qt::LeftButton && lit_) ||
                      (event->button() == Qt::RightButton && !lit_) || tool_ == Tool::Eraser;
    if (!stroking_ || !ends) {
        return;
    }
    stroking_ = false;
    moving_ = false;
    // strokeEnded fires only when the picture differs from the snapshot taken at the press.
    if (changed_ && strokeEnded) {
        strokeEnded(tool_);
    }
}

void StudioCanvas::applyStroke(const QPoint& cell) {
    const varnel::SlotPicture previous = picture_;
    const int oldWidth = picture_.width();
    // Spans start, the last cell and the new cell so the old shape's columns are repainted too: a
    // line from 2 that reached 9 and is now at 5 repaints 2 to 9.
    int first = std::min({start_.x(), last_.x(), cell.x()});
    int last = std::max({start_.x(), last_.x(), cell.x()});
    switch (tool_) {
        case Tool::Pencil:
        case Tool::Eraser:
            pt::drawLine(picture_, last_.x(), last_.y(), cell.x(), cell.y(), lit_);
            // Pencil and Eraser touch only the segment from the last cell to this one.
            first = std::min(last_.x(), cell.x());
            last = std::max(last_.x(), cell.x());
            break;
        case Tool::Line:
        case Tool::Rectangle:
        case Tool::FilledRectangle:
            // The shape follows the pointer: drawn again on the picture as the stroke found it.
            picture_ = before_;
            if (tool_ == Tool::Line) {
                pt::drawLine(picture_, start_.x(), start_.y(), cell.x(), cell.y(), lit_);
            } else {
                pt::drawRect(picture_,
                             pt::rectOfCorners(start_.x(), start_.y(), cell.x(), cell.y()), lit_,
                             tool_ == Tool::FilledRectangle);
            }
            break;
        case Tool::Fill:
            pt::floodFill(picture_, cell.x(), cell.y(), lit_);
            // A fill can reach any column, so all of them are rebuilt.
            first = 0;
            last = picture_.width() - 1;
            break;
        case Tool::Select: {
            picture_ = before_;
            const int dx = cell.x() - start_.x();
            const int dy = cell.y() - start_.y();
            pt::moveRect(picture_, selectionBefore_, dx, dy);
            selection_ = selectionBefore_;
            selection_.x += dx;
            selection_.y += dy;
            // Old and new places plus one column each side: x = 4, width 3 moved to x = 6 repaints
            // columns 3 to 9.
            first = std::min(selectionBefore_.x, selection_.x) - 1;
            last = std::max(selectionBefore_.x, selection_.x) + selection_.width;
            update();
            break;
        }
    }
    last_ = cell;
    // Compared with the press snapshot, so dragging a shape back to its start makes changed_ false
    // again.
    changed_ = !(picture_ == before_);
    // A change of width needs a resized widget and strip, so refreshAll runs.
    if (picture_.width() != oldWidth) {
        refreshAll();
    } else {
        refreshColumns(first, last);
    }
    // changing fires only when this step itself changed the picture, measured against the picture
    // just before the step.
    if (!(picture_ == previous) && changing) {
        changing();
    }
}

bool StudioCanvas::nudge(int dx, int dy) {
    const varnel::SlotPicture before = picture_;
    // With no selection the whole picture moves; otherwise only the selected rectangle does, and
    // the selection follows it.
    if (selection_.empty()) {
        pt::shift(picture_, dx, dy);
    } else {
        pt::moveRect(picture_, selection_, dx, dy);
        selection_.x += dx;
        selection_.y += dy;
    }
    // Returning false when nothing moved keeps nudged from firing.
    if (picture_ == before) {
        return false;
    }
    refreshAll();
    return true;
}

void StudioCanvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so the focus frame appears or goes.
    update();
}

void StudioCanvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void StudioCanvas::keyPressEvent(QKeyEvent* event) {
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            // Any other key goes to QWidget, so the canvas does not swallow it.
            QWidget::keyPressEvent(event);
            return;
    }
    // Read before the nudge so nudged learns whether a selection or the whole picture moved.
    const bool selection = !selection_.empty();
    if (nudge(dx, dy) && nudged) {
        nudged(selection);
    }
}
