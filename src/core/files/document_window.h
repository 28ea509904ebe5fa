#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/byte_vector.h"
#include "common/language.h"

namespace varnel {

inline constexpr const char* kReadOnlyQuestion = "The file is read-only. Save anyway?";

// Work an earlier run of the program kept, offered at start.
struct KeptWorkOffer {
    enum class Kind {
        InterruptedSave,  // a save was cut short while it rewrote `file` in place
        UnsavedWork,      // an editor ended without saving its document
    };
    Kind kind = Kind::InterruptedSave;
    // The file concerned: the one the save rewrote, or the unsaved document's name (empty for
    // an untitled one).
    std::string file;
    // When the save began, or when the unsaved work was last kept: microseconds since 1970.
    std::int64_t when = 0;
    // The content offered: the file's earlier content, or the unsaved document's bytes.
    ByteVector content;
    // Where it is kept.
    std::string keptIn;
    // False: the file is read-only now, so the earlier content cannot be put back; the offer
    // can only show it, discard it or leave it for later.
    bool canTake = true;
};

// What the person does with a piece of kept work.
enum class KeptWorkChoice {
    Take,     // put the earlier content back, or recover the unsaved document
    Discard,  // let it go
    Later,    // decide at the next start (Escape, closing the box)
};

// What the document commands need from the editor window: the two file dialogs, the edition a
// new document starts in, the words of one question and the offers of kept work.  The editor shows
// real dialogs; tests answer from a script.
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

    // Offers kept work: Take, Discard or Later.  What the box does without an answer (Enter,
    // Escape) writes nothing.
    virtual KeptWorkChoice offerKeptWork(const KeptWorkOffer&) { return KeptWorkChoice::Later; }
};

}  // namespace varnel
