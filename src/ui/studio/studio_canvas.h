#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "picture/picture_tools.h"
#include "preview/led_painter.h"
#include "preview/message_strip.h"
#include "project/slot_picture.h"

// The LED strip that shows a picture (its top 16 rows, lit where the badge lights).
varnel::MessageStrip stripOfPicture(const varnel::SlotPicture& picture);

// The picture studio's drawing surface: the picture as the badge's LEDs, a few dark columns past
// its right edge to draw into (which widens it), the rows an 11-row and a 12-row badge show
// marked at the side.  The left button lights, the right one clears; each press-to-release is
// one stroke, handed on when it ends.
class StudioCanvas : public QWidget {
  public:
    enum class Tool { Pencil, Eraser, Line, Rectangle, FilledRectangle, Fill, Select };

    // Dark columns shown past the right edge.
    static constexpr int kSpareColumns = 16;

    explicit StudioCanvas(QWidget* parent = nullptr);

    const varnel::SlotPicture& picture() const { return picture_; }
    // Replaces the picture (no stroke); the selection goes.
    void setPicture(const varnel::SlotPicture& picture);

    Tool tool() const { return tool_; }
    void setTool(Tool tool);

    // LED pitch in pixels.
    int zoom() const { return pitch_; }
    void setZoom(int pitch);
    static constexpr int kMinZoom = 4;
    static constexpr int kMaxZoom = 32;

    // The selected rectangle of the Select tool; empty when there is none.
    varnel::picture::Rect selection() const { return selection_; }
    void clearSelection();
    // The column where typed text or an image goes in: where the last press was, or the end
    // before any.
    int caretColumn() const { return caret_ < 0 ? picture_.width() : caret_; }

    // Called when a stroke changed the picture, with its kind; and while it runs, on every
    // change, to show it elsewhere at once.
    std::function<void(Tool)> strokeEnded;
    std::function<void()> changing;
    // Called when an arrow key moved the selection (true) or the whole picture (false).
    std::function<void(bool selection)> nudged;

    // Shifts the selection, or the whole picture without one, by one step; true when it moved.
    bool nudge(int dx, int dy);

    // The cell of a widget position.
    QPoint cellAt(const QPoint& position) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void applyStroke(const QPoint& cell);
    // The strip columns of picture columns [first, last] follow the picture.
    void refreshColumns(int first, int last);
    void refreshAll();
    void fitSize();
    void updateColumns(int first, int last);

    varnel::SlotPicture picture_;
    varnel::MessageStrip strip_;
    std::unique_ptr<varnel::LedPainter> painter_;
    int pitch_ = 12;
    Tool tool_ = Tool::Pencil;
    int caret_ = -1;  // no press yet

    // The stroke under way.
    bool stroking_ = false;
    bool lit_ = true;
    QPoint start_;
    QPoint last_;
    varnel::SlotPicture before_;
    bool changed_ = false;
    bool moving_ = false;  // dragging the selection
    varnel::picture::Rect selection_;
    varnel::picture::Rect selectionBefore_;
};
