// The message rows: speeds, actions, enable boxes, texts, run sequence and symbol codes, turned
// into commands on the document, and shown again whenever the document says they changed.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "edit/edit_menu.h"
#include "language/ui_text_file.h"
#include "project/slot_rules.h"
#include "project/symbol_codes.h"
#include "rows/message_rows.h"
#include "tform1.h"

// The document steps the speed and nothing is redrawn here; the button's new picture comes through
// the slotSettingsChanged connection made in followDocument, which runs showSlotSettings.
void TForm1::SpeedButtonClick(int slot) {
    document_.stepSpeed(slot);
}

void TForm1::ActionButtonClick(int slot) {
    document_.stepAction(slot);
}

// By the time the click arrives the box already shows the user's new tick, so its checked state is
// the value the document stores.
void TForm1::suiCheckBoxClick(int slot) {
    document_.setSlotEnabled(slot, rows_->enableBox(slot)->isChecked());
}

// Redraws every box from the document, slots 1 to kSlotCount.
void TForm1::tickEnableBoxes() {
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        rows_->showEnabled(slot);
    }
}

// Each call adds a further set of connections, and Qt then runs every handler once per connection,
// so this belongs in the window's setup, called once.
void TForm1::followDocument() {
    connect(&document_, &BadgeDocument::textChanged, this, [this](int slot) {
        // The slot being typed in is left alone: suitempEditChange sets fieldBeingTyped_ around
        // typeText and puts back the document's text and caret itself, so a rewrite here would
        // move the caret under the user. The counter is still brought up to date.
        if (slot != fieldBeingTyped_) {
            rows_->showText(slot);
        }
        rows_->showCounter(slot);
    });
    connect(&document_, &BadgeDocument::slotSettingsChanged, this,
            [this](int slot) { showSlotSettings(slot); });
    connect(&document_, &BadgeDocument::pictureChanged, this,
            [this](int slot) { showSlotPicture(slot); });
    connect(&document_, &BadgeDocument::enabledChanged, this,
            [this](int slot) { rows_->showEnabled(slot); });
    connect(&document_, &BadgeDocument::runSequenceChanged, this, [this] {
        // Field 9 is the run sequence, as the message rows use 1 to 8; while it is being typed,
        // suitempEditRunSeqChange shows the result itself.
        if (fieldBeingTyped_ == 9) {
            return;
        }
        const std::string& run = project().runSequence;
        const QString text = QString::fromLatin1(run.data(), static_cast<qsizetype>(run.size()));
        // Setting only when the text differs keeps the caret in place, and the blocker keeps
        // setText's own signals from reaching the change handler again.
        if (text != EditRunSeq->text()) {
            QSignalBlocker block(EditRunSeq);
            EditRunSeq->setText(text);
        }
    });
    connect(&document_, &BadgeDocument::projectReplaced, this, [this] { showWholeProject(); });
    connect(&document_, &BadgeDocument::modifiedChanged, this, [this](bool modified) {
        // Save is enabled only while the project has unsaved changes.
        BtnSave->defaultAction()->setEnabled(modified);
        refreshTitle();
    });
    // Moving to another field ends the typing step.
    connect(qApp, &QApplication::focusChanged, this, [this] { document_.endTyping(); });
}

void TForm1::showSlotSettings(int slot) {
    // A value outside the table has no picture: the button keeps the one it had.
    const std::uint8_t speed = project().speed(slot);
    if (auto file = varnel::speedPictureFile(speed)) {
        rows_->speedButton(slot)->setIcon(buttonPicture(*file));
    }
    const std::uint8_t action = project().action(slot);
    if (auto file = varnel::actionPictureFile(action)) {
        rows_->actionButton(slot)->setIcon(buttonPicture(*file));
    }
    // The tool tips and what a screen reader says name the values.
    showSlotValueNames(slot);
}

// showSlotSettings draws both the speed and the action pictures, so this single loop serves both
// names.
void TForm1::UpdateSpeedGlyphs() {
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        showSlotSettings(slot);
    }
}

// This is the same work as UpdateSpeedGlyphs; showWholeProject calls both, so every slot is drawn
// twice.
void TForm1::UpdateActionGlyphs() {
    UpdateSpeedGlyphs();
}

