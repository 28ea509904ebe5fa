#include "project/project_editor.h"

#include <gtest/gtest.h>

#include "project/edit_history.h"

#include <string>

namespace varnel {
namespace {

using Outcome = ProjectEditor::TextEdit::Outcome;

ProjectEditor editorWith(Language language, int slot, const std::string& text) {
    ProjectEditor editor(language);
    editor.project().text(slot) = text;
    return editor;
}

// Whether the editor's project differs from `before` in what a document's history keeps: a
// document records a step, and counts as modified, only then.
bool changedSince(const ProjectContent& before, const ProjectEditor& editor) {
    return !(ProjectContent::of(editor.project()) == before);
}

TEST(ProjectEditor, OnlyChangesThatHappenChangeTheContent) {
    ProjectEditor editor;
    const ProjectContent fresh = ProjectContent::of(editor.project());
    editor.setSlotEnabled(3, false);
    EXPECT_EQ(editor.project().enableMask, 0xFB);
    EXPECT_FALSE(changedSince(fresh, editor)) << "switching a slot is no edit";

    editor.deletePicture(7);
    EXPECT_FALSE(changedSince(fresh, editor)) << "deleting no picture changes nothing";
    EXPECT_EQ(editor.leaveRunSequence(), "12345678");
    EXPECT_FALSE(changedSince(fresh, editor)) << "leaving a clean run sequence changes nothing";
    EXPECT_EQ(editor.editText(1, u"").outcome, Outcome::Taken);
    EXPECT_FALSE(changedSince(fresh, editor));
    EXPECT_EQ(editor.insertCode(2, 0, std::string_view("\0~", 2)).outcome, Outcome::Taken);
    EXPECT_EQ(editor.project().text(2), "");
    EXPECT_FALSE(changedSince(fresh, editor)) << "an empty code inserts nothing";

    struct Change {
        const char* what;
        void (*apply)(ProjectEditor&);
    };
    const Change changes[] = {
        {"speed", [](ProjectEditor& e) { e.stepSpeed(8); }},
        {"action", [](ProjectEditor& e) { e.stepAction(1); }},
        {"typing", [](ProjectEditor& e) { e.editText(4, u"a"); }},
        {"code", [](ProjectEditor& e) { e.insertCode(6, 0, "~H"); }},
        {"run sequence", [](ProjectEditor& e) { e.editRunSequence("1"); }},
        {"picture", [](ProjectEditor& e) { e.setPicture(8, SlotPicture(3, 16)); }},
    };
    for (const Change& change : changes) {
        ProjectEditor other;
        change.apply(other);
        EXPECT_TRUE(changedSince(fresh, other)) << change.what;
    }
    editor.setPicture(7, SlotPicture(20, 16));
    const ProjectContent withPicture = ProjectContent::of(editor.project());
    editor.deletePicture(7);
    EXPECT_TRUE(changedSince(withPicture, editor));
    EXPECT_FALSE(editor.project().holdsPicture(7));
}

TEST(ProjectEditor, SpeedsAndActionsStepThroughTheirCycle) {
    ProjectEditor editor;
    EXPECT_EQ(editor.project().speed(1), 4);
    editor.stepSpeed(1);
    EXPECT_EQ(editor.project().speed(1), 0);
    editor.stepSpeed(1);
    EXPECT_EQ(editor.project().speed(1), 1);
    editor.project().action(5) = 7;  // a document can bring any value
    editor.stepAction(5);
    EXPECT_EQ(editor.project().action(5), 0);
}

// A value picked from the list: the slot takes it; picking the value it has is no change, and a
// value outside the five is taken as the first.
TEST(ProjectEditor, SpeedsAndActionsArePickedByValue) {
    ProjectEditor editor;
    const ProjectContent fresh = ProjectContent::of(editor.project());
    editor.setSpeed(2, 4);  // the value a new project has
    editor.setAction(2, editor.project().action(2));
    EXPECT_FALSE(changedSince(fresh, editor));
    editor.setSpeed(2, 1);
    editor.setAction(3, 4);
    EXPECT_TRUE(changedSince(fresh, editor));
    EXPECT_EQ(editor.project().speed(2), 1);
    EXPECT_EQ(editor.project().action(3), 4);
    EXPECT_EQ(editor.project().speed(1), 4);  // other slots keep theirs
    editor.setSpeed(8, 9);
    editor.setAction(8, 5);
    EXPECT_EQ(editor.project().speed(8), 0);
    EXPECT_EQ(editor.project().action(8), 0);
}

struct TextCase {
    const char* what;
    Language language;
    std::string before;
    std::u16string edited;
    Outcome outcome;
    std::string after;
    std::size_t caret;
};

TEST(ProjectEditor, TextsGrowTo250BytesAndWhatWouldPassIsCutAtACharacter) {
    const std::string x248(248, 'x');
    const std::u16string u248(248, u'x');
    const std::string x250(250, 'x');
    const std::u16string u250(250, u'x');
    const std::string doc(255, 'd');  // only a document brings more than 250 bytes
    const std::u16string udoc(255, u'd');
    const TextCase cases[] = {
        {"typing", Language::English, "ab", u"abc", Outcome::Taken, "abc", 3},
        {"typing in the middle", Language::English, "ac", u"abc", Outcome::Taken, "abc", 2},
        {"deleting", Language::English, "abc", u"ac", Outcome::Taken, "ac", 1},
        {"typing at the limit", Language::English, x250, u250 + u"y", Outcome::Refused, x250, 250},
        {"a double-byte character into one free byte", Language::Japanese, x248 + "x",
         u248 + u"x日", Outcome::Refused, x248 + "x", 249},
        {"a paste cut to fit", Language::Japanese, x248, u248 + u"日本語", Outcome::Cut,
         x248 + "\x93\xFA", 249},
        {"a paste into the middle, cut", Language::Korean, "a" + std::string(246, 'x') + "z",
         u"a" + std::u16string(246, u'x') + u"한국z", Outcome::Cut,
         "a" + std::string(246, 'x') + "\xC7\xD1z", 248},
        {"a selection replaced by a longer paste", Language::English, x250,
         u"xx123456" + std::u16string(244, u'x'), Outcome::Cut, "xx1234" + std::string(244, 'x'),
         6},
        {"a long document text shrinks", Language::English, doc, std::u16string(254, u'd'),
         Outcome::Taken, std::string(254, 'd'), 254},
        {"a long document text does not grow", Language::English, doc, udoc + u"e",
         Outcome::Refused, doc, 255},
        {"a long document text: replaced within its length", Language::English, doc,
         u"abc" + std::u16string(253, u'd'), Outcome::Cut, "ab" + std::string(253, 'd'), 2},
        {"a character the code page lacks", Language::English, "ab", u"aПb", Outcome::NotTyped,
         "ab", 1},
        {"a paste with one such character", Language::Japanese, "", u"日本한", Outcome::NotTyped,
         "", 0},
        {"a user-defined character the badge leaves blank", Language::Japanese, "ab", u"a\uE000b",
         Outcome::NotShown, "ab", 1},
        {"a paste with one such character", Language::Japanese, "", u"日本\uE000",
         Outcome::NotShown, "", 0},
        {"a C1 control in an undefined byte of 1252", Language::English, "", u"\u0081",
         Outcome::NotShown, "", 0},
        {"an IBM extension kanji", Language::Japanese, "ab", u"a彅b", Outcome::Taken,
         "a\xFA\x67"
         "b",
         2},
        {"a Korean extension syllable", Language::Korean, "", u"똠", Outcome::Taken, "\x8C\x63", 1},
        {"the euro sign under Chinese", Language::Chinese, "x", u"x€", Outcome::Taken, "x\x80", 2},
        {"a Cyrillic letter under Russian", Language::Russian, "ab", u"abЖ", Outcome::Taken,
         "ab\xC6", 3},
        {"an accented letter under English", Language::English, "", u"é", Outcome::Taken, "\xE9",
         1},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEditor editor = editorWith(c.language, 2, c.before);
        const ProjectContent before = ProjectContent::of(editor.project());
        const ProjectEditor::TextEdit result = editor.editText(2, c.edited);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(editor.project().text(2), c.after);
        EXPECT_EQ(result.shown, editor.slotText(2));
        EXPECT_EQ(result.caret, c.caret);
        EXPECT_EQ(changedSince(before, editor), c.after != c.before);
    }
}

TEST(ProjectEditor, ACharacterTheBadgeCannotShowIsNamed) {
    ProjectEditor editor = editorWith(Language::Japanese, 1, "");
    EXPECT_EQ(editor.editText(1, u"日\uE001").character, U'\uE001');
    // A pasted byte that forms no character is named as the replacement character.
    const ProjectEditor::TextEdit pasted = editor.editText(1, u"\xDC81");
    EXPECT_EQ(pasted.outcome, Outcome::NotShown);
    EXPECT_EQ(pasted.character, U'\xFFFD');
    EXPECT_EQ(editor.project().text(1), "");
    // What a document brought stays; only what goes in is looked at.
    editor = editorWith(Language::Russian, 1, "\xCF\xF0");
    const ProjectEditor::TextEdit typed = editor.editText(1, u"Пр!");
    EXPECT_EQ(typed.outcome, Outcome::Taken);
    EXPECT_EQ(editor.project().text(1), "\xCF\xF0!");
}

TEST(ProjectEditor, TextsKeepBytesThatFormNoCharacter) {
    // A pick from the character map that the code page does not know stays as it is, and what
    // is typed beside it goes in beside it.
    ProjectEditor editor = editorWith(Language::Japanese, 1, "\x81\x01");
    EXPECT_EQ(editor.slotText(1), u"\xDC81\x01");
    editor.editText(1, u"\xDC81\x01日");
    EXPECT_EQ(editor.project().text(1), "\x81\x01\x93\xFA");

    // A lone lead byte and a typed letter join into one character, and the caret counts it so.
    editor = editorWith(Language::Japanese, 1, "\x93");
    const ProjectEditor::TextEdit joined = editor.editText(1,
                                                           u"\xDC93"
                                                           u"A");
    EXPECT_EQ(editor.project().text(1), "\x93\x41");
    EXPECT_EQ(joined.shown.size(), 1u);
    EXPECT_EQ(joined.caret, 1u);

    // The language only changes how the bytes show.
    editor.setLanguage(Language::Russian);
    EXPECT_EQ(editor.project().text(1), "\x93\x41");
    EXPECT_EQ(editor.slotText(1), u"“A");
}

TEST(ProjectEditor, CodesGoInAtTheCaretAndStopAt249Bytes) {
    ProjectEditor editor = editorWith(Language::Japanese, 3, "\x93\xFA\x96\x7B");  // 日本
    const ProjectContent before = ProjectContent::of(editor.project());
    ProjectEditor::TextEdit result = editor.insertCode(3, 1, "~H");
    EXPECT_EQ(result.outcome, Outcome::Taken);
    EXPECT_EQ(result.caret, 3u);  // the caret counts characters, not bytes
    EXPECT_EQ(result.shown, editor.slotText(3));
    EXPECT_EQ(editor.project().text(3), "\x93\xFA~H\x96\x7B");
    EXPECT_TRUE(changedSince(before, editor));

    editor = editorWith(Language::English, 3, "AB");
    EXPECT_EQ(editor.insertCode(3, 0, "~+").caret, 2u);
    EXPECT_EQ(editor.project().text(3), "~+AB");

    editor = editorWith(Language::English, 3, std::string(248, 'x'));
    EXPECT_EQ(editor.insertCode(3, 248, "~H").caret, 250u);
    EXPECT_EQ(editor.project().text(3).size(), 250u);
    editor = editorWith(Language::English, 3, std::string(249, 'x'));
    const ProjectContent full = ProjectContent::of(editor.project());
    result = editor.insertCode(3, 0, "~H");
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.limit, ProjectEditor::TextEdit::Limit::TextBytes);
    EXPECT_EQ(editor.project().text(3), std::string(249, 'x'));
    EXPECT_FALSE(changedSince(full, editor));
}

// The character picker's bytes go in by the same rule as typing: what the badge would not
// show as typed is refused and named, whatever the map offered.
TEST(ProjectEditor, PickedCharactersFollowTheRuleOfTyping) {
    struct Case {
        Language language;
        std::string picked;
        Outcome outcome;
        char32_t named;
    };
    const Case cases[] = {
        {Language::English, "\xE9", Outcome::Taken, 0},
        {Language::Russian, "\xC6", Outcome::Taken, 0},
        {Language::Japanese, "\xB1\x01", Outcome::Taken, 0},  // a half-width katakana and a control
        {Language::Japanese, "\xF0\x40", Outcome::NotShown, U'\uE000'},  // user-defined
        {Language::English, "\x81", Outcome::NotShown, U'\u0081'},       // undefined in 1252
        {Language::Korean, "\xC9\xA1", Outcome::NotShown, U'\uE000'},    // user-defined
    };
    for (const Case& c : cases) {
        ProjectEditor editor = editorWith(c.language, 1, "a");
        const ProjectEditor::TextEdit result = editor.insertCode(1, 1, c.picked);
        EXPECT_EQ(result.outcome, c.outcome) << c.picked;
        EXPECT_EQ(result.character, c.named) << c.picked;
        EXPECT_EQ(editor.project().text(1), c.outcome == Outcome::Taken ? "a" + c.picked : "a");
    }
}

// A Japanese half-width character takes two header bytes: 125 of them fit a message beside one
// more byte, the 126th is refused however it would come in, and the refusal names the header.
// (English and Russian letters are set in runs, whose limits badge_runs_test.cpp measures.)
TEST(ProjectEditor, HalfWidthCharactersStopWhereTheHeaderIsFull) {
    using Limit = ProjectEditor::TextEdit::Limit;
    const std::string jp125(125, '\xB1');  // ｱ
    const std::u16string u125(125, u'ｱ');
    struct Case {
        const char* what;
        Language language;
        std::string before;
        std::u16string edited;
        Outcome outcome;
        Limit limit;
        std::string after;
    };
    const Case cases[] = {
        {"the 125th letter", Language::Japanese, std::string(124, '\xB1'), u125, Outcome::Taken,
         Limit::TextBytes, jp125},
        {"an ASCII byte after 125 letters", Language::Japanese, jp125, u125 + u"!", Outcome::Taken,
         Limit::TextBytes, jp125 + "!"},
        {"the 126th letter", Language::Japanese, jp125, u125 + u"ｲ", Outcome::Refused,
         Limit::Header, jp125},
        {"a paste of 200 letters", Language::Japanese, "", std::u16string(200, u'ｲ'), Outcome::Cut,
         Limit::Header, std::string(125, '\xB2')},
        {"a code letter after a tilde at the limit", Language::Japanese, jp125 + "~", u125 + u"~0",
         Outcome::Taken, Limit::TextBytes, jp125 + "~0"},
        // Deleting the "0" of "~0" would make the tilde a character of its own.
        {"a deletion that would pass the header", Language::Japanese, jp125 + "!~0", u125 + u"!~",
         Outcome::Refused, Limit::Header, jp125 + "!~0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEditor editor = editorWith(c.language, 4, c.before);
        const ProjectEditor::TextEdit result = editor.editText(4, c.edited);
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome != Outcome::Taken) {
            EXPECT_EQ(result.limit, c.limit);
        }
        EXPECT_EQ(editor.project().text(4), c.after);
        EXPECT_EQ(result.shown, editor.slotText(4));
    }

    // Symbol codes and picks meet the same bound.
    ProjectEditor editor = editorWith(Language::Japanese, 4, jp125);
    ProjectEditor::TextEdit result = editor.insertCode(4, 125, "~H");
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.limit, Limit::Header);
    result = editor.insertCode(4, 125, "\xB3");
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.limit, Limit::Header);
    EXPECT_EQ(editor.project().text(4), jp125);
    EXPECT_EQ(editor.insertCode(4, 125, "~B").outcome, Outcome::Taken);  // no header bytes

    // A document text past the header may shrink, never grow.
    editor = editorWith(Language::Japanese, 4, std::string(200, '\xB1'));
    EXPECT_EQ(editor.editText(4, std::u16string(199, u'ｱ')).outcome, Outcome::Taken);
    EXPECT_EQ(editor.editText(4, std::u16string(199, u'ｱ') + u"x").outcome, Outcome::Refused);
    EXPECT_EQ(editor.project().text(4), std::string(199, '\xB1'));
}

