/*
 * Records undo steps as whole snapshots of a project's texts, pictures, flags, speeds, actions and
 * run sequence. ProjectContent::of takes a snapshot and reuses a neighbour's picture pointer when
 * the picture is equal, so unchanged pictures are shared between steps; applyTo writes a snapshot
 * back. EditHistory holds its steps oldest first. index_ counts the steps done, clean_ is the
 * index at which the project was saved, and open_ lets the newest step absorb the next mergeable
 * one. A running byte estimate keeps the history within its step and byte limits.
 */
#include "project/edit_history.h"

#include <utility>

namespace varnel {

namespace {

const SlotPicture& noPicture() {
    static const SlotPicture none;
    return none;
}

// An estimate only: the fixed struct size plus the text bytes; pictures are counted in stepBytes.
std::size_t contentTextBytes(const ProjectContent& content) {
    std::size_t bytes = sizeof(ProjectContent) + content.runSequence.size();
    for (const std::string& text : content.texts) {
        bytes += text.size();
    }
    return bytes;
}

// Four bytes per width-by-height position: 48 by 16 counts 3072.
std::size_t pictureBytes(const SlotPicture& picture) {
    return static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()) *
           sizeof(std::uint32_t);
}

}  // namespace

ProjectContent ProjectContent::of(const BadgeProject& project, const ProjectContent* sharing) {
    ProjectContent content;
    content.texts = project.texts;
    for (std::size_t i = 0; i < content.pictures.size(); ++i) {
        const SlotPicture& picture = project.pictures[i];
        // Reusing the pointer of an equal picture is what lets stepBytes tell a changed picture by
        // comparing pointers.
        if (sharing != nullptr && sharing->pictures[i] && *sharing->pictures[i] == picture) {
            content.pictures[i] = sharing->pictures[i];
        } else if (picture.hasColumns() || picture.height() > 0) {
            content.pictures[i] = std::make_shared<const SlotPicture>(picture);
        }
    }
    content.pictureFlags = project.pictureFlags;
    content.speeds = project.speeds;
    content.actions = project.actions;
    content.runSequence = project.runSequence;
    return content;
}

void ProjectContent::applyTo(BadgeProject& project) const {
    project.texts = texts;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        project.pictures[i] = pictures[i] ? *pictures[i] : SlotPicture();
    }
    project.pictureFlags = pictureFlags;
    project.speeds = speeds;
    project.actions = actions;
    project.runSequence = runSequence;
}

const SlotPicture& ProjectContent::picture(int slot) const {
    const auto& held = pictures.at(static_cast<std::size_t>(slot - 7));
    return held ? *held : noPicture();
}

bool ProjectContent::operator==(const ProjectContent& other) const {
    return texts == other.texts && picture(7) == other.picture(7) &&
           picture(8) == other.picture(8) && pictureFlags == other.pictureFlags &&
           speeds == other.speeds && actions == other.actions && runSequence == other.runSequence;
}

std::size_t EditHistory::stepBytes(const EditStep& step) {
    std::size_t bytes = sizeof(EditStep) + step.name.size() + contentTextBytes(step.before) +
                        contentTextBytes(step.after);
    // A picture the step did not change is shared with the steps around it; one it changed is
    // held by this step.
    for (std::size_t i = 0; i < step.after.pictures.size(); ++i) {
        if (step.before.pictures[i] != step.after.pictures[i] && step.after.pictures[i]) {
            bytes += pictureBytes(*step.after.pictures[i]);
        }
    }
    return bytes;
}

void EditHistory::record(EditStep step, bool mergeable) {
    // Whatever could be redone is gone; a save that lay among those steps cannot come back.
    while (steps_.size() > index_) {
        bytes_ -= stepBytes(steps_.back());
        steps_.pop_back();
        open_ = false;
    }
    if (clean_ != kUnreachable && clean_ > index_) {
        clean_ = kUnreachable;
    }

    // No merge into the step that leads to the save point (clean_ == index_), or undoing it would
    // no longer reach the saved state.
    if (mergeable && open_ && !steps_.empty() && clean_ != index_) {
        EditStep& newest = steps_.back();
        // Only steps of the same kind and slot merge: typing in slot 2 and then in slot 3 gives
        // two steps.
        if (newest.kind == step.kind && newest.slot == step.slot) {
            bytes_ -= stepBytes(newest);
            newest.after = std::move(step.after);
            newest.caretAfter = step.caretAfter;
            if (newest.after == newest.before) {
                // Typed and taken back again: the step changes nothing.
                steps_.pop_back();
                --index_;
                open_ = false;
                return;
            }
            bytes_ += stepBytes(newest);
            return;
        }
    }

    bytes_ += stepBytes(step);
    steps_.push_back(std::move(step));
    index_ = steps_.size();
    open_ = mergeable;
    // At least one step is kept, even when it alone exceeds the byte limit.
    while (steps_.size() > 1 && (steps_.size() > limits_.steps || bytes_ > limits_.bytes)) {
        dropOldest();
    }
}

void EditHistory::dropOldest() {
    bytes_ -= stepBytes(steps_.front());
    steps_.pop_front();
    --index_;
    if (clean_ != kUnreachable) {
        // A save point at 0 lay before the dropped step and can no longer be reached.
        clean_ = clean_ == 0 ? kUnreachable : clean_ - 1;
    }
}

const EditStep* EditHistory::nextUndo() const {
    // The step at index_ - 1 is the last one done.
    return canUndo() ? &steps_[index_ - 1] : nullptr;
}

const EditStep* EditHistory::nextRedo() const {
    return canRedo() ? &steps_[index_] : nullptr;
}

const EditStep* EditHistory::undo() {
    if (!canUndo()) {
        return nullptr;
    }
    // After an undo or redo, the next edit starts a new step instead of merging.
    open_ = false;
    --index_;
    return &steps_[index_];
}

const EditStep* EditHistory::redo() {
    if (!canRedo()) {
        return nullptr;
    }
    open_ = false;
    ++index_;
    return &steps_[index_ - 1];
}

void EditHistory::markClean() {
    clean_ = index_;
    open_ = false;
}

void EditHistory::clear() {
    steps_.clear();
    index_ = 0;
    clean_ = 0;
    bytes_ = 0;
    open_ = false;
}

void EditHistory::clearUnsaved() {
    clear();
    // With clean_ at kUnreachable, no index matches the save point until markClean is called.
    clean_ = kUnreachable;
}

}  // namespace varnel
