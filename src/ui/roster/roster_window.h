#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "common/language.h"
#include "common/user_prompt.h"
#include "project/badge_project.h"
#include "project/run_letters.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class PreviewWindow;
class RosterController;
class RosterTableModel;

namespace varnel {
class PreviewBuilder;
struct RosterList;
}  // namespace varnel

// "Program a List of Badges": the document as a template, a badge for every row of a list.  The
// rows in a table with their states, the selected row's badge as the preview shows it, a
// search, "Program next", "Program this row again", and how many are programmed.
class RosterWindow : public QWidget {
  public:
    RosterWindow(std::filesystem::path programFolder, varnel::BadgeProject templateProject,
                 varnel::Language edition, varnel::UserPrompt& prompt, int portChoice,
                 QWidget* parent);
    ~RosterWindow() override;

    // Reads a list into the window, or names pasted one a line; false (after telling why) when
    // it cannot serve with the template.
    bool openList(const std::filesystem::path& list);
    bool openPasted(const QString& names);

    // Scripted use (tests, automation): answers in place of the paste and export dialogs.
    void setPasteDialog(std::function<std::optional<QString>()> ask) { askPaste_ = std::move(ask); }
    void setExportDialog(std::function<std::optional<QString>()> ask) {
        askExport_ = std::move(ask);
    }

    RosterController& controller() { return *controller_; }
    // The parts a person uses, for tests and for a screen reader's names.
    QTableView* table() const { return table_; }
    QLineEdit* searchField() const { return search_; }
    QComboBox* portBox() const { return port_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* againButton() const { return again_; }
    QPushButton* pasteButton() const { return paste_; }
    QPushButton* exportButton() const { return export_; }
    QLabel* notesLabel() const { return notes_; }
    QLabel* countLabel() const { return count_; }
    QLabel* resultLabel() const { return result_; }
    PreviewWindow* preview() const { return preview_; }
    // The row shown in the preview: the selected one; nothing when none is.
    std::optional<std::size_t> selectedRow() const;
    void selectRow(std::size_t row);

    void applyTexts();
    // Shows again which buttons can be used (another transfer began or ended).
    void refreshState();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool take(varnel::RosterList list, std::optional<std::filesystem::path> record,
              const QString& name);
    void showSelected();
    void badgeEnded(int row, bool passed, const QString& detail);
    void exportRecord();
    void pasteNames();

    std::filesystem::path programFolder_;
    varnel::BadgeProject template_;
    varnel::Language edition_;
    // The letters runs of English and Russian text are measured with, from the glyph files.
    varnel::RunLetters letters_;
    varnel::UserPrompt& prompt_;
    QString listName_;
    QString note_;
    std::unique_ptr<varnel::PreviewBuilder> builder_;
    RosterController* controller_;
    RosterTableModel* model_;
    QSortFilterProxyModel* filter_;
    std::function<std::optional<QString>()> askPaste_;
    std::function<std::optional<QString>()> askExport_;

    QLabel* searchLabel_;
    QLineEdit* search_;
    QLabel* portLabel_;
    QComboBox* port_;
    QPushButton* paste_;
    QLabel* notes_;
    QTableView* table_;
    PreviewWindow* preview_;
    QPushButton* next_;
    QPushButton* again_;
    QPushButton* export_;
    QProgressBar* progress_;
    QLabel* count_;
    QLabel* result_;
};
