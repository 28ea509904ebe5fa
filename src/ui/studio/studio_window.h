#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "studio/studio_canvas.h"
#include "studio/studio_hook.h"

class QActionGroup;
class QLabel;
class QScrollArea;
class QSpinBox;

// The picture studio: draws, imports and writes the picture of slot 7 or 8.  Every stroke or
// command is one step handed to the window through the hook at once; Take closes and keeps
// them, Cancel (or closing) takes them all back.
class StudioWindow : public QDialog {
  public:
    StudioWindow(int slot, StudioHook hook, QWidget* parent);

    int slot() const { return slot_; }
    StudioCanvas* canvas() const { return canvas_; }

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

    // Take: the steps stay.  Cancel: every step taken back.
    void accept() override;
    void reject() override;

  private:
    void buildToolBar(QWidget* bar);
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
    std::function<QString()> chooseImage_;
    bool changed_ = false;
    // The slot's picture as the studio last found or left it.
    varnel::SlotPicture lastSeen_;
};
