#pragma once

#include <QObject>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/badge_document.h"
#include "project/edit_history.h"

class EditMenu;
class MessageRows;
class QLineEdit;
class QMenu;
class RunSequenceField;
class StatusPanels;
class TForm4;
class WindowCaptions;

// What a person does in the message rows and the run-sequence field goes to the document from
// here: typing and its refusals (told in the status bar), the speeds, actions and switches, the
// symbol codes and picked characters at the caret, the run sequence and its cleaning, and the
// Speed and Action menus for the row with the focus.  The rows show the result by following the
// document; after undo and redo the caret goes back to where the step happened.
class RowsController : public QObject {
  public:
    RowsController(MessageRows& rows, RunSequenceField& run, BadgeDocument& document,
                   EditMenu& editMenu, const WindowCaptions& captions, StatusPanels& status,
                   QObject* parent);

    // The user typed, pasted, cut or deleted in a message field.
    void takeTextEdit(int slot);
    // The user typed in the run-sequence field, and left it.
    void takeRunSequenceEdit();
    void leaveRunSequence();
    void stepSpeed(int slot);
    void stepAction(int slot);
    void switchSlot(int slot);
    // Inserts a code at the caret of the message field that has the focus; nothing when none
    // has it.
    void insertCode(const std::string& code, varnel::EditKind kind = varnel::EditKind::Symbol);
    // The code of a symbol tool button ("PicStar"...).
    void insertSymbol(std::string_view toolButton);
    // "Input Chars": the character map; each pick goes in at once at the caret of the message
    // that had it, until the map is closed.
    void pickCharacter(TForm4* picker);
    // The Speed and Action menus: their items set the value of the row that had the focus last
    // and show which it has.
    void followValueMenus(QMenu* speeds, QMenu* actions);

  private:
    void showRefusal(const BadgeDocument::TextEdit& result, int slot);
    // Puts a code in at the caret of a message (or over its selection).
    void insertInto(int slot, const std::string& code, varnel::EditKind kind);
    void restorePlace(const BadgeDocument::Place& place);

    MessageRows& rows_;
    RunSequenceField& run_;
    BadgeDocument& document_;
    EditMenu& editMenu_;
    const WindowCaptions& captions_;
    StatusPanels& status_;
    unsigned int pickedCode_ = 0;  // the last pick's code, low 16 bits used
    // A full message was told (once, beside its field, and in the status bar) and not yet
    // left behind by a shorter text.
    bool fullTold_ = false;
};
