// The document's commands and its history, without a window: each command as a step that can
// be undone and redone, merging, the modified flag and the clean state.

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <string>

#include "document/badge_document.h"

namespace {

using varnel::EditKind;

// Saving, as the file commands leave the document: written, so no longer modified.
void save(BadgeDocument& document) {
    document.saved(document.documentName(), document.project().edition);
}

varnel::SlotPicture stripes(int width) {
    varnel::SlotPicture picture(width, 16);
    for (int x = 0; x < width; x += 2) {
        picture.set(x, 3, varnel::SlotPicture::kLit);
    }
    return picture;
}

struct Command {
    const char* name;
    EditKind kind;
    std::function<void(BadgeDocument&)> run;
    const char* signal;  // the signal that tells the views of it
};

}  // namespace

class BadgeDocumentTest : public QObject {
    Q_OBJECT

  private slots:
    void everyCommandIsOneStepThatUndoesAndRedoes() {
        const Command commands[] = {
            {"typing", EditKind::Typing, [](BadgeDocument& d) { d.typeText(2, u"Hi", 0); },
             SIGNAL(textChanged(int))},
            {"symbol", EditKind::Symbol, [](BadgeDocument& d) { d.insertCode(3, 0, "~H"); },
             SIGNAL(textChanged(int))},
            {"input chars", EditKind::InputChars,
             [](BadgeDocument& d) { d.insertCode(1, 0, "A", EditKind::InputChars); },
             SIGNAL(textChanged(int))},
            {"replaced text", EditKind::Named,
             [](BadgeDocument& d) { d.replaceText(6, u"whole", QStringLiteral("Studio")); },
             SIGNAL(textChanged(int))},
            {"speed", EditKind::Speed, [](BadgeDocument& d) { d.stepSpeed(8); },
             SIGNAL(slotSettingsChanged(int))},
            {"action", EditKind::Action, [](BadgeDocument& d) { d.stepAction(1); },
             SIGNAL(slotSettingsChanged(int))},
            {"picture", EditKind::Picture, [](BadgeDocument& d) { d.loadPicture(7, stripes(30)); },
             SIGNAL(pictureChanged(int))},
            {"replaced picture", EditKind::Named,
             [](BadgeDocument& d) { d.replacePicture(8, stripes(12), QStringLiteral("Draw")); },
             SIGNAL(pictureChanged(int))},
            {"run sequence", EditKind::RunSequence,
             [](BadgeDocument& d) { d.typeRunSequence("21", 8); }, SIGNAL(runSequenceChanged())},
        };
        for (const Command& command : commands) {
            BadgeDocument document;
            document.loadPicture(8, stripes(4));  // so Del has something to delete below
            save(document);
            const varnel::BadgeProject opened = document.project();
            const std::size_t steps = document.history().size();
            QSignalSpy told(&document, command.signal);
            QSignalSpy modified(&document, SIGNAL(modifiedChanged(bool)));

            command.run(document);
            QVERIFY2(document.modified(), command.name);
            QCOMPARE(told.size(), 1);
            QCOMPARE(modified.size(), 1);
            QCOMPARE(document.history().size(), steps + 1);
            QCOMPARE(document.history().nextUndo()->kind, command.kind);
            const varnel::BadgeProject done = document.project();

            QVERIFY(document.undo().has_value());
            QVERIFY2(varnel::ProjectContent::of(document.project()) ==
                         varnel::ProjectContent::of(opened),
                     command.name);
            QVERIFY2(!document.modified(), command.name);
            QCOMPARE(told.size(), 2);
            QVERIFY(document.redo().has_value());
            QVERIFY2(
                varnel::ProjectContent::of(document.project()) == varnel::ProjectContent::of(done),
                command.name);
            QVERIFY(document.modified());

            // Saved here: undoing now leaves the saved state, and redoing comes back to it.
            save(document);
            QVERIFY(!document.modified());
            document.undo();
            QVERIFY2(document.modified(), command.name);
            document.redo();
            QVERIFY2(!document.modified(), command.name);
            QCOMPARE(modified.size(), 6);
        }

        // Del, and Del of an empty slot, which is no step at all.
        BadgeDocument document;
        document.loadPicture(7, stripes(6));
        document.deletePicture(7);
        document.deletePicture(7);
        QCOMPARE(document.history().size(), 2u);
        QCOMPARE(document.history().nextUndo()->kind, EditKind::DeletePicture);
        document.undo();
        QVERIFY(document.project().holdsPicture(7));
        QCOMPARE(document.project().picture(7).width(), 6);
    }

