#pragma once

#include <QWidget>

#include "preview/led_painter.h"
#include "preview/message_strip.h"
#include "preview/rgb_canvas.h"

// Shows one message strip as LEDs: either a badge-wide window onto it that the caller moves
// along (scrolling), or the whole strip at once with its cell boundaries and flashing columns.
class LedStripView : public QWidget {
  public:
    LedStripView(const varnel::LedPainter& painter, QWidget* parent);

    void setStrip(varnel::MessageStrip strip);
    const varnel::MessageStrip& strip() const { return strip_; }

    // A display `columns` LEDs wide; setFrame() picks what it shows.
    void showScrolling(int columns);
    // The whole strip, as wide as it is (at least one LED).
    void showWhole();

    // Display column 0 shows strip column `first`; flashing columns are dark when flashOff.
    // Draws again only when something changed.
    void setFrame(int first, bool flashOff);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void redraw();

    const varnel::LedPainter& painter_;
    varnel::MessageStrip strip_;
    varnel::RgbCanvas canvas_;
    bool whole_ = false;
    int columns_ = 1;
    int first_ = 0;
    bool flashOff_ = false;
};
