#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/language.h"
#include "project/badge_project.h"
#include "project/run_letters.h"
#include "project/slot_picture.h"

namespace varnel {

// Every change the editor window makes to the one BadgeProject goes through here, with the
// rules that come with it: the 250-byte limit of the message texts, the run sequence and its
// cleaning, speeds, actions, switches and pictures.  An attempt that changes nothing leaves the
// project as it was, so whoever keeps its history sees no step.
//
// Message texts are held as code-page bytes; the window shows them as UTF-16 text in which a
// byte that forms no character of the code page stands as U+DC00 + byte, so that every byte
// survives being shown and edited.
class ProjectEditor {
  public:
    explicit ProjectEditor(Language language = Language::Japanese);

    const BadgeProject& project() const { return project_; }
    // For the document that owns the editor: the whole project replaced (New, Open) or put back
    // (undo, redo).
    BadgeProject& project() { return project_; }

    // The code page the texts are read in.  Switching keeps every text's bytes.
    Language language() const { return language_; }
    void setLanguage(Language language) { language_ = language; }

    // The letters English and Russian runs are measured with (project/badge_runs.h), as the
    // encoder sets them from the program's glyph files.  None given: letters without ink.
    const RunLetters& runLetters() const { return letters_; }
    void setRunLetters(const RunLetters& letters) { letters_ = letters; }

    // --- speeds, actions and switches ---------------------------------------------------------
    void stepSpeed(int slot);
    void stepAction(int slot);
    // A speed or an action picked by value (0 to 4; a value outside is taken as 0); picking the
    // value the slot has changes nothing.
    void setSpeed(int slot, std::uint8_t speed);
    void setAction(int slot, std::uint8_t action);
    // Switching a slot on or off is not an edit: the history does not record it.
    void setSlotEnabled(int slot, bool on);
    bool slotEnabled(int slot) const;

    // --- message texts (slots 1 to 6) ---------------------------------------------------------
    // What an edit shows for a slot's text.
    std::u16string slotText(int slot) const;

    // What became of an edit of a message text.
    struct TextEdit {
        enum class Outcome {
            Taken,     // the text is what the user made of it
            Cut,       // what went in was cut to fit the limit at a character boundary
            Refused,   // nothing could go in: the text is as before
            NotTyped,  // a character the code page cannot hold: the text is as before
            NotShown,  // a character the badge would not show as typed: the text is as before
        };
        // Cut, Refused: the limit that was reached.
        enum class Limit {
            TextBytes,   // the 250 bytes of a message text
            Header,      // the badge's message header (251 entry bytes)
            BadgeCells,  // the badge's 912 bitmap cells, with the other messages Send takes
        };
        Outcome outcome = Outcome::Taken;
        Limit limit = Limit::TextBytes;
        std::u16string shown;    // what the edit must show now
        std::size_t caret = 0;   // where its caret goes, in UTF-16 units of `shown`
        char32_t character = 0;  // NotTyped, NotShown: the character
    };

    // The user typed, pasted, cut or deleted in the edit of a slot; `edited` is all the edit
    // holds now.  A text may grow to 250 bytes, its header entries to what the badge's message
    // header holds, and its cells to what the other messages leave of the badge's; a text past
    // one of them (only a document brings it) may not grow past it further.  What would pass a
    // limit is cut at a character boundary of the code page. What goes in must be characters the
    // badge shows as typed (project/badge_characters.h).
    TextEdit editText(int slot, std::u16string_view edited);

    // Inserts a symbol code or a picked character (bytes, taken up to the first zero byte) into
    // a slot's text at the caret, given in UTF-16 units of what the edit shows, in front of any
    // selection.  Nothing happens when the code is empty; it is refused when the text has 249
    // bytes or more, when the header would pass what the badge holds, or when the badge would
    // not show its characters as typed.  The caret of the result follows the code.
    TextEdit insertCode(int slot, std::size_t caret, std::string_view code);

    // --- run sequence -------------------------------------------------------------------------
    // The field shows the run sequence's bytes as they are, however long a document made it.
    const std::string& runSequence() const { return project_.runSequence; }

    // The user changed the field's text.  Typing may not make it longer than 8 characters (a
    // longer one from a document may only shrink).  Returns what the field must show.
    std::string editRunSequence(std::string_view typed);

    // The focus left the field: the run sequence is cleaned (empty becomes "12345678", other
    // characters than '1' to '8' count as '1', repeats go).  Returns what the field must show.
    std::string leaveRunSequence();

    // --- pictures (slots 7 and 8) -------------------------------------------------------------
    void setPicture(int slot, SlotPicture picture);
    // "Del": the slot holds no picture afterwards.
    void deletePicture(int slot);

    // What a slot's counter shows: the text's length in bytes, or the picture's width (0 when
    // the slot holds none).
    int counter(int slot) const;

  private:
    BadgeProject project_;
    Language language_;
    RunLetters letters_;
};

}  // namespace varnel
