// The Edit menu: Undo and Redo of the document's history, and Cut, Copy, Paste and Select All
// for the field that has the focus.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "rows/message_rows.h"
#include "tform1.h"
#include "window_text.h"

namespace {

bool isUndoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo);
}

bool isRedoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Redo) ||
           key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           key->keyCombination() ==
               QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

}  // namespace

void TForm1::buildEditMenu() {
    editMenu_ = MenuEnglish->addMenu(QStringLiteral("&Edit"));
    editMenu_->setObjectName(QStringLiteral("EditMenu"));
    auto add = [this](const char* name, void (TForm1::*handler)(), QList<QKeySequence> keys) {
        QAction* action = editMenu_->addAction(QString::fromLatin1(name));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        // The keys act wherever the focus is in the window, a message field included.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    undoAction_ = add("Undo1", &TForm1::UndoClick, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redoAction_ =
        add("Redo1", &TForm1::RedoClick,
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    editMenu_->addSeparator();
    cutAction_ = add("Cut1", &TForm1::CutClick, QKeySequence::keyBindings(QKeySequence::Cut));
    copyAction_ = add("Copy1", &TForm1::CopyClick, QKeySequence::keyBindings(QKeySequence::Copy));
    pasteAction_ =
        add("Paste1", &TForm1::PasteClick, QKeySequence::keyBindings(QKeySequence::Paste));
    editMenu_->addSeparator();
    selectAllAction_ = add("SelectAll1", &TForm1::SelectAllClick,
                           QKeySequence::keyBindings(QKeySequence::SelectAll));
    // What the field with the focus allows, looked at whenever the menu opens.
    connect(editMenu_, &QMenu::aboutToShow, this, [this] {
        auto* field = qobject_cast<QLineEdit*>(focusWidget());
        const bool writable = field != nullptr && field->isEnabled() && !field->isReadOnly();
        cutAction_->setEnabled(writable && field->hasSelectedText());
        copyAction_->setEnabled(field != nullptr && field->hasSelectedText());
        pasteAction_->setEnabled(writable && !QApplication::clipboard()->text().isEmpty());
        selectAllAction_->setEnabled(field != nullptr && !field->text().isEmpty());
    });
    connect(editMenu_, &QMenu::aboutToHide, this, [this] {
        // The keys act again whatever the focus is; the items check it when they run.
        for (QAction* action : {cutAction_, copyAction_, pasteAction_, selectAllAction_}) {
            action->setEnabled(true);
        }
    });
    refreshEditActions();
}

void TForm1::applyEditTexts() {
    editMenu_->setTitle(windowText("edit.menu"));
    const std::pair<QAction*, const char*> items[] = {
        {cutAction_, "edit.cut"},     {copyAction_, "edit.copy"},
        {pasteAction_, "edit.paste"}, {selectAllAction_, "edit.selectAll"},
        {undoAction_, "edit.undo"},   {redoAction_, "edit.redo"},
    };
    for (const auto& [action, key] : items) {
        const std::string tip = std::string(key) + ".tip";
        action->setText(windowText(key));
        action->setToolTip(windowText(tip));
        action->setStatusTip(windowText(tip));
    }
    refreshEditActions();
}

void TForm1::refreshEditActions() {
    if (undoAction_ == nullptr) {
        return;
    }
    const QString undoName = document_.undoStepName();
    const QString redoName = document_.redoStepName();
    undoAction_->setText(undoName.isEmpty() ? windowText("edit.undo")
                                            : windowText("edit.undoStep").arg(undoName));
    redoAction_->setText(redoName.isEmpty() ? windowText("edit.redo")
                                            : windowText("edit.redoStep").arg(redoName));
    undoAction_->setEnabled(!historyLocked_ && document_.canUndo());
    redoAction_->setEnabled(!historyLocked_ && document_.canRedo());
}

void TForm1::UndoClick() {
    if (!historyLocked_) {
        restorePlace(document_.undo());
    }
}

void TForm1::RedoClick() {
    if (!historyLocked_) {
        restorePlace(document_.redo());
    }
}

void TForm1::restorePlace(const std::optional<BadgeDocument::Place>& place) {
    if (!place) {
        return;
    }
    QLineEdit* field = nullptr;
    switch (place->kind) {
        case varnel::EditKind::Typing:
        case varnel::EditKind::Symbol:
        case varnel::EditKind::InputChars:
        case varnel::EditKind::Named:
            if (place->slot >= 1 && place->slot <= varnel::kTextSlotCount) {
                field = rows_->edit(place->slot);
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
    field->setCursorPosition(static_cast<int>(place->caret));
}

void TForm1::CutClick() {
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) {
        editIsCommand_ = true;
        field->cut();
        editIsCommand_ = false;
    }
}

void TForm1::CopyClick() {
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) {
        field->copy();
    }
}

void TForm1::PasteClick() {
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) {
        editIsCommand_ = true;
        field->paste();
        editIsCommand_ = false;
    }
}

void TForm1::SelectAllClick() {
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) {
        field->selectAll();
    }
}

void TForm1::keepFieldHistoryOut(QLineEdit* field) {
    field->installEventFilter(this);
    field->setProperty("documentField", true);
    // The field's own menu offers the document's Undo and Redo in place of its private ones.
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, [this, field](const QPoint& at) {
        QMenu* menu = field->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The toolkit's menu of a writable field begins with its Undo and Redo, then a separator
        // (newer versions also name them).
        const QList<QAction*> actions = menu->actions();
        QAction* ownUndo = nullptr;
        QAction* ownRedo = nullptr;
        for (QAction* own : actions) {
            if (own->objectName() == QLatin1String("edit-undo")) {
                ownUndo = own;
            } else if (own->objectName() == QLatin1String("edit-redo")) {
                ownRedo = own;
            }
        }
        if (ownUndo == nullptr && !field->isReadOnly() && actions.size() > 2 &&
            actions[2]->isSeparator()) {
            ownUndo = actions[0];
            ownRedo = actions[1];
        }
        for (auto [own, document] :
             {std::pair{ownUndo, undoAction_}, std::pair{ownRedo, redoAction_}}) {
            if (own != nullptr) {
                menu->insertAction(own, document);
                menu->removeAction(own);
            }
        }
        menu->popup(field->mapToGlobal(at));
    });
}

// Called from eventFilter for the document's fields: their own undo never runs, so the keys
// reach the window's Undo and Redo.
bool TForm1::filterFieldHistoryKeys(QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::KeyPress &&
        (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste))) {
        // Cut and Paste by key are steps of their own, as from the menu; the field's handling
        // of the key runs at once, inside this press.
        editIsCommand_ = true;
        QTimer::singleShot(0, this, [this] { editIsCommand_ = false; });
        return false;
    }
    if (!isUndoKey(key) && !isRedoKey(key)) {
        return false;
    }
    // Not taken by the field: the shortcut goes to the window's action; a key press that gets
    // here (nothing to undo) goes nowhere.
    e->ignore();
    return true;
}
