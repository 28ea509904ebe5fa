/*
 * Connects the document commands to the window. A nested Dialogs object answers the commands'
 * questions with Qt file dialogs, settings and captions, or with scripted functions once tests set
 * them. The controller wraps each command so the recent-files list can ask its menu to refresh
 * afterwards. Member order matters: recent_ is built before dialogs_ and commands_, which hold
 * references to it, and journal_ is built last, following the same document. After a command,
 * passOnRecentRefresh turns a pending refresh request into one recentChanged signal and reports a
 * failed list write on the error stream.
 */
#include "documents/documents_controller.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>
#include <iostream>

#include "document/badge_document.h"
#include "documents/journal_keeper.h"
#include "documents/kept_work_box.h"
#include "documents/program_settings.h"
#include "language/ui_text_file.h"
#include "shared/window_text.h"
#include "window_language/window_captions.h"

namespace {

// The dialogs' one filter: "*.bge (*.bge)" under English, as it always was; the other languages
// name the documents in their own words.
QString documentFilter() {
    return windowText("main.filter.documents") + QStringLiteral(" (*.bge)");
}

// Turns a name from a dialog into the local 8-bit encoding QFile uses for file names, the form the
// commands pass around as std::string.
std::string localPath(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// Reverses localPath, so a stored path such as a recent-files entry can be handed to QFileInfo.
QString shownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

// The window's side of the document commands: the file dialogs, the edition new documents
// start in and the read-only question in the window's language.
class DocumentsController::Dialogs : public varnel::DocumentWindow {
  public:
    // These references are kept, not copied, so the document, list, settings and captions must
    // outlive the Dialogs object.
    Dialogs(QWidget* window, const BadgeDocument& document, std::filesystem::path programFolder,
            const varnel::RecentFiles& recent, const ProgramSettings& programSettings,
            const WindowCaptions& captions)
        : window_(window),
          document_(document),
          programFolder_(std::move(programFolder)),
          recent_(recent),
          programSettings_(programSettings),
          captions_(captions) {}

    std::optional<std::string> chooseDocumentToOpen() override {
        // A scripted answer replaces the dialog entirely, and lastFolder_ is then left as it was.
        if (scriptedOpen) {
            return scriptedOpen();
        }
        const QString name =
            QFileDialog::getOpenFileName(window_, QString(), startFolder(), documentFilter());
        // An empty name means the dialog was cancelled, reported as nullopt.
        if (name.isEmpty()) {
            return std::nullopt;
        }
        // Only a chosen name moves lastFolder_, so a cancelled dialog keeps the next start folder
        // unchanged.
        remember(name);
        return localPath(name);
    }

    std::optional<std::string> chooseDocumentToSave(const std::string& proposed) override {
        if (scriptedSave) {
            return scriptedSave(proposed);
        }
        // A document saved before keeps its folder; a new one starts where the user last was,
        // under the untitled document's name in the window's language.
        const QString shown = shownDocumentName(proposed);
        // An absolute proposal such as /home/a/badge.bge opens the dialog on that file in its own
        // folder; a bare name, as for an untitled document, is joined to startFolder().
        const QString start =
            QFileInfo(shown).isAbsolute() ? shown : QDir(startFolder()).filePath(shown);
        const QString name =
            QFileDialog::getSaveFileName(window_, QString(), start, documentFilter());
        if (name.isEmpty()) {
            return std::nullopt;
        }
        remember(name);
        return localPath(name);
    }

    std::optional<varnel::Language> newDocumentEdition() const override {
        return programSettings_.newDocumentEdition();
    }

    std::string readOnlyQuestion() const override {
        return captions_.message(varnel::UiMessage::ReadOnlyQuestion).toStdString();
    }

    varnel::KeptWorkChoice offerKeptWork(const varnel::KeptWorkOffer& offer) override {
        if (scriptedKeptWork) {
            return scriptedKeptWork(offer);
        }
        // The open document's edition is passed on, so kept work without an edition of its own is
        // previewed in that language.
        return askAboutKeptWork(offer, programFolder_, document_.edition(), window_);
    }

    // Set through setDialogs and setKeptWorkAnswers; while a function is empty, the real dialog or
    // box is used.
    std::function<std::optional<std::string>()> scriptedOpen;
    std::function<std::optional<std::string>(const std::string&)> scriptedSave;
    std::function<varnel::KeptWorkChoice(const varnel::KeptWorkOffer&)> scriptedKeptWork;

  private:
    // The folder the dialogs start in: where the user last was, the folder of the document
    // last worked on (in an earlier run too), at first the user's documents folder, never the
    // program's.
    QString startFolder() const {
        // The folder from this run comes first, but only while it still exists.
        if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir()) {
            return lastFolder_;
        }
        // Entry 0 is the front of the recent list; an empty entry falls through to the documents
        // folder.
        const std::string& last = recent_.entry(0);
        if (!last.empty()) {
            const QString folder = QFileInfo(shownPath(last)).absolutePath();
            if (QFileInfo(folder).isDir()) {
                return folder;
            }
        }
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
            return documents;
        }
        // The home folder is used when the system reports no existing documents folder.
        return QDir::homePath();
    }
    // Stores the chosen file's folder, not the file itself, so the next dialog starts beside it.
    void remember(const QString& chosen) { lastFolder_ = QFileInfo(chosen).absolutePath(); }