    void stepsMergeWhileOneFieldIsTyped() {
        BadgeDocument document;
        document.typeText(1, u"a", 0);
        document.typeText(1, u"ab", 1);
        document.typeText(1, u"abc", 2);
        QCOMPARE(document.history().size(), 1u);
        document.typeText(2, u"x", 0);
        QCOMPARE(document.history().size(), 2u);  // another field
        document.endTyping();
        document.typeText(2, u"xy", 1);
        QCOMPARE(document.history().size(), 3u);  // the field was left
        document.stepSpeed(2);
        document.typeText(2, u"xyz", 2);
        QCOMPARE(document.history().size(), 5u);  // a command in between

        // The run sequence: typing and its cleaning when the field is left are one step.
        document.typeRunSequence("1234567", 8);
        document.typeRunSequence("", 7);
        QCOMPARE(document.leaveRunSequence(), std::string("12345678"));
        QCOMPARE(document.history().size(), 5u);  // typed and cleaned back to what it was
        document.typeRunSequence("3", 8);
        document.leaveRunSequence();
        QCOMPARE(document.history().size(), 6u);
        const std::optional<BadgeDocument::Place> place = document.undo();
        QVERIFY(place.has_value());
        QCOMPARE(place->kind, EditKind::RunSequence);
        QCOMPARE(document.project().runSequence, std::string("12345678"));

        // Undo restores the caret where the typing began.
        const std::optional<BadgeDocument::Place> typed = document.undo();
        QVERIFY(typed.has_value());
        QCOMPARE(typed->slot, 2);
        QCOMPARE(typed->caret, 2u);
    }

    void refusedEditsSwitchesAndLanguageAreNoSteps() {
        BadgeDocument document(nullptr);
        document.startIn(varnel::Language::English);
        QSignalSpy history(&document, SIGNAL(historyChanged()));
        QSignalSpy shown(&document, SIGNAL(textChanged(int)));
        // A character code page 1252 cannot hold: the field is told to show the text again.
        const auto refused = document.typeText(1, u"日", 0);
        QCOMPARE(refused.outcome, BadgeDocument::TextEdit::Outcome::NotTyped);
        QCOMPARE(shown.size(), 1);
        document.setSlotEnabled(4, false);
        QVERIFY(!document.slotEnabled(4));
        QCOMPARE(document.history().size(), 0u);
        QVERIFY(!document.modified());
        QCOMPARE(history.size(), 0);

        // Undoing keeps the switches as they are now.
        document.typeText(1, u"a", 0);
        document.setSlotEnabled(1, false);
        document.undo();
        QVERIFY(!document.slotEnabled(1));
        QVERIFY(!document.slotEnabled(4));
    }

    void newOrOpenedProjectStartsAFreshHistory() {
        BadgeDocument document;
        document.typeText(1, u"abc", 0);
        document.stepAction(3);
        QSignalSpy replaced(&document, SIGNAL(projectReplaced()));
        QSignalSpy named(&document, SIGNAL(documentNameChanged()));
        QSignalSpy edition(&document, SIGNAL(editionChanged()));
        varnel::BadgeProject opened;
        opened.documentName = "/tmp/opened.bge";
        opened.text(2) = "opened";
        document.replace(opened, varnel::Language::Russian);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(named.size(), 1);
        QCOMPARE(edition.size(), 1);
        QCOMPARE(document.edition(), varnel::Language::Russian);
        QVERIFY(!document.canUndo());
        QVERIFY(!document.modified());
        document.typeText(2, u"opened!", 6);
        document.undo();
        QCOMPARE(document.project().text(2), std::string("opened"));
        QVERIFY(!document.modified());
        // Nothing given: the texts stay in the edition they are in.
        document.replace(varnel::BadgeProject(), std::nullopt);
        QCOMPARE(document.edition(), varnel::Language::Russian);
        QCOMPARE(edition.size(), 1);
    }

