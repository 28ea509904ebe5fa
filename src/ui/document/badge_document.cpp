/*
 * Every command lets editor_ change the project first; commit then builds a fresh ProjectContent,
 * compares it with present_ (the content the views last heard of) and, only when they differ,
 * records an EditStep in history_ and announces the difference part by part. Undo and redo go the
 * other way: they write a step's before or after content back into the project, restore its
 * edition, and announce through the same path. Picture-studio groups live in groups_. stepGroup_
 * is set only while groupStep runs, so the step gets tagged, and rebaseGroups moves every other
 * group's starting picture whenever its slot changes.
 */
#include "document/badge_document.h"

#include <utility>

#include "files/document_edition.h"
#include "shared/window_text.h"

using varnel::EditKind;

// present_ and shownName_ start from the project as constructed, so the first commit and the first
// refreshName compare against it.
BadgeDocument::BadgeDocument(QObject* parent) : QObject(parent) {
    present_ = varnel::ProjectContent::of(project());
    shownName_ = project().documentName;
}

// Emits only on a real change; setting the edition already in use is silent.
void BadgeDocument::setEdition(varnel::Language edition) {
    if (edition == editor_.language()) {
        return;
    }
    editor_.setLanguage(edition);
    emit editionChanged();
}

std::optional<varnel::Language> BadgeDocument::editionToRecord() const {
    return varnel::editionToRecord(project(), edition());
}

// Named steps carry their own name (see stepName), so that kind has no fixed caption and gives an
// empty string here.
QString BadgeDocument::stepKindName(EditKind kind) {
    switch (kind) {
        case EditKind::Typing:
            return windowText("edit.step.typing");
        case EditKind::Symbol:
            return windowText("edit.step.symbol");
        case EditKind::InputChars:
            return windowText("edit.step.inputChars");
        case EditKind::Speed:
            return windowText("edit.step.speed");
        case EditKind::Action:
            return windowText("edit.step.action");
        case EditKind::Picture:
            return windowText("edit.step.picture");
        case EditKind::DeletePicture:
            return windowText("edit.step.deletePicture");
        case EditKind::RunSequence:
            return windowText("edit.step.runSequence");
        case EditKind::Named:
            break;
    }
    return QString();
}

QString BadgeDocument::stepName(const varnel::EditStep* step) const {
    // A null step means the history has nothing to undo or redo there, which the header shows as
    // an empty name.
    if (step == nullptr) {
        return QString();
    }
    return step->kind == EditKind::Named ? QString::fromStdString(step->name)
                                         : stepKindName(step->kind);
}

QString BadgeDocument::undoStepName() const {
    return stepName(history_.nextUndo());
}

QString BadgeDocument::redoStepName() const {
    return stepName(history_.nextRedo());
}

bool BadgeDocument::commit(EditKind kind, int slot, std::size_t caretBefore, std::size_t caretAfter,
                           bool mergeable, std::string name) {
    // The new content is built from the project as the editor left it; commands that changed
    // nothing produce content equal to present_.
    varnel::ProjectContent now = varnel::ProjectContent::of(project(), &present_);
    if (now == present_) {
        // Nothing changed, yet the person did something else than go on typing.
        if (!mergeable) {
            history_.closeStep();
        }
        return false;
    }
    // step.before must be read from present_ before the exchange below replaces it.
    varnel::EditStep step;
    step.kind = kind;
    step.name = std::move(name);
    step.slot = slot;
    step.caretBefore = caretBefore;
    step.caretAfter = caretAfter;
    step.before = present_;
    step.after = now;
    step.group = stepGroup_;
    // With mergeable true (typing), the history may fold this change into the step still open, so
    // several keystrokes undo as one.
    history_.record(std::move(step), mergeable);
    // was keeps the old content and present_ takes the new, so announce can compare the two.
    const varnel::ProjectContent was = std::exchange(present_, std::move(now));
    announce(was, present_, stepGroup_);
    refreshModified();
    emit historyChanged();
    return true;
}

