#include "shared/status_panels.h"

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

StatusPanels::StatusPanels(QMainWindow* window) : QObject(window) {
    bar_ = new QStatusBar(window);
    bar_->setObjectName(QStringLiteral("StatusBar1"));
    bar_->setSizeGripEnabled(false);
    const int widths[] = {200, 100, 50};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* panel = new QLabel(bar_);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar_->addWidget(panel);
        panels_[i] = panel;
    }
    window->setStatusBar(bar_);
}

void StatusPanels::show(int panel, const QString& text) {
    const auto i = static_cast<std::size_t>(panel);
    QLabel* label = panels_.at(i);
    // The panel's frame and padding take a few pixels of its fixed width.
    constexpr int kPanelInsets = 10;
    const int room = label->maximumWidth() - kPanelInsets;
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, room);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    texts_.at(i) = text;
}

QString StatusPanels::text(int panel) const {
    return texts_.at(static_cast<std::size_t>(panel));
}

void StatusPanels::showNote(const QString& text, int milliseconds) {
    bar_->showMessage(text, milliseconds);
}