TEST(ProjectEditor, RunSequenceFromADocumentShowsWholeAndIsCleanedOnlyWhenLeft) {
    ProjectEditor editor;
    editor.project().runSequence = "9999999993";
    const ProjectContent opened = ProjectContent::of(editor.project());
    EXPECT_EQ(editor.runSequence(), "9999999993");
    // Taking one character away is allowed, adding one back is not.
    EXPECT_EQ(editor.editRunSequence("999999993"), "999999993");
    EXPECT_EQ(editor.editRunSequence("9999999993"), "999999993");
    EXPECT_TRUE(changedSince(opened, editor));
    EXPECT_EQ(editor.leaveRunSequence(), "13");
    EXPECT_EQ(editor.project().runSequence, "13");

    // Untouched, it stays as the document had it.
    ProjectEditor untouched;
    untouched.project().runSequence = "9999999993";
    EXPECT_EQ(untouched.project().runSequence, "9999999993");
}

TEST(ProjectEditor, RunSequenceTypingStopsAtEightCharacters) {
    struct Case {
        const char* before;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"12345678", "123456789", "12345678"},  // a ninth character is refused
        {"", "1234567812", "12345678"},         // a paste is cut to fit
        {"1278", "12345678", "12345678"},       // pasted in the middle, fits
        {"1278", "123456789078", "12345678"},   // pasted in the middle, cut
        {"12345678", "9", "9"},                 // everything replaced
    };
    for (const Case& c : cases) {
        ProjectEditor editor;
        editor.project().runSequence = c.before;
        EXPECT_EQ(editor.editRunSequence(c.typed), c.after) << c.typed;
    }
    const std::pair<const char*, const char*> cleaned[] = {
        {"", "12345678"}, {"9a3", "13"}, {"11", "1"}, {"87654321", "87654321"}, {"0", "1"}};
    for (const auto& [typed, clean] : cleaned) {
        ProjectEditor editor;
        editor.editRunSequence(typed);
        EXPECT_EQ(editor.leaveRunSequence(), clean) << typed;
    }
}

TEST(ProjectEditor, CountersShowBytesAndPictureWidths) {
    ProjectEditor editor(Language::Japanese);
    editor.editText(1, u"日x");
    EXPECT_EQ(editor.counter(1), 3);  // a double-byte character counts 2
    EXPECT_EQ(editor.counter(7), 0);
    editor.setPicture(7, SlotPicture(40, 16));
    EXPECT_EQ(editor.counter(7), 40);
    editor.deletePicture(7);
    EXPECT_EQ(editor.counter(7), 0);
}

}  // namespace
}  // namespace varnel
