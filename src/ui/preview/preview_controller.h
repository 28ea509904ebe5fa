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
class MessageRows;
class QAction;
class PreviewWindow;

// Ties the capacity meter and the "Preview" window to the document: both follow every change
// the document tells of at once, and the meter measures the message whose field had the focus
// last.  The preview is encoded again only when the project changed.
class PreviewController : public QObject {
  public:
    // Makes the meter in the main window's central area.  previewAction gets the picture of
    // the preview command.
    PreviewController(const BadgeDocument& document, const MessageRows& rows,
                      QAction* previewAction, QWidget* central,
                      std::filesystem::path programFolder);
    ~PreviewController() override;

    // Shows the preview window (creating it at its first use) and brings it to the front.
    void showPreview();

    // The meter and the preview say again what they show, in the window's language now.
    void languageChanged() { follow(); }

    CapacityMeter* meter() const { return meter_; }
    PreviewWindow* window() const { return window_; }

  private:
    void follow();

    const BadgeDocument& document_;
    const MessageRows& rows_;
    QWidget* mainWindow_;
    std::filesystem::path programFolder_;
    CapacityMeter* meter_;
    PreviewWindow* window_ = nullptr;
    std::unique_ptr<varnel::PreviewBuilder> builder_;
    // What the preview window shows now: the project and language it was built from.
    std::optional<varnel::BadgeProject> shown_;
    varnel::Language shownLanguage_ = varnel::Language::Japanese;
};