// The user typed, pasted, cut or deleted in a message edit.
void TForm1::suitempEditChange(int slot) {
    QLineEdit* edit = rows_->edit(slot);
    // Marks this slot so the textChanged handler in followDocument does not overwrite the edit
    // while the document takes the new text.
    fieldBeingTyped_ = slot;
    const bool command = editMenu_->fieldCommandRunning();
    // A cut or paste from the edit menu first closes any typing step in progress, so earlier
    // keystrokes are not merged with it.
    if (command) {
        document_.endTyping();
    }
    // The document gets the whole new text plus the caret as it stood before the change, and
    // returns the text to show, the caret and an outcome.
    const varnel::ProjectEditor::TextEdit result = document_.typeText(
        slot, edit->text().toStdU16String(), static_cast<std::size_t>(rows_->caretBefore(slot)));
    if (command) {
        // A cut or a paste is a step of its own.
        editMenu_->fieldCommandTaken();
        document_.endTyping();
    }
    fieldBeingTyped_ = 0;
    const QString shown = QString::fromStdU16String(result.shown);
    // The shown text differs only when the document cut or changed what was typed. The edit is
    // then rewritten without signals, the caret goes where the document says, and caretBefore is
    // updated so the next change starts from there.
    if (shown != edit->text()) {
        QSignalBlocker block(edit);
        edit->setText(shown);
        edit->setCursorPosition(static_cast<int>(result.caret));
        rows_->setCaretBefore(slot, edit->cursorPosition());
    }
    showEditRefusal(result);
}

// Says in the status bar why an edit was cut or refused; nothing when it was taken.
void TForm1::showEditRefusal(const varnel::ProjectEditor::TextEdit& result) {
    using Outcome = varnel::ProjectEditor::TextEdit::Outcome;
    // On Taken the status panel is left as it was. Cut and Refused share one message, chosen by
    // which limit was hit: a full header gives MessageFull, anything else gives TextLimit.
    switch (result.outcome) {
        case Outcome::Taken:
            break;
        case Outcome::Cut:
        case Outcome::Refused:
            setStatusPanel(
                0, statusMessage(result.limit == varnel::ProjectEditor::TextEdit::Limit::Header
                                     ? varnel::UiMessage::MessageFull
                                     : varnel::UiMessage::TextLimit));
            break;
        case Outcome::NotTyped:
        case Outcome::NotShown: {
            // The rejected character is turned into a one-character string so the message can name
            // it.
            const auto character = static_cast<char32_t>(result.character);
            setStatusPanel(0, statusMessage(result.outcome == Outcome::NotTyped
                                                ? varnel::UiMessage::NotInCodePage
                                                : varnel::UiMessage::NotShownByBadge,
                                            QString::fromUcs4(&character, 1)));
            break;
        }
    }
}

void TForm1::suitempEditRunSeqChange() {
    fieldBeingTyped_ = 9;
    // toLatin1 turns any character outside Latin-1 into '?', so the document only ever receives
    // single-byte text.
    const std::string shown =
        document_.typeRunSequence(EditRunSeq->text().toLatin1().toStdString(),
                                  static_cast<std::size_t>(runSequenceCaretBefore_));
    fieldBeingTyped_ = 0;
    const QString text = QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
    if (text != EditRunSeq->text()) {
        const int cursor = EditRunSeq->cursorPosition();
        QSignalBlocker block(EditRunSeq);
        EditRunSeq->setText(text);
        // The caret is kept but clamped to the new length. For example, a caret at 5 in text cut
        // to 3 characters ends at 3.
        EditRunSeq->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    }
}

void TForm1::suitempEditRunSeqExit() {
    // On leaving the field the document returns its cleaned sequence, which is shown without
    // signals so no new typing step starts.
    const std::string cleaned = document_.leaveRunSequence();
    const QString text =
        QString::fromLatin1(cleaned.data(), static_cast<qsizetype>(cleaned.size()));
    if (text != EditRunSeq->text()) {
        QSignalBlocker block(EditRunSeq);
        EditRunSeq->setText(text);
    }
}

// Runs when the whole project is replaced. The run sequence is set without comparing, because
// nothing is being typed at that moment.
void TForm1::showWholeProject() {
    for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
        rows_->showText(slot);
    }
    {
        const std::string& run = project().runSequence;
        QSignalBlocker block(EditRunSeq);
        EditRunSeq->setText(QString::fromLatin1(run.data(), static_cast<qsizetype>(run.size())));
    }
    tickEnableBoxes();
    showSlotPicture(7);
    showSlotPicture(8);
    UpdateSpeedGlyphs();
    UpdateActionGlyphs();
}

