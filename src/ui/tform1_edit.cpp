// Undo and redo from the Edit menu: the caret goes back to where the step happened.

#include <QLineEdit>
#include <QMenuBar>

#include "edit/edit_menu.h"
#include "rows/message_rows.h"
#include "tform1.h"

void TForm1::buildEditMenu() {
    editMenu_ = new EditMenu(MenuEnglish, document_);
    connect(editMenu_, &EditMenu::placeRestored, this,
            [this](const BadgeDocument::Place& place) { restorePlace(place); });
}

void TForm1::UndoClick() {
    editMenu_->undo();
}

void TForm1::RedoClick() {
    editMenu_->redo();
}

void TForm1::restorePlace(const BadgeDocument::Place& place) {
    QLineEdit* field = nullptr;
    switch (place.kind) {
        case varnel::EditKind::Typing:
        case varnel::EditKind::Symbol:
        case varnel::EditKind::InputChars:
        case varnel::EditKind::Named:
            if (place.slot >= 1 && place.slot <= varnel::kTextSlotCount) {
                field = rows_->edit(place.slot);
            }
            break;
        case varnel::EditKind::RunSequence:
            field = EditRunSeq;
            break;
        default:
            break;
    }
    if (field == nullptr || !field->isEnabled()) {
        return;
    }
    // Putting a state back is no reason to clean the field being left.
    restoring_ = true;
    field->setFocus(Qt::OtherFocusReason);
    restoring_ = false;
    field->setCursorPosition(static_cast<int>(place.caret));
}
