#pragma once

#include <QObject>
#include <QString>
#include <array>

class QLabel;
class QStatusBar;
class QMainWindow;

// The status bar along the window's bottom edge: three panels, the first at least 200 pixels
// and as wide as the bar allows, then 100 and 50 pixels.
// The first shows the hint of the control under the mouse pointer and what the views have to
// say (a refused keystroke, how a transfer ended); a transfer writes its progress texts into all
// three.
class StatusPanels : public QObject {
  public:
    explicit StatusPanels(QMainWindow* window);

    // Shows a text in a panel (0, 1, 2); a text wider than the panel is cut with "..." there
    // and shows whole in the panel's tool tip.
    void show(int panel, const QString& text);
    // The whole text a panel shows.
    QString text(int panel) const;
    // A passing note over the panels for a while (what became of a loaded picture).
    void showNote(const QString& text, int milliseconds);
    // The bar itself, for what stays at its right.
    QStatusBar* bar() const { return bar_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fitText(int panel);

    QStatusBar* bar_;
    std::array<QLabel*, 3> panels_{};
    std::array<QString, 3> texts_;
};
