/*
 * Tests EditHistory's undo list: consecutive typing in one slot merging into one step, the clean
 * state following a saved position through undo, redo and lost branches, step-count and byte
 * limits dropping the oldest steps, and which project fields a ProjectContent snapshot carries.
 * Every step is built from before and after snapshots of a BadgeProject. The history is driven
 * only through record, undo, redo, closeStep, markClean and clear.
 */
#include "project/edit_history.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

// A step that changes slot 1's text from `from` to `to`.
EditStep typing(const std::string& from, const std::string& to, int slot = 1,
                EditKind kind = EditKind::Typing) {
    // One throwaway project is edited between two ProjectContent::of calls, and each caret sits at
    // the end of its text, so typing("", "a") moves the caret from 0 to 1.
    BadgeProject project;
    EditStep step;
    step.kind = kind;
    step.slot = slot;
    project.text(slot) = from;
    step.before = ProjectContent::of(project);
    project.text(slot) = to;
    step.after = ProjectContent::of(project);
    step.caretBefore = from.size();
    step.caretAfter = to.size();
    return step;
}

TEST(EditHistory, TypingInOneFieldMergesUntilSomethingElseHappens) {
    struct Case {
        const char* what;
        void (*between)(EditHistory&);  // what happens between two keystrokes in slot 1
        EditStep second;                // the second keystroke, "a" -> "ab"
        std::size_t steps;
    };
    const Case cases[] = {
        {"typing on", [](EditHistory&) {}, typing("a", "ab"), 1},
        {"another field", [](EditHistory&) {}, typing("", "b", 2), 2},
        {"the step was closed", [](EditHistory& h) { h.closeStep(); }, typing("a", "ab"), 2},
        {"saved in between", [](EditHistory& h) { h.markClean(); }, typing("a", "ab"), 2},
        {"undone and redone",
         [](EditHistory& h) {
             // Undo followed by redo lands on the same state, yet it still stops the next
             // keystroke from merging.
             h.undo();
             h.redo();
         },
         typing("a", "ab"), 2},
        {"another kind in the same slot", [](EditHistory&) {},
         typing("a", "ab", 1, EditKind::Symbol), 2},
    };
    // Each case records "" to "a" as mergeable, runs the action in between, then records "a" to
    // "ab", which is offered as mergeable only when its kind is Typing. The steps count is 1 only
    // when the two merged, and index() equal to size() shows the cursor after the newest step.
    for (const Case& c : cases) {
        EditHistory history;
        history.record(typing("", "a"), true);
        c.between(history);
        history.record(c.second, c.second.kind == EditKind::Typing);
        EXPECT_EQ(history.size(), c.steps) << c.what;
        EXPECT_EQ(history.index(), c.steps) << c.what;
    }

    EditHistory history;
    history.record(typing("", "a"), true);
    history.record(typing("a", "ab"), true);
    // The merged step takes its before state and caretBefore from the first keystroke and its
    // after state and caretAfter from the second.
    const EditStep* merged = history.nextUndo();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->before.texts[0], "");
    EXPECT_EQ(merged->after.texts[0], "ab");
    EXPECT_EQ(merged->caretBefore, 0u);
    EXPECT_EQ(merged->caretAfter, 2u);

    // Typed and deleted again: the step changes nothing and goes.
    history.record(typing("ab", "a"), true);
    history.record(typing("a", ""), true);
    // Once the empty step is removed the history is back at its opened state, so it reads as
    // clean.
    EXPECT_EQ(history.size(), 0u);
    EXPECT_TRUE(history.isClean());
}

TEST(EditHistory, CleanStateFollowsUndoRedoSaveAndLostBranches) {
    EditHistory history;
    EXPECT_TRUE(history.isClean());
    // Recorded without the merge flag, the two keystrokes stay separate steps, as the two
    // successful undo calls below show.
    history.record(typing("", "a"));
    history.record(typing("a", "ab"));
    EXPECT_FALSE(history.isClean());

    ASSERT_NE(history.undo(), nullptr);
    ASSERT_NE(history.undo(), nullptr);
    EXPECT_TRUE(history.isClean()) << "back to the state opened";
    EXPECT_EQ(history.undo(), nullptr);
    ASSERT_NE(history.redo(), nullptr);
    EXPECT_FALSE(history.isClean());
    history.markClean();  // saved after the first step
    EXPECT_TRUE(history.isClean());
    history.undo();
    EXPECT_FALSE(history.isClean()) << "undone past the save";
    history.redo();
    EXPECT_TRUE(history.isClean());
    history.redo();
    EXPECT_FALSE(history.isClean());
    EXPECT_EQ(history.redo(), nullptr);

    // A new step after undoing past the save: the saved state can no longer come back.
    history.undo();
    history.undo();
    // A new step after undoing drops the redo branch that held the saved position, so no index
    // reads as clean after this, not even after undoing back.
    history.record(typing("", "x"));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.isClean());
    history.undo();
    EXPECT_FALSE(history.isClean());

    history.clear();
    EXPECT_TRUE(history.isClean());
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.bytes(), 0u);
}

