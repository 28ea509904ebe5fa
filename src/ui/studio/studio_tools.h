#pragma once

#include <QObject>
#include <array>

class ActionRegistry;
class QAction;
class QEvent;
class MessageRows;
class QFont;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class StudioController;

// Where a person opens the picture studio: its items in the Picture menu, its tool button with
// the choice of slot 7 or 8, a double click on a picture slot's panel, and "Image Editor",
// which starts an outside painter or the studio.
class StudioTools : public QObject {
  public:
    StudioTools(QWidget* central, QMenu* pictureMenu, ActionRegistry& actions,
                const MessageRows& rows, StudioController& studio);

    QToolButton* toolButton() const { return toolButton_; }
    QPushButton* imageEditorButton() const { return imageEditor_; }

    void applyTexts();
    void applyFont(const QFont& font);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void setLocked(bool locked);

    QWidget* central_;
    const MessageRows& rows_;
    StudioController& studio_;
    std::array<QAction*, 4> items_{};  // PictureStudio7, PictureStudio8, ToolStudio7, ToolStudio8
    QToolButton* toolButton_;
    QPushButton* imageEditor_;
};