void TForm1::InsertChar(const std::string& code, varnel::EditKind kind) {
    // Only a focused message edit takes the code; if none has focus, the click does nothing.
    for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
        QLineEdit* edit = rows_->edit(slot);
        if (!edit->hasFocus()) {
            continue;
        }
        // With a selection the code goes in at its start; otherwise it goes in at the caret.
        const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const varnel::ProjectEditor::TextEdit result =
            document_.insertCode(slot, static_cast<std::size_t>(caret), code, kind);
        // The caret moves only when the code was taken; otherwise it stays and the reason is shown
        // in the status bar.
        if (result.outcome == varnel::ProjectEditor::TextEdit::Outcome::Taken) {
            edit->setCursorPosition(static_cast<int>(result.caret));
        } else {
            showEditRefusal(result);
        }
        return;
    }
}

void TForm1::insertSymbol(std::string_view toolButtonName) {
    // A name with no entry in the symbol table gives null, and nothing is inserted.
    if (const varnel::SymbolCode* code = varnel::symbolCodeOfToolButton(toolButtonName)) {
        InsertChar(std::string(code->code));
    }
}

void TForm1::PicStarClick() {
    insertSymbol("PicStar");
}
void TForm1::BtnHeartClick() {
    insertSymbol("BtnHeart");
}
void TForm1::BtnLeftClick() {
    insertSymbol("BtnLeft");
}
void TForm1::BtnRightClick() {
    insertSymbol("BtnRight");
}
void TForm1::BtnPhoneClick() {
    insertSymbol("BtnPhone");
}
void TForm1::BtnPhone0Click() {
    insertSymbol("BtnPhone0");
}
void TForm1::BtnSmileClick() {
    insertSymbol("BtnSmile");
}
void TForm1::BtnCircleSolidClick() {
    insertSymbol("BtnCircleSolid");
}
void TForm1::BtnCircleClick() {
    insertSymbol("BtnCircle");
}
void TForm1::ToolButton5Click() {
    insertSymbol("ToolButton5");
}
void TForm1::ToolButton4Click() {
    insertSymbol("ToolButton4");
}
void TForm1::BtnNullClick() {
    insertSymbol("BtnNull");
}
void TForm1::ToolFont0Click() {
    insertSymbol("ToolFont0");
}
void TForm1::ToolFont1Click() {
    insertSymbol("ToolFont1");
}
void TForm1::ToolFont2Click() {
    insertSymbol("ToolFont2");
}
void TForm1::ToolButton6Click() {
    insertSymbol("ToolButton6");
}
void TForm1::ToolButton9Click() {
    insertSymbol("ToolButton9");
}
void TForm1::ToolButton10Click() {
    insertSymbol("ToolButton10");
}

// Menu items run the matching tool button's handler; Music and Question insert their codes
// themselves.
void TForm1::Star1Click() {
    PicStarClick();
}
void TForm1::Heart1Click() {
    BtnHeartClick();
}
void TForm1::LeftArrow1Click() {
    BtnLeftClick();
}
void TForm1::RightArrow1Click() {
    BtnRightClick();
}
void TForm1::Phone1Click() {
    BtnPhoneClick();
}
// The Plane item runs the BtnPhone0 handler.
void TForm1::Plane1Click() {
    BtnPhone0Click();
}
void TForm1::Smile1Click() {
    BtnSmileClick();
}
void TForm1::Circle01Click() {
    BtnCircleSolidClick();
}
void TForm1::Circle1Click() {
    BtnCircleClick();
}
// Goes straight to insertSymbol with ToolButton5's name, which gives the same result as
// ToolButton5Click.
void TForm1::UserDefine1Click() {
    insertSymbol("ToolButton5");
}
// Uses ToolButton4's code, the same one ToolButton4Click inserts.
void TForm1::Question1Click() {
    insertSymbol("ToolButton4");
}
void TForm1::Full1Click() {
    BtnNullClick();
}
void TForm1::Normal3Click() {
    ToolFont0Click();
}
void TForm1::Bold1Click() {
    ToolFont1Click();
}
void TForm1::Font31Click() {
    ToolFont2Click();
}