TEST(EditHistory, OldestStepsGoWhenALimitIsPassed) {
    // Three steps and a 1 MiB budget: only the step count can bite here.
    EditHistory bySteps(EditHistory::Limits{3, 1u << 20});
    for (int i = 0; i < 5; ++i) {
        bySteps.record(typing(std::string(static_cast<std::size_t>(i), 'a'),
                              std::string(static_cast<std::size_t>(i + 1), 'a')));
    }
    EXPECT_EQ(bySteps.size(), 3u);
    // Of the five steps up to "aaaaa" the newest three are kept, so undo reaches back only as far
    // as "aa".
    EXPECT_EQ(bySteps.nextUndo()->after.texts[0], "aaaaa");
    int undone = 0;
    while (bySteps.undo() != nullptr) {
        ++undone;
    }
    EXPECT_EQ(undone, 3);
    EXPECT_FALSE(bySteps.isClean()) << "the opened state went with the oldest steps";

    // Pictures a step did not change are shared, and count once.
    EditHistory byBytes(EditHistory::Limits{1000, 600u * 1024});
    BadgeProject project;
    project.setPicture(7, SlotPicture(2000, 16));
    ProjectContent present = ProjectContent::of(project);
    for (int i = 0; i < 20; ++i) {
        EditStep step;
        step.kind = EditKind::Speed;
        step.before = present;
        project.speed(1) = static_cast<std::uint8_t>(i % 8);
        // Passing &present lets the unchanged picture be shared with the previous snapshot, which
        // the next check confirms.
        step.after = ProjectContent::of(project, &present);
        EXPECT_EQ(step.after.pictures[0], present.pictures[0]);
        present = step.after;
        byBytes.record(std::move(step));
    }
    EXPECT_EQ(byBytes.size(), 20u) << "twenty speed steps keep one copy of the picture";
    for (int i = 0; i < 6; ++i) {
        EditStep step;
        step.kind = EditKind::Picture;
        step.slot = 8;
        step.before = present;
        // Each picture step puts a new 2000-column picture with a different fill in slot 8, so
        // every step adds a fresh picture to the byte count.
        project.setPicture(8, SlotPicture(2000, 16, static_cast<std::uint32_t>(i)));
        step.after = ProjectContent::of(project, &present);
        present = step.after;
        byBytes.record(std::move(step));
    }
    EXPECT_LE(byBytes.bytes(), 600u * 1024);
    EXPECT_LT(byBytes.size(), 26u);
    EXPECT_EQ(byBytes.nextUndo()->kind, EditKind::Picture);
}

TEST(EditHistory, ContentLeavesSwitchesAndNameAlone) {
    BadgeProject project;
    project.text(3) = "abc";
    project.setPicture(8, SlotPicture(4, 16, SlotPicture::kLit));
    project.runSequence = "321";
    const ProjectContent content = ProjectContent::of(project);

    BadgeProject other;
    other.enableMask = 0x0F;
    other.documentName = "/tmp/x.bge";
    // applyTo writes texts, pictures and run sequence but keeps the target's enable mask and
    // document name, so the snapshot taken afterwards equals the original.
    content.applyTo(other);
    EXPECT_EQ(other.text(3), "abc");
    EXPECT_TRUE(other.holdsPicture(8));
    EXPECT_EQ(other.picture(8), project.picture(8));
    EXPECT_EQ(other.runSequence, "321");
    EXPECT_EQ(other.enableMask, 0x0F);
    EXPECT_EQ(other.documentName, "/tmp/x.bge");
    EXPECT_TRUE(ProjectContent::of(other) == content);
}

}  // namespace
}  // namespace varnel
