/*
 * Turns what a person does in the message fields and the run-sequence field into calls on the
 * document, and reports in the status bar what the document cut or refused. Typing goes through
 * takeTextEdit, which hands the document the field's whole text with the caret from before the
 * keystroke and moves the caret only when the document kept something else. Symbol codes and
 * character-map picks go through insertInto, at the caret or the start of the selection. One flag,
 * fullTold_, shared by every field, keeps the full-message tip to a single showing until a taken
 * edit measures below both limits. A focus change anywhere in the application ends the document's
 * typing step, and undo and redo bring the focus and caret back through restorePlace.
 */
#include "rows/rows_controller.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>
#include <span>

#include "dialogs/tform4.h"
#include "edit/edit_menu.h"
#include "encoder/message_size.h"
#include "language/char_map.h"
#include "language/ui_text_file.h"
#include "preview/capacity.h"
#include "project/slot_rules.h"
#include "project/symbol_codes.h"
#include "rows/message_rows.h"
#include "rows/run_sequence_field.h"
#include "shared/status_panels.h"
#include "window_language/window_captions.h"

RowsController::RowsController(MessageRows& rows, RunSequenceField& run, BadgeDocument& document,
                               EditMenu& editMenu, const WindowCaptions& captions,
                               StatusPanels& status, QObject* parent)
    : QObject(parent),
      rows_(rows),
      run_(run),
      document_(document),
      editMenu_(editMenu),
      captions_(captions),
      status_(status) {
    connect(&rows_, &MessageRows::textEdited, this, [this](int slot) { takeTextEdit(slot); });
    connect(&rows_, &MessageRows::speedClicked, this, [this](int slot) { stepSpeed(slot); });
    connect(&rows_, &MessageRows::actionClicked, this, [this](int slot) { stepAction(slot); });
    connect(&rows_, &MessageRows::enableClicked, this, [this](int slot) { switchSlot(slot); });
    // A value picked from a row's own menu is set outright; a click on the row's button only steps
    // to the next value.
    connect(&rows_, &MessageRows::speedChosen, this,
            [this](int slot, std::uint8_t speed) { document_.setSpeed(slot, speed); });
    connect(&rows_, &MessageRows::actionChosen, this,
            [this](int slot, std::uint8_t action) { document_.setAction(slot, action); });
    connect(&run_, &RunSequenceField::edited, this, [this] { takeRunSequenceEdit(); });
    connect(&run_, &RunSequenceField::left, this, [this] { leaveRunSequence(); });
    connect(&editMenu_, &EditMenu::placeRestored, this,
            [this](const BadgeDocument::Place& place) { restorePlace(place); });
    // Moving to another field ends the typing step.
    connect(qApp, &QApplication::focusChanged, &rows_, [this] { document_.endTyping(); });
    // Slots run from 1 to kTextSlotCount here and everywhere in this class; the run-sequence field
    // is handed over after the message fields.
    for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
        editMenu_.takeHistoryOf(rows_.edit(slot));
    }
    editMenu_.takeHistoryOf(run_.field());
}

void RowsController::takeTextEdit(int slot) {
    QLineEdit* field = rows_.edit(slot);
    const QString typed = field->text();
    // The edit menu flags a cut or paste it is running; ending the typing step before the edit as
    // well as after it keeps the command apart from the typing on either side.
    const bool command = editMenu_.fieldCommandRunning();
    if (command) {
        document_.endTyping();
    }
    const BadgeDocument::TextEdit result = document_.typeText(
        slot, typed.toStdU16String(), static_cast<std::size_t>(rows_.caretBefore(slot)));
    if (command) {
        // A cut or a paste is a step of its own.
        editMenu_.fieldCommandTaken();
        document_.endTyping();
    }
    // The field shows what the document took; where that is not what was typed, the caret goes
    // where the document says.
    if (QString::fromStdU16String(result.shown) != typed) {
        field->setCursorPosition(static_cast<int>(result.caret));
    }
    // Called for every outcome, Taken included, because a taken edit may be what clears an earlier
    // full notice.
    showRefusal(result, slot);
}