    // A group of steps (the picture studio's) is taken back as if none had been made: with Undo
    // while its steps are the last of the history, by putting the picture of its beginning back
    // as one step when another step came between them, and by emptying a slot that held none.
    void aGroupOfStepsIsTakenBackAsIfNeverMade() {
        struct Case {
            const char* what;
            bool heldBefore;
            bool otherStepBetween;
        };
        const Case cases[] = {
            {"its own steps: undone", true, false},
            {"a step between: the picture put back", true, true},
            {"an empty slot: emptied again", false, true},
        };
        for (const Case& c : cases) {
            BadgeDocument document;
            if (c.heldBefore) {
                document.loadPicture(7, stripes(10));
            }
            document.typeText(1, u"x", 0);
            const varnel::BadgeProject before = document.project();
            const std::size_t steps = document.history().size();
            const int group = document.beginGroup(7);
            document.groupStep(group, stripes(20), QStringLiteral("Pencil"));
            if (c.otherStepBetween) {
                document.stepSpeed(2);
            }
            document.groupStep(group, stripes(30), QStringLiteral("Line"));
            document.revertGroup(group, QStringLiteral("Cancel"));
            QVERIFY2(document.project().holdsPicture(7) == c.heldBefore, c.what);
            QVERIFY2(document.project().picture(7) == before.picture(7), c.what);
            QCOMPARE(document.project().text(1), std::string("x"));
            if (!c.otherStepBetween) {
                QVERIFY2(document.history().index() == steps, c.what);
            } else {
                QCOMPARE(document.project().speed(2), std::uint8_t{0});  // the other step stays
                QVERIFY2(document.canUndo(), c.what);
            }
        }
        // Kept steps stay, and a group that ended is taken back no more.
        BadgeDocument document;
        const int group = document.beginGroup(8);
        document.groupStep(group, stripes(12), QStringLiteral("Pencil"));
        document.endGroup(group);
        document.revertGroup(group, QStringLiteral("Cancel"));
        QCOMPARE(document.project().picture(8).width(), 12);
        QVERIFY(document.modified());
    }

    // A group undoes and redoes its own steps and no other: not those from before it began,
    // not one another window made between, not those of another group.
    void aGroupUndoesAndRedoesOnlyItsOwnSteps() {
        BadgeDocument document;
        document.typeText(1, u"x", 0);
        const int group = document.beginGroup(7);
        const int other = document.beginGroup(8);
        QVERIFY(!document.groupCanUndo(group));
        document.groupUndo(group);  // the typing stays
        QCOMPARE(document.project().text(1), std::string("x"));

        document.groupStep(group, stripes(20), QStringLiteral("Pencil"));
        document.groupStep(group, stripes(30), QStringLiteral("Line"));
        QVERIFY(document.groupCanUndo(group));
        QVERIFY(!document.groupCanUndo(other));
        document.groupUndo(group);
        QCOMPARE(document.project().picture(7).width(), 20);
        QVERIFY(document.groupCanRedo(group));
        QCOMPARE(document.redoStepName(), QStringLiteral("Line"));
        document.groupRedo(group);
        QCOMPARE(document.project().picture(7).width(), 30);
        document.groupUndo(group);
        document.groupUndo(group);
        QVERIFY(!document.project().holdsPicture(7));
        QVERIFY(!document.groupCanUndo(group));
        QCOMPARE(document.project().text(1), std::string("x"));

        // A step of another window on top: the group's steps under it wait for the history.
        document.groupRedo(group);
        document.stepSpeed(2);
        const std::uint8_t speed = document.project().speed(2);
        QVERIFY(!document.groupCanUndo(group));
        document.groupUndo(group);
        QCOMPARE(document.project().speed(2), speed);
        QCOMPARE(document.project().picture(7).width(), 20);
    }

