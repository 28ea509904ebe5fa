#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/user_prompt.h"
#include "files/document_commands.h"
#include "files/recent_files.h"
#include "files/settings_folder.h"

class BadgeDocument;
class ProgramSettings;
class QWidget;
class WindowCaptions;

// New, Open, Save, Save As, Exit and the recent documents: the file dialogs (starting in the
// folder last worked in), the save question before a document is left, the read-only question,
// and at start the offer to put back what a save cut short.  The document takes what they
// bring in one piece; the recent-files list tells its menu when to show itself again.
class DocumentsController : public QObject {
    Q_OBJECT

  public:
    DocumentsController(BadgeDocument& document, const varnel::SettingsFolder& settings,
                        const ProgramSettings& programSettings, const WindowCaptions& captions,
                        varnel::UserPrompt& prompt, QWidget* window);
    ~DocumentsController() override;

    // Scripted use (tests, automation): answers in place of the file dialogs (nothing:
    // cancelled).
    void setDialogs(std::function<std::optional<std::string>()> open,
                    std::function<std::optional<std::string>(const std::string&)> save);

    void newDocument();
    void open();
    bool save();
    bool saveAs();
    // Asks about unsaved changes: true when the window may close.
    bool mayClose();
    // A recent document, or one named from outside (the command line, a file manager).
    void openRecent(int entry);
    void openGiven(const std::string& path);
    void openNamed(const std::string& path);
    void recoverInterruptedSaves();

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

    varnel::UserPrompt& prompt_;
    varnel::RecentFiles recent_;
    std::unique_ptr<Dialogs> dialogs_;
    varnel::DocumentCommands commands_;
};
