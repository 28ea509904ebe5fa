#pragma once

#include <QObject>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/language.h"
#include "preview/project_preview.h"
#include "project/badge_project.h"

class CapacityMeter;
class QLineEdit;
class PreviewWindow;
class TForm1;

// Ties the capacity meter and the "Preview" window to the main window: both follow every
// keystroke in a message edit at once and every other change within one tick of the window's
// 100 ms timer.  The preview is encoded again only when the project changed.
class PreviewLink : public QObject {
  public:
    // Places the meter into the main window's central area at the given place.
    PreviewLink(TForm1& form, QWidget* central, const QRect& meterPlace,
                std::filesystem::path programFolder);
    ~PreviewLink() override;

    // Shows the preview window (creating it at its first use) and brings it to the front.
    void showPreview();

    CapacityMeter* meter() const { return meter_; }
    PreviewWindow* window() const { return window_; }

  private:
    void follow();
    // The message whose edit has the focus now becomes the one the meter measures.
    void noteFocus(const QWidget* now);

    TForm1& form_;
    std::filesystem::path programFolder_;
    CapacityMeter* meter_;
    PreviewWindow* window_ = nullptr;
    std::unique_ptr<varnel::PreviewBuilder> builder_;
    // What the preview window shows now: the project and language it was built from.
    std::optional<varnel::BadgeProject> shown_;
    varnel::Language shownLanguage_ = varnel::Language::Japanese;
    std::array<QLineEdit*, varnel::kTextSlotCount> edits_{};
    int lastMessageSlot_ = 1;
};