    // Cancel puts back what the slot held when the group began, whatever the group's own Undo
    // and Redo did meanwhile, and keeps every step that was not the group's.
    void cancelAfterTheGroupsUndoAndRedoGoesBackToItsBeginning() {
        struct Case {
            const char* what;
            std::function<void(BadgeDocument&, int group)> run;
        };
        const Case cases[] = {
            {"undone once", [](BadgeDocument& d, int) { d.undo(); }},
            {"undone to the beginning and past it (nothing more)",
             [](BadgeDocument& d, int g) {
                 for (int i = 0; i < 4; ++i) {
                     d.groupUndo(g);
                 }
             }},
            {"undone and redone",
             [](BadgeDocument& d, int g) {
                 d.groupUndo(g);
                 d.groupUndo(g);
                 d.groupRedo(g);
             }},
            {"undone, then drawn anew",
             [](BadgeDocument& d, int g) {
                 d.groupUndo(g);
                 d.groupStep(g, stripes(40), QStringLiteral("Fill"));
             }},
            {"undone, then a step of another window",
             [](BadgeDocument& d, int g) {
                 d.groupUndo(g);
                 d.stepSpeed(3);
             }},
        };
        for (const Case& c : cases) {
            BadgeDocument document;
            document.loadPicture(7, stripes(10));
            document.typeText(1, u"x", 0);
            const std::size_t steps = document.history().index();
            const int group = document.beginGroup(7);
            document.groupStep(group, stripes(20), QStringLiteral("Pencil"));
            document.groupStep(group, stripes(30), QStringLiteral("Line"));
            c.run(document, group);
            const std::uint8_t speed = document.project().speed(3);
            const bool otherStep = speed != varnel::BadgeProject().speed(3);
            document.revertGroup(group, QStringLiteral("Cancel"));
            QVERIFY2(document.project().picture(7) == stripes(10), c.what);
            QVERIFY2(document.project().holdsPicture(7), c.what);
            QCOMPARE(document.project().text(1), std::string("x"));
            QCOMPARE(document.project().speed(3), speed);
            if (!otherStep) {
                QVERIFY2(document.history().index() == steps, c.what);
            }
        }
    }

    // The slot changed by something else than the group's steps (its earlier load undone in
    // another window, a document opened) is what Cancel goes back to: Cancel never brings back
    // what was undone or replaced elsewhere.
    void aChangeElsewhereIsWhatCancelGoesBackTo() {
        BadgeDocument document;
        document.loadPicture(8, stripes(10));
        const int group = document.beginGroup(8);
        document.groupStep(group, stripes(20), QStringLiteral("Pencil"));
        document.undo();  // the pencil, by the main window
        document.undo();  // the load from before the group
        QVERIFY(!document.project().holdsPicture(8));
        document.groupStep(group, stripes(30), QStringLiteral("Pencil"));
        document.revertGroup(group, QStringLiteral("Cancel"));
        QVERIFY(!document.project().holdsPicture(8));
        QVERIFY(!document.modified());

        const int next = document.beginGroup(8);
        document.groupStep(next, stripes(20), QStringLiteral("Pencil"));
        varnel::BadgeProject opened;
        opened.setPicture(8, stripes(6));
        document.replace(opened, std::nullopt);
        document.revertGroup(next, QStringLiteral("Cancel"));
        QCOMPARE(document.project().picture(8).width(), 6);
        QVERIFY(!document.modified());
    }

    // With the history at its limit every step drops the oldest one; Cancel still takes back
    // every step of the group.
    void cancelTakesEveryStepBackWithTheHistoryFull() {
        BadgeDocument document;
        for (int i = 0; i < 1000; ++i) {
            document.stepSpeed(1 + i % 6);
        }
        const varnel::BadgeProject before = document.project();
        const int group = document.beginGroup(7);
        for (int width = 20; width < 25; ++width) {
            document.groupStep(group, stripes(width), QStringLiteral("Pencil"));
        }
        document.revertGroup(group, QStringLiteral("Cancel"));
        QVERIFY(!document.project().holdsPicture(7));
        QVERIFY(!document.project().picture(7).hasColumns());
        QVERIFY(document.project().speeds == before.speeds);
    }

    // A save makes the state it wrote the clean one and names the document.
    void aSaveIsTheNewCleanState() {
        BadgeDocument document;
        QSignalSpy named(&document, SIGNAL(documentNameChanged()));
        document.typeText(1, u"abc", 0);
        QVERIFY(document.modified());
        document.saved("/tmp/a.bge", varnel::Language::Japanese);
        QVERIFY(!document.modified());
        QCOMPARE(named.size(), 1);
        QCOMPARE(document.project().edition, std::optional(varnel::Language::Japanese));
        document.undo();
        QVERIFY(document.modified());
        document.redo();
        QVERIFY(!document.modified());
    }
};

QTEST_GUILESS_MAIN(BadgeDocumentTest)
#include "badge_document_test.moc"
