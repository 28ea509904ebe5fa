#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "project/badge_project.h"
#include "project/slot_picture.h"

namespace varnel {

// What a person changed, as the Undo and Redo items name it.
enum class EditKind {
    Typing,         // typing, pasting, cutting or deleting in one message field
    Symbol,         // a symbol code from the tool bar or the menus
    InputChars,     // a character from the character picker
    Speed,          // a speed step
    Action,         // an action step
    Picture,        // a picture loaded into slot 7 or 8
    DeletePicture,  // "Del" on slot 7 or 8
    RunSequence,    // typing in the run-sequence field, and its cleaning when the field is left
    Named,          // a step another view makes and names itself (EditStep::name)
};

// The part of a project that edits change and the history takes back: everything but the
// on/off switches of the slots and the document name.  Pictures are held shared, so the
// snapshots of a long history keep one copy of a picture no step changed.
struct ProjectContent {
    std::array<std::string, kTextSlotCount> texts;
    std::array<std::shared_ptr<const SlotPicture>, 2> pictures;
    std::uint8_t pictureFlags = 0;
    std::array<std::uint8_t, kSlotCount> speeds{};
    std::array<std::uint8_t, kSlotCount> actions{};
    std::string runSequence;

    // A snapshot of `project`; pictures equal to those of `sharing` are taken from it.
    static ProjectContent of(const BadgeProject& project, const ProjectContent* sharing = nullptr);
    // Puts the snapshot into `project`; its switches and name stay.
    void applyTo(BadgeProject& project) const;

    const SlotPicture& picture(int slot) const;
    bool operator==(const ProjectContent& other) const;
};

// One step of the history: the content before and after it, the slot it happened in and where
// the caret of that slot's field stood before and after (UTF-16 units of what the field shows).
struct EditStep {
    EditKind kind = EditKind::Typing;
    std::string name;  // Named: the step's name as the view that made it gave it
    int slot = 0;      // 1..8; 0 for the run sequence
    std::size_t caretBefore = 0;
    std::size_t caretAfter = 0;
    ProjectContent before;
    ProjectContent after;
    // A change of the edition the texts are held in: the edition before and after it, which
    // undo and redo put back with the texts (nothing for every other step).
    std::optional<Language> editionBefore;
    std::optional<Language> editionAfter;
    // The group of steps (one window's session on a picture) the step was made in; 0 for none.
    int group = 0;
};

// The undo history of one document: a bounded list of steps, the place of the present among
// them and the place where the document was last saved or opened ("clean").  It records steps
// that have already happened; undoing and redoing hand back the step whose content to put back.
class EditHistory {
  public:
    struct Limits {
        std::size_t steps = 1000;
        std::size_t bytes = 16u << 20;
    };

    EditHistory() = default;
    explicit EditHistory(Limits limits) : limits_(limits) {}

    // Records a step that has happened; the steps that could be redone are gone.  A `mergeable`
    // step (typing) joins the newest step when that one is still open and of the same kind and
    // slot, and the document was not saved since; a merged step that brings the content back to
    // where it started is dropped.  The oldest steps go when a limit is passed.
    void record(EditStep step, bool mergeable = false);
    // The next step, even a mergeable one, starts afresh (the person moved to another field).
    void closeStep() { open_ = false; }

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < steps_.size(); }
    // The step Undo or Redo would take back or bring again; nullptr when there is none.
    const EditStep* nextUndo() const;
    const EditStep* nextRedo() const;
    // Moves the present one step back or forward and returns the step: put its `before`
    // (undo) or `after` (redo) into the project.  nullptr when there is none.
    const EditStep* undo();
    const EditStep* redo();

    // The document was saved: the present is its clean state.
    void markClean();
    // Whether the present is the state last saved or opened.
    bool isClean() const { return clean_ == index_; }
    // A new or opened document: no steps, and the present is clean.
    void clear();
    // A document recovered from unsaved work: no steps, and no state is the saved one.
    void clearUnsaved();

    std::size_t size() const { return steps_.size(); }
    std::size_t index() const { return index_; }
    // What the steps hold, about: their texts, and the pictures a step changed.
    std::size_t bytes() const { return bytes_; }

  private:
    static constexpr std::size_t kUnreachable = static_cast<std::size_t>(-1);
    static std::size_t stepBytes(const EditStep& step);
    void dropOldest();

    Limits limits_;
    std::deque<EditStep> steps_;
    std::size_t index_ = 0;
    std::size_t clean_ = 0;
    std::size_t bytes_ = 0;
    bool open_ = false;
};

}  // namespace varnel
