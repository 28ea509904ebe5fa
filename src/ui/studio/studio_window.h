#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "studio/studio_canvas.h"
#include "studio/studio_hook.h"

class QAction;
class QActionGroup;
class QLabel;
class QToolBar;
class QScrollArea;
class QSpinBox;

// The picture studio: draws, imports and writes the picture of slot 7 or 8.  Every stroke or
// command is one step handed to the window through the hook at once; its Undo and Redo take
// its own steps back and bring them again; Take closes and keeps them, Cancel (or closing)
// takes them all back.  Every tool has a key and is reached by Tab.
class StudioWindow : public QDialog {
  public:
    StudioWindow(int slot, StudioHook hook, QWidget* parent);

    int slot() const { return slot_; }
    StudioCanvas* canvas() const { return canvas_; }

    // The folder the image file dialog starts in, shared by the studios of one window: the
    // user's pictures folder at first, then the folder last imported from.
    void setImportFolder(std::shared_ptr<QString> folder) { importFolder_ = std::move(folder); }
    // Scripted use: answers in place of the image file dialog (empty: cancelled).
    void setImageChooser(std::function<QString()> choose) { chooseImage_ = std::move(choose); }

    // The commands of the tool bar, for the window's own buttons and for scripted use.
    void invertPicture();
    void mirrorPicture();
    void clearPicture();
    void setPictureWidth(int width);
    void importImage();
    void writeText();
    // Puts a finished picture in (import, text) as one step.
    void takePicture(const varnel::SlotPicture& picture, const QString& step);
    // The window shows the slot anew when it holds something else than the studio last gave it.
    void followSlot();
    // Undo and Redo of the studio's own steps; their buttons name the step they would take.
    void undo();
    void redo();
    void followHistory();

    // Take: the steps stay.  Cancel: every step taken back.
    void accept() override;
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Puts a made picture (an import, a text) in at the column last clicked, or at the end; it
    // replaces a picture with nothing lit.  Too wide a result is told under `title`.
    void putIn(const varnel::SlotPicture& made, bool atEnd, const QString& title,
               const QString& step);
    void buildToolBar(QWidget* bar);
    // A button of a tool bar for `action`, reached by Tab and named for screen readers.
    void makeReachable(QToolBar* bar, QAction* action, const QString& name);
    void zoomBy(int step);
    void step(const QString& name);
    void refreshStatus();
    void fitScrollHeight();

    int slot_;
    StudioHook hook_;
    StudioCanvas* canvas_;
    QScrollArea* scroll_;
    QSpinBox* width_;
    QLabel* status_;
    QActionGroup* tools_ = nullptr;
    QToolBar* commands_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    std::function<QString()> chooseImage_;
    std::shared_ptr<QString> importFolder_;
    // The slot's picture as the studio last found or left it.
    varnel::SlotPicture lastSeen_;
};
