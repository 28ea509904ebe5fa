#pragma once

#include <optional>
#include <string>

#include "common/language.h"

namespace varnel {

inline constexpr const char* kReadOnlyQuestion = "The file is read-only. Save anyway?";

// What the document commands need from the editor window: the two file dialogs, the edition a
// new document starts in and the words of one question.  The editor shows real dialogs; tests
// answer from a script.
class DocumentWindow {
  public:
    virtual ~DocumentWindow() = default;

    // The open dialog (filter "*.bge"); nothing when it was cancelled.
    virtual std::optional<std::string> chooseDocumentToOpen() = 0;

    // The save dialog with the current document name filled in; nothing when it was cancelled.
    virtual std::optional<std::string> chooseDocumentToSave(const std::string& proposed) = 0;

    // The edition a new document's texts are held in (the parameter file's); nothing keeps the
    // current one.
    virtual std::optional<Language> newDocumentEdition() const { return std::nullopt; }

    // The question before a save writes over a file that its own permissions keep from being
    // written, in the window's language.
    virtual std::string readOnlyQuestion() const { return kReadOnlyQuestion; }
};

}  // namespace varnel
