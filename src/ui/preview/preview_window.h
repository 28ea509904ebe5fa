#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <filesystem>
#include <utility>
#include <vector>

#include "common/language.h"
#include "files/settings_folder.h"
#include "preview/led_painter.h"
#include "preview/preview_texts.h"
#include "preview/project_preview.h"
#include "project/badge_project.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class LedStripView;
class PreviewRow;

// The "Preview" window: every message of the send sequence in play order as the badge shows
// it, scrolling through a display as wide as the badge the user picks, and below them the whole
// strip of the selected message with its cell boundaries.
class PreviewWindow : public QWidget {
  public:
    // Where it shows: a window of its own beside the editor, or inside another window (the
    // roster window shows the selected row's badge so).
    enum class Placement { OwnWindow, Embedded };

    PreviewWindow(std::filesystem::path programFolder, QWidget* parent,
                  Placement placement = Placement::OwnWindow);

    // Shows a new preview of the project.
    void showPreview(const varnel::ProjectPreview& preview, const varnel::BadgeProject& project,
                     varnel::Language language);

    // The names of speeds and actions the rows show, as the main window gives them.
    void setSettingNames(SettingNames names) { names_ = std::move(names); }

    int badgeWidth() const { return badgeWidth_; }
    // The message whose whole strip shows, by its place in the rows; -1 when there is none.
    int selectedRow() const { return selected_; }
    void selectRow(int row);

    // Shows the texts in the window's language again when it changed since they were last put
    // up (window_text.h); true when it did.  The rows follow at the next showPreview().
    bool followTextLanguage();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void applyTexts();
    void setBadgeWidth(int columns);
    void animate();
    void showSelected();

    varnel::SettingsFolder settings_;
    varnel::LedPainter painter_;
    int badgeWidth_;
    int selected_ = -1;
    std::vector<PreviewRow*> rows_;
    std::vector<QString> notes_;
    std::vector<QString> descriptions_;  // what each row's display shows, for a screen reader
    varnel::Language textLanguage_ = varnel::Language::English;
    SettingNames names_;

    QLabel* widthLabel_;
    QComboBox* widthBox_;
    QLabel* problems_;
    QWidget* rowsArea_;
    QScrollArea* messagesScroll_ = nullptr;
    QVBoxLayout* rowsLayout_;
    QLabel* wholeCaption_;
    QScrollArea* wholeScroll_;
    LedStripView* whole_;
    QLabel* wholeNote_;
    QTimer* animation_;
    QElapsedTimer clock_;
};