void BadgeDocument::announce(const varnel::ProjectContent& was, const varnel::ProjectContent& now,
                             int by) {
    // Groups are rebased before any signal goes out, so a pictureChanged handler already finds the
    // group's new starting picture.
    rebaseGroups(was, now, by);
    // Slots are numbered from 1; slot 1 is index 0 of texts, speeds and actions.
    for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        if (was.texts[i] != now.texts[i]) {
            emit textChanged(slot);
        }
    }
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        if (was.speeds[i] != now.speeds[i] || was.actions[i] != now.actions[i]) {
            emit slotSettingsChanged(slot);
        }
    }
    // Only slots 7 and 8 hold pictures. A change counts when the slot's picture flag bit flips or
    // when the picture itself differs.
    for (int slot = 7; slot <= 8; ++slot) {
        const std::uint8_t flag = varnel::pictureFlagOf(slot);
        if ((was.pictureFlags & flag) != (now.pictureFlags & flag) ||
            !(was.picture(slot) == now.picture(slot))) {
            emit pictureChanged(slot);
        }
    }
    if (was.runSequence != now.runSequence) {
        emit runSequenceChanged();
    }
    emit contentChanged();
}

void BadgeDocument::refreshModified() {
    // Emits only when modified() flips; two edits in a row after a save emit once.
    if (shownModified_ != modified()) {
        shownModified_ = modified();
        emit modifiedChanged(shownModified_);
    }
}

void BadgeDocument::refreshName() {
    if (shownName_ != project().documentName) {
        shownName_ = project().documentName;
        emit documentNameChanged();
    }
}

BadgeDocument::TextEdit BadgeDocument::typeText(int slot, std::u16string_view edited,
                                                std::size_t caretBefore) {
    // result.caret becomes the step's caretAfter, which redo hands back as the caret's place.
    TextEdit result = editor_.editText(slot, edited);
    if (!commit(EditKind::Typing, slot, caretBefore, result.caret, true) &&
        result.shown != edited) {
        // Refused: the field shows the text again as it is.
        emit textChanged(slot);
    }
    return result;
}

BadgeDocument::TextEdit BadgeDocument::insertCode(int slot, std::size_t caret,
                                                  std::string_view code, EditKind kind) {
    TextEdit result = editor_.insertCode(slot, caret, code);
    commit(kind, slot, caret, result.caret, false);
    return result;
}

BadgeDocument::TextEdit BadgeDocument::replaceText(int slot, std::u16string_view text,
                                                   const QString& stepName) {
    // The caret before a whole-text replacement is put at the end of the old text, which is where
    // undo returns it.
    const std::size_t caretBefore = editor_.slotText(slot).size();
    TextEdit result = editor_.editText(slot, text);
    commit(EditKind::Named, slot, caretBefore, result.caret, false, stepName.toStdString());
    return result;
}

// No text is involved, so both carets are 0; these steps are not mergeable, so each press is its
// own step.
void BadgeDocument::stepSpeed(int slot) {
    editor_.stepSpeed(slot);
    commit(EditKind::Speed, slot, 0, 0, false);
}

void BadgeDocument::stepAction(int slot) {
    editor_.stepAction(slot);
    commit(EditKind::Action, slot, 0, 0, false);
}

void BadgeDocument::setSpeed(int slot, std::uint8_t speed) {
    editor_.setSpeed(slot, speed);
    commit(EditKind::Speed, slot, 0, 0, false);
}

void BadgeDocument::setAction(int slot, std::uint8_t action) {
    editor_.setAction(slot, action);
    commit(EditKind::Action, slot, 0, 0, false);
}

void BadgeDocument::loadPicture(int slot, varnel::SlotPicture picture) {
    editor_.setPicture(slot, std::move(picture));
    commit(EditKind::Picture, slot, 0, 0, false);
}

void BadgeDocument::deletePicture(int slot) {
    editor_.deletePicture(slot);
    commit(EditKind::DeletePicture, slot, 0, 0, false);
}

void BadgeDocument::replacePicture(int slot, varnel::SlotPicture picture, const QString& stepName) {
    editor_.setPicture(slot, std::move(picture));
    commit(EditKind::Named, slot, 0, 0, false, stepName.toStdString());
}

