#include "shared/status_panels.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <algorithm>

StatusPanels::StatusPanels(QMainWindow* window) : QObject(window) {
    bar_ = new QStatusBar(window);
    bar_->setObjectName(QStringLiteral("StatusBar1"));
    bar_->setSizeGripEnabled(false);
    const int widths[] = {200, 100, 50};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* panel = new QLabel(bar_);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i == 0) {
            // The first panel says what became of a command: it takes whatever width the bar
            // has, so a result reads whole at the window's usual width.
            panel->setMinimumWidth(widths[i]);
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            panel->installEventFilter(this);
            bar_->addWidget(panel, 1);
        } else {
            panel->setFixedWidth(widths[i]);
            bar_->addWidget(panel);
        }
        panels_[i] = panel;
    }
    window->setStatusBar(bar_);
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panels_[0] && event->type() == QEvent::Resize) {
        fitText(0);
    }
    return QObject::eventFilter(watched, event);
}

void StatusPanels::fitText(int panel) {
    const auto i = static_cast<std::size_t>(panel);
    QLabel* label = panels_.at(i);
    const QString& text = texts_.at(i);
    // The panel's frame and padding take a few pixels of its width.
    constexpr int kPanelInsets = 10;
    const int room = std::max(label->width(), label->minimumWidth()) - kPanelInsets;
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, room);
    if (label->text() != shown) {
        label->setText(shown);
    }
    // Cut short, the whole text is in the tool tip and what a screen reader reads.
    label->setToolTip(shown == text ? QString() : text);
    label->setAccessibleDescription(shown == text ? QString() : text);
}

void StatusPanels::show(int panel, const QString& text) {
    texts_.at(static_cast<std::size_t>(panel)) = text;
    fitText(panel);
}

QString StatusPanels::text(int panel) const {
    return texts_.at(static_cast<std::size_t>(panel));
}

void StatusPanels::showNote(const QString& text, int milliseconds) {
    bar_->showMessage(text, milliseconds);
}