// Says in the status bar why an edit was cut or refused; nothing when it was taken.  A full
// message is told beside its field too, once, and the words go when the text is shorter again.
void RowsController::showRefusal(const BadgeDocument::TextEdit& result, int slot) {
    // A slot outside 1..kTextSlotCount gives no field, so only the status bar is told.
    QLineEdit* field = slot >= 1 && slot <= varnel::kTextSlotCount ? rows_.edit(slot) : nullptr;
    using Outcome = BadgeDocument::TextEdit::Outcome;
    switch (result.outcome) {
        case Outcome::Taken:
            // The notice is cleared only when both the measured entry and the typed text are under
            // their limits; a text under one limit but at the other keeps it.
            if (fullTold_ && field != nullptr) {
                const varnel::MessageCapacity m = varnel::measureSlot(
                    document_.project(), slot, document_.edition(), document_.runLetters());
                if (m.entryBytes < varnel::kMaxEntryBytes &&
                    document_.project().text(slot).size() < varnel::kMaxTypedTextBytes) {
                    fullTold_ = false;
                    status_.show(0, QString());
                    QToolTip::hideText();
                }
            }
            break;
        case Outcome::Cut:
        case Outcome::Refused: {
            // Every limit other than TextBytes reads as a full message.
            const QString why =
                captions_.message(result.limit != BadgeDocument::TextEdit::Limit::TextBytes
                                      ? varnel::UiMessage::MessageFull
                                      : varnel::UiMessage::TextLimit);
            status_.show(0, why);
            // The tip shows below the field's lower-left corner, only the first time; fullTold_ is
            // set even without a field, so a later refusal in a field does not show it.
            if (!fullTold_ && field != nullptr) {
                QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), why, field);
            }
            fullTold_ = true;
            break;
        }
        case Outcome::NotTyped:
        case Outcome::NotShown: {
            // The character the document named is shown in the message as one UCS-4 code point.
            const auto character = static_cast<char32_t>(result.character);
            status_.show(0, captions_.message(result.outcome == Outcome::NotTyped
                                                  ? varnel::UiMessage::NotInCodePage
                                                  : varnel::UiMessage::NotShownByBadge,
                                              QString::fromUcs4(&character, 1)));
            break;
        }
    }
}

void RowsController::takeRunSequenceEdit() {
    // Qt's toLatin1 turns characters outside Latin-1 into '?', so the document only ever gets
    // Latin-1 bytes.
    document_.typeRunSequence(run_.field()->text().toLatin1().toStdString(),
                              static_cast<std::size_t>(run_.caretBefore()));
}

void RowsController::leaveRunSequence() {
    document_.leaveRunSequence();
}

void RowsController::stepSpeed(int slot) {
    document_.stepSpeed(slot);
}

void RowsController::stepAction(int slot) {
    document_.stepAction(slot);
}

void RowsController::switchSlot(int slot) {
    // The box's state after the click is read, not toggled, so the document follows what the box
    // shows.
    document_.setSlotEnabled(slot, rows_.enableBox(slot)->isChecked());
}

void RowsController::insertCode(const std::string& code, varnel::EditKind kind) {
    // The first field with the focus takes the code; when no message field has it, nothing is
    // inserted.
    for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
        if (rows_.edit(slot)->hasFocus()) {
            insertInto(slot, code, kind);
            return;
        }
    }
}

void RowsController::insertInto(int slot, const std::string& code, varnel::EditKind kind) {
    QLineEdit* field = rows_.edit(slot);
    // With a selection, its start is passed as the caret.
    const int caret = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    const BadgeDocument::TextEdit result =
        document_.insertCode(slot, static_cast<std::size_t>(caret), code, kind);
    // Unlike takeTextEdit, a taken insertion does not go through showRefusal, so it never clears
    // fullTold_.
    if (result.outcome == BadgeDocument::TextEdit::Outcome::Taken) {
        field->setCursorPosition(static_cast<int>(result.caret));
    } else {
        showRefusal(result, slot);
    }
}

void RowsController::insertSymbol(std::string_view toolButton) {
    // A tool button without a symbol code inserts nothing; the kind is the default, Symbol.
    if (const varnel::SymbolCode* code = varnel::symbolCodeOfToolButton(toolButton)) {
        insertCode(std::string(code->code));
    }
}

