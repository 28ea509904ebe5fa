#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <map>

#include "common/language.h"
#include "files/open_document.h"
#include "project/edit_history.h"
#include "project/project_editor.h"

// The one badge project the editor works on, with everything that belongs to it: the edition
// its texts are held in, its undo history, its document name and whether it differs from the
// state last saved or opened (the history alone says so).  Every change goes through one of its
// commands, which apply the project's rules, record the step and tell the views what changed;
// the views never write into the project themselves.  The file commands replace the project in
// one piece and say when it was saved (varnel::OpenDocument).
class BadgeDocument : public QObject, public varnel::OpenDocument {
    Q_OBJECT

  public:
    using TextEdit = varnel::ProjectEditor::TextEdit;

    explicit BadgeDocument(QObject* parent = nullptr);

    const varnel::BadgeProject& project() const override { return editor_.project(); }
    // The content of the project as the history holds it: its pictures are shared, not copied,
    // so a copy of it costs no more than the texts.
    const varnel::ProjectContent& content() const { return present_; }

    // The edition (code page) the texts are held in, shown and typed in.
    varnel::Language edition() const { return editor_.language(); }
    // Before the first project: the edition it starts in, told to nobody yet.
    void startIn(varnel::Language edition) { editor_.setLanguage(edition); }

    // The letters English and Russian runs are measured with: those of the program's glyph
    // files, read once at start.
    const varnel::RunLetters& runLetters() const { return editor_.runLetters(); }
    void setRunLetters(const varnel::RunLetters& letters) { editor_.setRunLetters(letters); }

    // Whether the project differs from the state it was last saved or opened in.
    bool modified() const override { return !history_.isClean(); }
    const std::string& documentName() const { return project().documentName; }

    // --- the file commands -----------------------------------------------------------------
    std::optional<varnel::Language> editionToRecord() const override;
    // A new or opened project takes the place of the old one with a fresh history; every view
    // shows it whole.
    void replace(varnel::BadgeProject project, std::optional<varnel::Language> edition) override;
    void saved(const std::string& name, std::optional<varnel::Language> edition) override;
    // Unsaved work recovered from an earlier run: as replace(), but modified, with no saved
    // state in the history to go back to.
    void recover(varnel::BadgeProject project, std::optional<varnel::Language> edition) override;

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

    // --- groups of steps ---------------------------------------------------------------------
    // The steps one window makes on a slot's picture (the picture studio) between beginGroup and
    // endGroup.  Each step is marked as the group's in the history, so the group can undo and
    // redo its own steps there (and only those), and revertGroup can take them back as if none
    // had been made: with Undo while they are the newest steps in effect, and for what lies under
    // someone else's steps by putting the slot's picture back as one step.  A change of the slot
    // that is not the group's (a load, Del, undoing an earlier step, another document) becomes
    // what revertGroup goes back to.  Each call gives the group its own number.
    int beginGroup(int slot);
    // A step of the group: the slot's picture replaced, named for Undo.
    void groupStep(int group, const varnel::SlotPicture& picture, const QString& stepName);
    // The group's steps stay what they are.
    void endGroup(int group);
    // The group's steps are taken back, and the group ends; `cancelName` names the step that
    // puts the picture back when Undo cannot.
    void revertGroup(int group, const QString& cancelName);
    // Whether the step Undo (Redo) would act on is one of the group's.
    bool groupCanUndo(int group) const;
    bool groupCanRedo(int group) const;
    // Undo or Redo of the history when its next step is the group's; nothing otherwise.
    void groupUndo(int group);
    void groupRedo(int group);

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
    // The texts are held in another edition now (their bytes stay, or were converted); also
    // when undo, redo or a new or opened document brings another one.
    void editionChanged();
    // What Undo and Redo can do (and their names) may have changed.
    void historyChanged();
    // The document was written to its file (the name it has now).
    void savedToFile();

  private:
    // Records what the last command changed, if it changed anything, and tells the views;
    // false when nothing changed.
    bool commit(varnel::EditKind kind, int slot, std::size_t caretBefore, std::size_t caretAfter,
                bool mergeable, std::string name = {});
    // `by`: the group whose step made the change (0 for none).
    void announce(const varnel::ProjectContent& was, const varnel::ProjectContent& now, int by = 0);
    // The groups whose slot changed by anything but their own steps go back to the slot as it
    // is now.
    void rebaseGroups(const varnel::ProjectContent& was, const varnel::ProjectContent& now, int by);
    // replace() and recover(): unsaved, no state of the history is the saved one.
    void takeWhole(varnel::BadgeProject project, std::optional<varnel::Language> edition,
                   bool unsaved);
    void refreshModified();
    void refreshName();
    void setEdition(varnel::Language edition);
    // Undo and redo of an edition change: the edition the step puts back, if it has one.
    void putEditionBack(std::optional<varnel::Language> edition);
    QString stepName(const varnel::EditStep* step) const;

    struct Group {
        int slot = 0;
        bool held = false;            // the slot held a picture at the beginning
        varnel::SlotPicture picture;  // and this one
    };

    varnel::ProjectEditor editor_;
    varnel::EditHistory history_;
    // The content as the views last heard of it.
    varnel::ProjectContent present_;
    std::string shownName_;
    bool shownModified_ = false;
    std::map<int, Group> groups_;
    int nextGroup_ = 1;
    // The group whose step is being recorded (0 for none).
    int stepGroup_ = 0;
};