std::string BadgeDocument::typeRunSequence(std::string_view typed, std::size_t caretBefore) {
    std::string shown = editor_.editRunSequence(typed);
    // Slot 0 stands for the run-sequence field in the step, and the caret after is the end of the
    // shown text.
    if (!commit(EditKind::RunSequence, 0, caretBefore, shown.size(), true) && shown != typed) {
        // What went past the field's length is not taken: the field shows it as it is.
        emit runSequenceChanged();
    }
    return shown;
}

std::string BadgeDocument::leaveRunSequence() {
    std::string shown = editor_.leaveRunSequence();
    // The cleaning belongs to the typing it ends.
    commit(EditKind::RunSequence, 0, shown.size(), shown.size(), true);
    // Closing after the commit keeps the cleaning in the ongoing typing step, while the next
    // keystroke starts a new one.
    history_.closeStep();
    return shown;
}

void BadgeDocument::setSlotEnabled(int slot, bool on) {
    if (editor_.slotEnabled(slot) == on) {
        return;
    }
    // No commit: the change bypasses history_ and present_, so it is neither undoable nor counted
    // as modified.
    editor_.setSlotEnabled(slot, on);
    emit enabledChanged(slot);
    emit contentChanged();
}

std::optional<BadgeDocument::Place> BadgeDocument::undo() {
    const varnel::EditStep* step = history_.undo();
    if (step == nullptr) {
        return std::nullopt;
    }
    // The step's before content goes into the project before present_ moves, so announce compares
    // the old present_ with what is now in the project.
    step->before.applyTo(editor_.project());
    putEditionBack(step->editionBefore);
    const varnel::ProjectContent was = std::exchange(present_, step->before);
    // Undo places the caret where it stood before the step; redo uses caretAfter.
    const Place place{step->kind, step->slot, step->caretBefore};
    // Passing the step's group keeps that group's own starting picture, because the change came
    // from its own step.
    announce(was, present_, step->group);
    refreshModified();
    emit historyChanged();
    return place;
}

std::optional<BadgeDocument::Place> BadgeDocument::redo() {
    const varnel::EditStep* step = history_.redo();
    if (step == nullptr) {
        return std::nullopt;
    }
    step->after.applyTo(editor_.project());
    putEditionBack(step->editionAfter);
    const varnel::ProjectContent was = std::exchange(present_, step->after);
    const Place place{step->kind, step->slot, step->caretAfter};
    announce(was, present_, step->group);
    refreshModified();
    emit historyChanged();
    return place;
}

void BadgeDocument::replace(varnel::BadgeProject project, std::optional<varnel::Language> edition) {
    takeWhole(std::move(project), edition, false);
}

void BadgeDocument::recover(varnel::BadgeProject project, std::optional<varnel::Language> edition) {
    takeWhole(std::move(project), edition, true);
}

void BadgeDocument::takeWhole(varnel::BadgeProject project, std::optional<varnel::Language> edition,
                              bool unsaved) {
    const varnel::Language before = editor_.language();
    editor_.project() = std::move(project);
    // With no edition given, the one in use before stays.
    editor_.setLanguage(edition.value_or(before));
    if (unsaved) {
        history_.clearUnsaved();
    } else {
        // replace() starts a history whose initial state is the clean one, while recover() leaves
        // no clean state, so the document stays modified.
        history_.clear();
    }
    const varnel::ProjectContent was =
        std::exchange(present_, varnel::ProjectContent::of(this->project()));
    // The open groups start again from the new project.
    rebaseGroups(was, present_, 0);
    // Views that show the texts read them in the new edition first.
    if (editor_.language() != before) {
        emit editionChanged();
    }
    emit projectReplaced();
    emit contentChanged();
    emit historyChanged();
    refreshModified();
    refreshName();
}

void BadgeDocument::saved(const std::string& name, std::optional<varnel::Language> edition) {
    editor_.project().documentName = name;
    editor_.project().edition = edition;
    // The current state becomes the clean one, so modified() turns false until the next change.
    history_.markClean();
    refreshModified();
    refreshName();
    emit savedToFile();
}

int BadgeDocument::beginGroup(int slot) {
    // Numbers start at 1 and only grow, so 0 never names a group and two groups never share one.
    const int number = nextGroup_++;
    groups_[number] = {slot, project().holdsPicture(slot), project().picture(slot)};
    return number;
}

