#pragma once

#include <QObject>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/language.h"
#include "preview/project_preview.h"
#include "project/badge_project.h"

class BadgeDocument;
class CapacityMeter;
class QLineEdit;
class QToolButton;
class PreviewWindow;

// Ties the capacity meter and the "Preview" window to the document: both follow every change
// the document tells of at once.  The preview is encoded again only when the project changed.
class PreviewLink : public QObject {
  public:
    // Places the meter into the main window's central area at the given place.  edits: the
    // message fields, whose focus says which message the meter measures; previewButton gets
    // the picture of the preview command.
    PreviewLink(BadgeDocument& document,
                const std::array<QLineEdit*, varnel::kTextSlotCount>& edits,
                QToolButton* previewButton, QWidget* central, const QRect& meterPlace,
                std::filesystem::path programFolder);
    ~PreviewLink() override;

    // Shows the preview window (creating it at its first use) and brings it to the front.
    void showPreview();

    // The meter and the preview say again what they show, in the window's language now.
    void languageChanged() { follow(); }

    CapacityMeter* meter() const { return meter_; }
    PreviewWindow* window() const { return window_; }

  private:
    void follow();
    // The message whose edit has the focus now becomes the one the meter measures.
    void noteFocus(const QWidget* now);

    BadgeDocument& document_;
    QWidget* mainWindow_;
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
