#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/language.h"
#include "project/edit_history.h"
#include "project/project_editor.h"

// The one badge project the editor works on, with everything that belongs to it: its undo
// history, its document name and whether it differs from the state last saved or opened.
// Every change a person makes goes through one of its commands, which apply the project's
// rules, record the step and tell the views what changed; the views never write into the
// project themselves.
class BadgeDocument : public QObject {
    Q_OBJECT

  public:
    using TextEdit = varnel::ProjectEditor::TextEdit;

    explicit BadgeDocument(QObject* parent = nullptr);

    const varnel::BadgeProject& project() const { return editor_.project(); }
    // For the file commands (New, Open, Save), which replace or write the whole project; they
    // call settle() when they are done.
    varnel::BadgeProject& projectForFiles() { return editor_.project(); }

    // The code page the texts are shown and typed in; switching keeps every text's bytes.
    varnel::Language language() const { return editor_.language(); }
    void setLanguage(varnel::Language language);

    // Whether the project differs from the state it was last saved or opened in.
    bool modified() const { return project().modified; }
    const std::string& documentName() const { return project().documentName; }

    // What a message field shows for a slot's text, and what a slot's counter shows.
    std::u16string slotText(int slot) const { return editor_.slotText(slot); }
    int counter(int slot) const { return editor_.counter(slot); }
    bool slotEnabled(int slot) const { return editor_.slotEnabled(slot); }

    // --- commands: each is one step of the history when it changes anything --------------------
    // Typing (also pasting, cutting, deleting) in the field of a slot: `edited` is all the field
    // holds now, caretBefore where its caret stood before.  Typing in one field goes on in the
    // same step until another field, command or slot is touched.
    TextEdit typeText(int slot, std::u16string_view edited, std::size_t caretBefore);
    // A symbol code or a picked character inserted at the caret (see ProjectEditor::insertCode).
    TextEdit insertCode(int slot, std::size_t caret, std::string_view code,
                        varnel::EditKind kind = varnel::EditKind::Symbol);
    // A slot's whole text replaced, as one step with the given name.
    TextEdit replaceText(int slot, std::u16string_view text, const QString& stepName);
    void stepSpeed(int slot);
    void stepAction(int slot);
    // A speed or an action picked from the list of values (a menu) rather than stepped.
    void setSpeed(int slot, std::uint8_t speed);
    void setAction(int slot, std::uint8_t action);
    // A picture loaded into slot 7 or 8, or deleted ("Del").
    void loadPicture(int slot, varnel::SlotPicture picture);
    void deletePicture(int slot);
    // A slot's picture replaced, as one step with the given name (the picture studio).
    void replacePicture(int slot, varnel::SlotPicture picture, const QString& stepName);
    // The run-sequence field: typing in it, and its cleaning when the focus leaves it.  Both
    // return what the field must show.
    std::string typeRunSequence(std::string_view typed, std::size_t caretBefore);
    std::string leaveRunSequence();
    // Switching a slot on or off is no edit: it stays outside the history and the modified flag.
    void setSlotEnabled(int slot, bool on);

    // The texts go from edition `from` to `to` (the code page they are held in), as one step of
    // the history that undo takes back with the edition: `converted` holds the texts said again
    // in the new code page, or nothing when their bytes stay as they are.
    // Texts of plain ASCII (`plainAscii`) read the same in both: the step keeps an unmodified
    // document unmodified, and is there so that undoing earlier steps finds their edition.
    void changeEdition(varnel::Language from, varnel::Language to,
                       const varnel::BadgeProject* converted, const QString& stepName,
                       bool plainAscii = false);

    // The typing step in progress ends; the next keystroke starts a new one.
    void endTyping() { history_.closeStep(); }

    // --- the history ----------------------------------------------------------------------------
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // The name of the step Undo or Redo would act on (empty when there is none).
    QString undoStepName() const;
    QString redoStepName() const;
    // Where an undone or redone step happened, so the caret can go back there.
    struct Place {
        varnel::EditKind kind;
        int slot;
        std::size_t caret;
    };
    std::optional<Place> undo();
    std::optional<Place> redo();
    const varnel::EditHistory& history() const { return history_; }

    // After a file command (New, Open, Save, Save As) changed the project, its name or its flag:
    // `replaced` when a new or opened project took the place of the old one, which starts a
    // fresh history; a project the command left unmodified is the new clean state.
    void settle(bool replaced);

    // The name of a step kind in the window's language ("Typing", "Speed"...).
    static QString stepKindName(varnel::EditKind kind);

  signals:
    void textChanged(int slot);
    // A speed or an action of a slot.
    void slotSettingsChanged(int slot);
    void pictureChanged(int slot);
    void runSequenceChanged();
    void enabledChanged(int slot);
    // Anything of the content changed (after the signals of the parts above).
    void contentChanged();
    // New or Open: every view shows the whole project again.
    void projectReplaced();
    void documentNameChanged();
    void modifiedChanged(bool modified);
    // The texts are shown in another code page now (their bytes stay); also when undo or redo
    // puts an edition back.
    void languageChanged();
    // What Undo and Redo can do (and their names) may have changed.
    void historyChanged();

  private:
    // Records what the last command changed, if it changed anything, and tells the views.
    void commit(varnel::EditKind kind, int slot, std::size_t caretBefore, std::size_t caretAfter,
                bool mergeable, std::string name = {});
    void announce(const varnel::ProjectContent& was, const varnel::ProjectContent& now);
    void refreshModified();
    // Undo and redo of an edition change: the edition the step puts back, if it has one.
    void putEditionBack(std::optional<varnel::Language> edition);
    QString stepName(const varnel::EditStep* step) const;

    varnel::ProjectEditor editor_;
    varnel::EditHistory history_;
    // The content as the views last heard of it.
    varnel::ProjectContent present_;
    std::string shownName_;
    bool shownModified_ = false;
};
