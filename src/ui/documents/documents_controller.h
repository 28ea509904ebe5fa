#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/user_prompt.h"
#include "files/document_commands.h"
#include "files/recent_files.h"
#include "files/settings_folder.h"

class BadgeDocument;
class JournalKeeper;
class ProgramSettings;
class QWidget;
class WindowCaptions;

// New, Open, Save, Save As, Exit and the recent documents: the file dialogs (starting in the
// folder last worked in), the save question before a document is left, the read-only question,
// and at start the offers of what an earlier run kept (what a save cut short, unsaved work).
// The document takes what they bring in one piece; the recent-files list tells its menu when to
// show itself again.  While the document holds unsaved changes, their journal is kept.
class DocumentsController : public QObject {
    Q_OBJECT

  public:
    DocumentsController(BadgeDocument& document, std::filesystem::path programFolder,
                        const varnel::SettingsFolder& settings,
                        const ProgramSettings& programSettings, const WindowCaptions& captions,
                        varnel::UserPrompt& prompt, QWidget* window);
    ~DocumentsController() override;

    // Scripted use (tests, automation): answers in place of the file dialogs (nothing:
    // cancelled).
    void setDialogs(std::function<std::optional<std::string>()> open,
                    std::function<std::optional<std::string>(const std::string&)> save);
    // ... and in place of the offers of kept work.
    void setKeptWorkAnswers(
        std::function<varnel::KeptWorkChoice(const varnel::KeptWorkOffer&)> answer);

    void newDocument();
    void open();
    bool save();
    bool saveAs();
    // Asks about unsaved changes: true when the window may close.  Changes the person let go
    // (Don't Save) take their journal with them.
    bool mayClose();
    // A recent document, or one named from outside (the command line, a file manager).
    void openRecent(int entry);
    void openGiven(const std::string& path);
    void openNamed(const std::string& path);
    // At start, the offers of what an earlier run kept: saves that were cut short, then the
    // unsaved work of editors that ended without saving.
    void recoverInterruptedSaves();
    void recoverUnsavedWork();

    // The journal of the document's unsaved work.
    JournalKeeper& journal() { return *journal_; }

    // The recent-files list: read at start, a document put at its front.
    const varnel::RecentFiles& recent() const { return recent_; }
    void readRecent();
    void putFirst(const std::string& path);

  signals:
    // The recent documents' menu items show the list again.
    void recentChanged();

  private:
    class Dialogs;

    // After each command: the list's menu items follow when it asked for that.
    void passOnRecentRefresh();

    BadgeDocument& document_;
    varnel::UserPrompt& prompt_;
    varnel::RecentFiles recent_;
    std::unique_ptr<Dialogs> dialogs_;
    varnel::DocumentCommands commands_;
    std::unique_ptr<JournalKeeper> journal_;
};