    QWidget* window_;
    const BadgeDocument& document_;
    std::filesystem::path programFolder_;
    const varnel::RecentFiles& recent_;
    const ProgramSettings& programSettings_;
    const WindowCaptions& captions_;
    QString lastFolder_;
};

// The window becomes the QObject parent, so Qt deletes the controller with the window; commands_
// gets *dialogs_, which is valid because dialogs_ is built just before it.
DocumentsController::DocumentsController(BadgeDocument& document,
                                         std::filesystem::path programFolder,
                                         const varnel::SettingsFolder& settings,
                                         const ProgramSettings& programSettings,
                                         const WindowCaptions& captions, varnel::UserPrompt& prompt,
                                         QWidget* window)
    : QObject(window),
      document_(document),
      prompt_(prompt),
      recent_(settings),
      dialogs_(std::make_unique<Dialogs>(window, document, std::move(programFolder), recent_,
                                         programSettings, captions)),
      commands_(document, recent_, *dialogs_, prompt),
      journal_(std::make_unique<JournalKeeper>(document, varnel::Journal::start(), this)) {}

// Defined here, where Dialogs is a complete type, so the unique_ptr can destroy it.
DocumentsController::~DocumentsController() = default;

// Passing empty functions brings the real dialogs back.
void DocumentsController::setDialogs(
    std::function<std::optional<std::string>()> open,
    std::function<std::optional<std::string>(const std::string&)> save) {
    dialogs_->scriptedOpen = std::move(open);
    dialogs_->scriptedSave = std::move(save);
}

void DocumentsController::setKeptWorkAnswers(
    std::function<varnel::KeptWorkChoice(const varnel::KeptWorkOffer&)> answer) {
    dialogs_->scriptedKeptWork = std::move(answer);
}

void DocumentsController::passOnRecentRefresh() {
    // The signal goes out, and the last write is checked, only when the list has asked for a
    // refresh.
    if (recent_.takeRefreshRequest()) {
        emit recentChanged();
        // The list file is written without a box; a failure goes to the error stream.
        const varnel::Error& written = recent_.lastWrite();
        if (!written.ok()) {
            std::cerr << "varnel: " << written.explanation << "\n";
        }
    }
}

void DocumentsController::newDocument() {
    commands_.newDocument();
    passOnRecentRefresh();
}

void DocumentsController::open() {
    commands_.open();
    passOnRecentRefresh();
}

// The result tells the caller whether the save went through; the refresh check runs either way.
bool DocumentsController::save() {
    const bool saved = commands_.save();
    passOnRecentRefresh();
    return saved;
}

bool DocumentsController::saveAs() {
    const bool saved = commands_.saveAs();
    passOnRecentRefresh();
    return saved;
}

// exit asks the save question and reports whether the window may close.
bool DocumentsController::mayClose() {
    const bool may = commands_.exit();
    passOnRecentRefresh();
    // Closing is allowed but the document is still modified, so its changes were not saved: the
    // journal is dropped instead of staying for the next start.
    if (may && document_.modified()) {
        // Don't Save: the changes are let go on purpose, the journal with them.
        journal_->letGo();
    }
    return may;
}

void DocumentsController::openRecent(int entry) {
    // Goes through openGiven, so a recent document opens like any given path and the refresh check
    // runs once.
    openGiven(recent_.entry(entry));
}

void DocumentsController::openGiven(const std::string& path) {
    commands_.openGiven(path);
    passOnRecentRefresh();
}

void DocumentsController::openNamed(const std::string& path) {
    commands_.openNamed(path);
    passOnRecentRefresh();
}

// Unlike the other commands, no recent-list refresh check follows this one.
void DocumentsController::recoverInterruptedSaves() {
    commands_.recoverInterruptedSaves();
}

void DocumentsController::recoverUnsavedWork() {
    // With no unsaved work left by earlier runs, the commands are not asked and nothing is
    // offered.
    std::vector<varnel::UnsavedWork> left = varnel::unsavedWorkLeft();
    if (left.empty()) {
        return;
    }
    // Only work the person chose to recover comes back; the keeper then takes over its journal.
    if (std::optional<varnel::UnsavedWork> recovered =
            commands_.recoverUnsavedWork(std::move(left))) {
        journal_->adopt(std::move(*recovered));
    }
}

void DocumentsController::readRecent() {
    // read reports through prompt_, and the menu is told to refresh only when read returns true.
    if (recent_.read(&prompt_)) {
        emit recentChanged();
    }
}

void DocumentsController::putFirst(const std::string& path) {
    // save puts the path at the list's front; the menu then follows through the usual refresh
    // check.
    recent_.save(path);
    passOnRecentRefresh();
}
