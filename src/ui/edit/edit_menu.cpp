#include "edit/edit_menu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <utility>

#include "shared/window_text.h"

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

EditMenu::EditMenu(QMenuBar* bar, BadgeDocument& document) : QObject(bar), document_(document) {
    menu_ = bar->addMenu(QStringLiteral("&Edit"));
    menu_->setObjectName(QStringLiteral("EditMenu"));
    auto add = [this](const char* name, void (EditMenu::*command)(), QList<QKeySequence> keys) {
        QAction* action = menu_->addAction(QString::fromLatin1(name));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        // The keys act wherever the focus is in the window, a message field included.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return action;
    };
    undo_ = add("Undo1", &EditMenu::undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo_ =
        add("Redo1", &EditMenu::redo,
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    menu_->addSeparator();
    cut_ = add("Cut1", &EditMenu::cut, QKeySequence::keyBindings(QKeySequence::Cut));
    copy_ = add("Copy1", &EditMenu::copy, QKeySequence::keyBindings(QKeySequence::Copy));
    paste_ = add("Paste1", &EditMenu::paste, QKeySequence::keyBindings(QKeySequence::Paste));
    menu_->addSeparator();
    selectAll_ =
        add("SelectAll1", &EditMenu::selectAll, QKeySequence::keyBindings(QKeySequence::SelectAll));
    // What the field with the focus allows, looked at whenever the menu opens.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        auto* field = qobject_cast<QLineEdit*>(menu_->parentWidget()->window()->focusWidget());
        const bool writable = field != nullptr && field->isEnabled() && !field->isReadOnly();
        cut_->setEnabled(writable && field->hasSelectedText());
        copy_->setEnabled(field != nullptr && field->hasSelectedText());
        paste_->setEnabled(writable && !QApplication::clipboard()->text().isEmpty());
        selectAll_->setEnabled(field != nullptr && !field->text().isEmpty());
    });
    connect(menu_, &QMenu::aboutToHide, this, [this] {
        // The keys act again whatever the focus is; the items check it when they run.
        for (QAction* action : {cut_, copy_, paste_, selectAll_}) {
            action->setEnabled(true);
        }
    });
    connect(&document_, &BadgeDocument::historyChanged, this, [this] { refresh(); });
    refresh();
}

void EditMenu::applyTexts() {
    menu_->setTitle(windowText("edit.menu"));
    const std::pair<QAction*, const char*> items[] = {
        {cut_, "edit.cut"},     {copy_, "edit.copy"},
        {paste_, "edit.paste"}, {selectAll_, "edit.selectAll"},
        {undo_, "edit.undo"},   {redo_, "edit.redo"},
    };
    for (const auto& [action, key] : items) {
        const std::string tip = std::string(key) + ".tip";
        action->setText(windowText(key));
        action->setToolTip(windowText(tip));
        action->setStatusTip(windowText(tip));
    }
    refresh();
}

void EditMenu::setLocked(bool locked) {
    locked_ = locked;
    refresh();
}

// The Undo and Redo items follow the history: their names and whether they can act.
void EditMenu::refresh() {
    const QString undoName = document_.undoStepName();
    const QString redoName = document_.redoStepName();
    undo_->setText(undoName.isEmpty() ? windowText("edit.undo")
                                      : windowText("edit.undoStep").arg(undoName));
    redo_->setText(redoName.isEmpty() ? windowText("edit.redo")
                                      : windowText("edit.redoStep").arg(redoName));
    undo_->setEnabled(!locked_ && document_.canUndo());
    redo_->setEnabled(!locked_ && document_.canRedo());
}

void EditMenu::undo() {
    if (!locked_) {
        restored(document_.undo());
    }
}

void EditMenu::redo() {
    if (!locked_) {
        restored(document_.redo());
    }
}

void EditMenu::restored(const std::optional<BadgeDocument::Place>& place) {
    if (place) {
        emit placeRestored(*place);
    }
}

namespace {

QLineEdit* focusedField(const QMenu* menu) {
    return qobject_cast<QLineEdit*>(menu->parentWidget()->window()->focusWidget());
}

}  // namespace

void EditMenu::cut() {
    if (QLineEdit* field = focusedField(menu_)) {
        fieldCommand_ = true;
        field->cut();
        fieldCommand_ = false;
    }
}

void EditMenu::copy() {
    if (QLineEdit* field = focusedField(menu_)) {
        field->copy();
    }
}

void EditMenu::paste() {
    if (QLineEdit* field = focusedField(menu_)) {
        fieldCommand_ = true;
        field->paste();
        fieldCommand_ = false;
    }
}

void EditMenu::selectAll() {
    if (QLineEdit* field = focusedField(menu_)) {
        field->selectAll();
    }
}

void EditMenu::takeHistoryOf(QLineEdit* field) {
    field->installEventFilter(this);
    // The field's own menu offers the document's Undo and Redo in place of its private ones.
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this,
            [this, field](const QPoint& at) { showContextMenu(field, at); });
}

void EditMenu::showContextMenu(QLineEdit* field, const QPoint& at) {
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
    for (auto [own, document] : {std::pair{ownUndo, undo_}, std::pair{ownRedo, redo_}}) {
        if (own != nullptr) {
            menu->insertAction(own, document);
            menu->removeAction(own);
        }
    }
    menu->popup(field->mapToGlobal(at));
}

// The document's fields: their own undo never runs, so the keys reach the menu's Undo and Redo.
bool EditMenu::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, e);
    }
    const auto* key = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::KeyPress &&
        (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste))) {
        // Cut and Paste by key are steps of their own, as from the menu; the field's handling
        // of the key runs at once, inside this press.
        fieldCommand_ = true;
        QTimer::singleShot(0, this, [this] { fieldCommand_ = false; });
        return false;
    }
    if (!isUndoKey(key) && !isRedoKey(key)) {
        return false;
    }
    // Not taken by the field: the shortcut goes to the menu's action; a key press that gets
    // here (nothing to undo) goes nowhere.
    e->ignore();
    return true;
}
