/*
 * Lays out one message row: a large number and a two-line settings label in column 0, and the LED
 * display spanning both grid rows in column 1. setStrip fills the labels, tooltip and
 * screen-reader texts from one strip. setBadgeWidth and animate steer the display, animate turning
 * elapsed time into a scroll position and a flash phase. Selection shows only in the frame's
 * colour; clicks and focus call the owner's callback, which decides what selecting does.
 */
#include "preview/preview_row.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include "preview/scroll_pace.h"
#include "preview/strip_text.h"
#include "shared/window_text.h"

PreviewRow::PreviewRow(const varnel::LedPainter& painter, QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setHorizontalSpacing(10);
    number_ = new QLabel(this);
    number_->setObjectName(QStringLiteral("MessageNumber"));
    QFont big = number_->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    number_->setFont(big);
    number_->setAlignment(Qt::AlignCenter);
    number_->setMinimumWidth(36);
    settings_ = new QLabel(this);
    settings_->setObjectName(QStringLiteral("MessageSettings"));
    settings_->setAlignment(Qt::AlignCenter);
    display_ = new LedStripView(painter, this);
    display_->setObjectName(QStringLiteral("MessageDisplay"));
    layout->addWidget(number_, 0, 0);
    layout->addWidget(settings_, 1, 0);
    layout->addWidget(display_, 0, 1, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The empty third column takes all spare width, so the display keeps its fixed size at the
    // left.
    layout->setColumnStretch(2, 1);
    // The frame's colour marks the selected row; the labels keep the usual text colour.
    for (QLabel* label : {number_, settings_}) {
        // The frame draws in WindowText, which setSelected changes; setting the labels' own
        // palette to the colour in effect now keeps them from taking on the selection red.
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        label->setPalette(p);
    }
    // Gives the frame its grey before the row is ever selected.
    setSelected(false);
    // Tab reaches every row; a row that takes the focus is selected, as a click selects it.
    setFocusPolicy(Qt::StrongFocus);
}

void PreviewRow::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    // Without a callback set, taking the focus selects nothing.
    if (onClick_) {
        onClick_();
    }
}

void PreviewRow::setStrip(const varnel::MessageStrip& strip, const QString& speed,
                          const QString& action, const QString& note, const QString& description) {
    display_->setStrip(strip);
    // slot is a character such as '3', shown as it stands.
    number_->setText(QString(QChar(strip.slot)));
    // Under the number, one name a line: two names side by side would widen the column.
    settings_->setText(speed + QStringLiteral("\n") + action);
    QString tip = windowText("preview.row.tip")
                      .arg(QChar(strip.slot))
                      .arg(strip.position + 1)
                      .arg(speed, action)
                      .arg(countedText("preview.columns", strip.width()));
    if (!note.isEmpty()) {
        tip += QStringLiteral("\n") + note;
    }
    setToolTip(tip);
    // A screen reader hears the row as its message and what its display shows.
    setAccessibleName(windowText("preview.display.name").arg(QChar(strip.slot)));
    setAccessibleDescription(note.isEmpty() ? description
                                            : description + QStringLiteral("\n") + note);
    display_->setAccessibleName(accessibleName());
    display_->setAccessibleDescription(description);
}

void PreviewRow::setBadgeWidth(int columns) {
    columns_ = columns;
    display_->showScrolling(columns);
}

void PreviewRow::setSelected(bool selected) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText,
               selected ? QColor(0xD0, 0x30, 0x20) : QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);
}

void PreviewRow::animate(long long milliseconds) {
    const varnel::MessageStrip& s = display_->strip();
    // stepAt turns time, speed and strip width into a scroll step for a display columns_ wide;
    // firstShownColumn gives the strip column at the display's left edge for that step.
    const int step = varnel::scroll::stepAt(milliseconds, s.speed, s.width(), columns_);
    // Flashing columns go dark every other half second: 0 to 499 ms lit, 500 to 999 dark, 1000 lit
    // again.
    const bool flashOff = (milliseconds / 500) % 2 == 1;
    display_->setFrame(varnel::scroll::firstShownColumn(step, columns_), flashOff);
}

void PreviewRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onClick_) {
        onClick_();
    }
    // The base class still sees every press, whichever button.
    QFrame::mousePressEvent(event);
}
