#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/user_prompt.h"
#include "files/document_window.h"
#include "files/journal.h"
#include "files/open_document.h"
#include "files/recent_files.h"
#include "project/badge_project.h"

namespace varnel {

inline constexpr const char* kSaveCurrentQuestion = " Save current file ? ";
inline constexpr const char* kSaveOnExitQuestion = " Save file ? ";
inline constexpr const char* kRecentNotFound = "  File Not Found!  ";
inline constexpr const char* kFileWriteErrorSuffix = " File Write Error! ";

// New, Open, opening a recent document, Save, Save As and Exit: which questions they ask, what
// they hand to the document (a new or opened project in one piece, the name it was saved under)
// and to the recent-files list.  The window only wires its buttons and menu items to these.
class DocumentCommands {
  public:
    DocumentCommands(OpenDocument& document, RecentFiles& recent, DocumentWindow& window,
                     UserPrompt& prompt);

    void newDocument();
    void open();
    // Opens a given document (the recent-file entries); the list is not reordered.
    void openGiven(const std::string& path);
    // Opens a document named from outside the program (the command line, a file manager).  A
    // missing or unreadable file is told with its path and the reason, and the project stays as
    // it was.  The document name becomes the file's absolute path, and the document goes to the
    // front of the recent-files list, as one chosen in the open dialog does.
    void openNamed(const std::string& path);
    // True when the document was written.
    bool save();
    bool saveAs();
    // Asks about unsaved changes; true when the program may end now: nothing was modified, the
    // user chose Don't Save, or the document was saved.
    bool exit();

    // At start: for each save that was cut short while it rewrote a file in place, offers to put
    // the file's earlier content back, to let it go or to decide later (recovery_copy.h).
    void recoverInterruptedSaves();
    // At start: offers the unsaved work that editors left (journal.h), each to recover, to let
    // go or to decide later.  A recovered document takes the place of the current one, modified,
    // and its journal is handed back, to go once this run keeps the work; the others wait for the
    // next start.
    std::optional<UnsavedWork> recoverUnsavedWork(std::vector<UnsavedWork> left);

    // The file name a confirmed save dialog gives: ".bge" appended when it has no extension.
    static std::string withDocumentExtension(const std::string& chosen);

  private:
    // Asks about unsaved changes (Save, Don't Save, Cancel); false when the command should stop:
    // the user cancelled, or wanted them saved and they were not.
    bool settleUnsavedChanges(const char* question);
    // Reads a document on top of a copy of the project, as the reader keeps what it read when a
    // check fails, and hands it to the document; false when nothing was read.
    bool load(const std::string& path);
    // Writes the project to a file, recording the edition; false when it was not written.
    bool writeAs(const std::string& path);

    OpenDocument& document_;
    RecentFiles& recent_;
    DocumentWindow& window_;
    UserPrompt& prompt_;
};

}  // namespace varnel