void BadgeDocument::groupStep(int number, const varnel::SlotPicture& picture,
                              const QString& stepName) {
    // An unknown or already ended group number does nothing.
    const auto found = groups_.find(number);
    if (found == groups_.end()) {
        return;
    }
    // stepGroup_ is set only around this call, so commit tags the step with the group and announce
    // skips rebasing it; every other step gets group 0.
    stepGroup_ = number;
    replacePicture(found->second.slot, picture, stepName);
    stepGroup_ = 0;
}

void BadgeDocument::endGroup(int number) {
    groups_.erase(number);
}

void BadgeDocument::rebaseGroups(const varnel::ProjectContent& was,
                                 const varnel::ProjectContent& now, int by) {
    for (auto& [number, group] : groups_) {
        // A group's own steps never move its starting picture.
        if (number == by) {
            continue;
        }
        const std::uint8_t flag = varnel::pictureFlagOf(group.slot);
        if ((was.pictureFlags & flag) != (now.pictureFlags & flag) ||
            !(was.picture(group.slot) == now.picture(group.slot))) {
            group.held = project().holdsPicture(group.slot);
            group.picture = project().picture(group.slot);
        }
    }
}

bool BadgeDocument::groupCanUndo(int number) const {
    const varnel::EditStep* step = history_.nextUndo();
    // Steps made outside any group carry 0, so number 0 always gives false.
    return number != 0 && step != nullptr && step->group == number;
}

bool BadgeDocument::groupCanRedo(int number) const {
    const varnel::EditStep* step = history_.nextRedo();
    return number != 0 && step != nullptr && step->group == number;
}

void BadgeDocument::groupUndo(int number) {
    if (groupCanUndo(number)) {
        undo();
    }
}

void BadgeDocument::groupRedo(int number) {
    if (groupCanRedo(number)) {
        redo();
    }
}

void BadgeDocument::revertGroup(int number, const QString& cancelName) {
    const auto found = groups_.find(number);
    if (found == groups_.end()) {
        return;
    }
    // The group's newest steps go as Undo takes them back.
    while (groupCanUndo(number)) {
        undo();
    }
    // The group is copied before erase, because erasing invalidates found; erasing first also
    // keeps the step below from rebasing the group.
    const Group group = found->second;
    groups_.erase(found);
    // What is left of the group lies under other steps (or fell off the history's end): the
    // picture of the beginning comes back as a step of its own.  No step when it is there.
    if (group.held) {
        // If the slot already equals the starting picture, commit sees no change and records
        // nothing.
        replacePicture(group.slot, group.picture, cancelName);
    } else {
        deletePicture(group.slot);
    }
}

void BadgeDocument::changeEdition(varnel::Language from, varnel::Language to,
                                  const varnel::BadgeProject* converted, const QString& stepName,
                                  bool plainAscii) {
    // Cleanliness is read before the step is recorded, so that a plain-ASCII change can restore it
    // afterwards.
    const bool wasClean = history_.isClean();
    if (converted != nullptr) {
        editor_.project().texts = converted->texts;
    }
    editor_.project().edition = to;
    varnel::EditStep step;
    step.kind = EditKind::Named;
    step.name = stepName.toStdString();
    step.before = present_;
    step.after = varnel::ProjectContent::of(project(), &present_);
    step.editionBefore = from;
    step.editionAfter = to;
    // The after content is copied here because step is moved into the history next.
    const varnel::ProjectContent now = step.after;
    history_.record(std::move(step));
    if (plainAscii && wasClean) {
        history_.markClean();
    }
    // The edition switches before announce, so views get editionChanged before the text signals
    // and read the texts in the new edition.
    setEdition(to);
    const varnel::ProjectContent was = std::exchange(present_, now);
    announce(was, present_);
    refreshModified();
    emit historyChanged();
}

void BadgeDocument::putEditionBack(std::optional<varnel::Language> edition) {
    // Steps that recorded no edition leave the current one as it is.
    if (edition) {
        editor_.project().edition = *edition;
        setEdition(*edition);
    }
}
