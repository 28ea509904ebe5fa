#pragma once

#include <QFrame>
#include <functional>

#include "preview/led_strip_view.h"

class QLabel;

// One message in the preview window: its number, speed and effect letter, and the badge-wide
// LED display it scrolls through.  A click selects it.
class PreviewRow : public QFrame {
  public:
    PreviewRow(const varnel::LedPainter& painter, QWidget* parent);

    // speed and action: their names as the main window gives them; note: why the badge stops
    // early, if it does; description: what the display shows, for a screen reader.
    void setStrip(const varnel::MessageStrip& strip, const QString& speed, const QString& action,
                  const QString& note, const QString& description);
    void setBadgeWidth(int columns);
    void setSelected(bool selected);
    void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

    // Moves the display to where the message stands `milliseconds` after scrolling started.
    void animate(long long milliseconds);

    const varnel::MessageStrip& strip() const { return display_->strip(); }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    LedStripView* display_;
    QLabel* number_;
    QLabel* settings_;
    int columns_ = 48;
    std::function<void()> onClick_;
};
