#pragma once

#include <QObject>
#include <optional>

#include "document/badge_document.h"

class QAction;
class QEvent;
class QLineEdit;
class QMenu;
class QMenuBar;

// The Edit menu: Undo and Redo of the document's history, named after the step they take, and
// Cut, Copy, Paste and Select All for the field that has the focus.  Its keys act anywhere in
// the window: the document's fields leave Undo and Redo to it, their own private undo never
// runs, and their context menus offer the document's steps instead.
class EditMenu : public QObject {
    Q_OBJECT

  public:
    EditMenu(QMenuBar* bar, BadgeDocument& document);

    QMenu* menu() const { return menu_; }

    // A field whose text is the document's: its undo keys and menu items become the menu's.
    void takeHistoryOf(QLineEdit* field);

    // The texts in the window's language.
    void applyTexts();
    // While a transfer runs the history stays as it is.
    void setLocked(bool locked);

    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();

    // A Cut or a Paste is being carried out in a field: the edit the field reports now is a
    // step of its own.  The window clears the mark once it has taken that edit.
    bool fieldCommandRunning() const { return fieldCommand_; }
    void fieldCommandTaken() { fieldCommand_ = false; }

  signals:
    // Undo or redo put a state back; the place is where the step happened, for the caret.
    void placeRestored(const BadgeDocument::Place& place);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void refresh();
    void showContextMenu(QLineEdit* field, const QPoint& at);
    void restored(const std::optional<BadgeDocument::Place>& place);

    BadgeDocument& document_;
    QMenu* menu_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* cut_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* selectAll_ = nullptr;
    bool locked_ = false;
    bool fieldCommand_ = false;
};