void RowsController::pickCharacter(TForm4* picker) {
    if (picker == nullptr) {
        return;
    }
    // The focus is read before exec opens the map, which takes the focus away from the window.
    QWidget* window = rows_.edit(1)->window();
    QWidget* focused = window->focusWidget();
    int slot = 0;
    // Slot stays 0 when no message field had the focus; picks are then kept in pickedCode_ but go
    // into no message.
    for (int each = 1; each <= varnel::kTextSlotCount; ++each) {
        if (rows_.edit(each) == focused) {
            slot = each;
        }
    }
    // Each pick goes into the message that had the caret as it is made; the map stays open for
    // more until it is closed.
    picker->setLanguage(document_.edition());
    // The slot is captured by value, so every pick goes to the field chosen when the map opened.
    picker->setPickHandler([this, slot](unsigned int code) {
        pickedCode_ = code;
        if (slot != 0) {
            // Only the low 16 bits of the picked code are used, with the document's edition
            // choosing the bytes.
            insertInto(slot,
                       varnel::charMapCodeBytes(document_.edition(),
                                                static_cast<std::uint16_t>(code & 0xFFFF)),
                       varnel::EditKind::InputChars);
        }
    });
    picker->exec();
    // The handler is cleared once the map closes, so a later use of the same picker does not
    // insert here.
    picker->setPickHandler(nullptr);
    // The window manager may give the window back its focus only later.
    QApplication::setActiveWindow(window);
    // The focus is put back only where a widget had it.
    if (focused != nullptr) {
        focused->setFocus();
    }
}

void RowsController::followValueMenus(QMenu* speeds, QMenu* actions) {
    auto wire = [this](QMenu* menu, std::span<const varnel::LegendItem> legend, bool speed) {
        for (const varnel::LegendItem& item : legend) {
            QAction* action = nullptr;
            // Items are matched by objectName against the legend's menu item; if several match,
            // the last wins, and a legend item with no match is skipped.
            for (QAction* candidate : menu->actions()) {
                if (candidate->objectName().toStdString() == item.menuItem) {
                    action = candidate;
                }
            }
            if (action == nullptr) {
                continue;
            }
            action->setCheckable(true);
            const std::uint8_t value = item.value;
            // The row is read when the item is triggered, so it is whichever row has the focus
            // then.
            connect(action, &QAction::triggered, this, [this, speed, value] {
                if (speed) {
                    document_.setSpeed(rows_.focusedRow(), value);
                } else {
                    document_.setAction(rows_.focusedRow(), value);
                }
            });
            // The check marks are worked out again each time the menu opens, from the focused
            // row's current value; the connection ends with the action.
            connect(menu, &QMenu::aboutToShow, action, [this, action, speed, value] {
                const int row = rows_.focusedRow();
                const varnel::BadgeProject& project = document_.project();
                action->setChecked(value == (speed ? project.speed(row) : project.action(row)));
            });
        }
    };
    wire(speeds, varnel::speedLegend(), true);
    wire(actions, varnel::actionLegend(), false);
}

void RowsController::restorePlace(const BadgeDocument::Place& place) {
    QLineEdit* field = nullptr;
    // The four text-editing kinds lead to their slot's field, RunSequence to the run field; any
    // other kind leads to no field.
    switch (place.kind) {
        case varnel::EditKind::Typing:
        case varnel::EditKind::Symbol:
        case varnel::EditKind::InputChars:
        case varnel::EditKind::Named:
            if (place.slot >= 1 && place.slot <= varnel::kTextSlotCount) {
                field = rows_.edit(place.slot);
            }
            break;
        case varnel::EditKind::RunSequence:
            field = run_.field();
            break;
        default:
            break;
    }
    // A disabled field gets neither focus nor caret.
    if (field == nullptr || !field->isEnabled()) {
        return;
    }
    // OtherFocusReason keeps the line edit from selecting all its text, as it does on tab focus,
    // so the caret set next stays a plain caret.
    field->setFocus(Qt::OtherFocusReason);
    field->setCursorPosition(static_cast<int>(place.caret));
}
