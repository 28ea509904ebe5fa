#include "shared/place_beside.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The frame kept within the screen, the screen's top left winning when it is too large.
QRect within(QRect frame, const QRect& screen) {
    frame.moveLeft(
        std::max(screen.left(), std::min(frame.left(), screen.right() - frame.width() + 1)));
    frame.moveTop(
        std::max(screen.top(), std::min(frame.top(), screen.bottom() - frame.height() + 1)));
    return frame;
}

int overlapArea(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : both.width() * both.height();
}

}  // namespace

QRect placeBeside(const QRect& main, QSize frame, const QRect& screen) {
    // Level with the main window, or as near to it as the screen allows.
    const QRect right = within(QRect(QPoint(main.right() + 1, main.top()), frame), screen);
    const QRect left =
        within(QRect(QPoint(main.left() - frame.width(), main.top()), frame), screen);
    const QRect below = within(QRect(QPoint(main.left(), main.bottom() + 1), frame), screen);
    const QRect above =
        within(QRect(QPoint(main.left(), main.top() - frame.height()), frame), screen);
    // The first that leaves the main window free; else the one over the least of it.
    const QRect candidates[] = {right, left, below, above};
    const QRect* best = &candidates[0];
    for (const QRect& candidate : candidates) {
        if (overlapArea(candidate, main) < overlapArea(*best, main)) {
            best = &candidate;
        }
    }
    return *best;
}

void moveBeside(QWidget* window, const QWidget* main) {
    if (main == nullptr || main->screen() == nullptr) {
        return;
    }
    const QRect screen = main->screen()->availableGeometry();
    // The frame's thickness as the main window has it (the same window manager draws both).
    const QRect mainFrame = main->frameGeometry();
    const QRect mainInside = main->geometry();
    const QSize border(mainFrame.width() - mainInside.width(),
                       mainFrame.height() - mainInside.height());
    QSize inside = window->size();
    inside = inside.boundedTo(screen.size() - border);
    // Too wide for either side, yet narrow enough at its least: as wide as the wider side.
    const int room = std::max(screen.right() - mainFrame.right(), mainFrame.left() - screen.left());
    const int least = std::max(window->minimumSizeHint().width(), window->minimumWidth());
    if (inside.width() + border.width() > room && least + border.width() <= room) {
        inside.setWidth(room - border.width());
    }
    inside = inside.expandedTo(window->minimumSize());
    window->resize(inside);
    const QRect frame = placeBeside(mainFrame, inside + border, screen);
    // A window's position is its frame's.
    window->move(frame.topLeft());
}
