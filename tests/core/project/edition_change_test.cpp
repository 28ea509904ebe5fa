/*
 * Tests switching a project's edition. textsBeyondAscii decides whether any message text needs a
 * question at all, and convertEdition re-encodes message texts from one code page to another.
 * changeEdition carries out the Convert, KeepBytes or Cancel answer. A conversion reports what it
 * could not carry over: characters dropped with the messages that held them, characters replaced
 * by a close equivalent, per-message losses, and messages cut to fit. Expected results are
 * hand-encoded byte strings.
 */
#include "project/edition_change.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// "こんにちは" in code page 932, "世界" in 932 and in 936.
const std::string kHelloJp = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd";
const std::string kWorldJp = "\x90\xa2\x8a\x45";
const std::string kWorldCn = "\xca\xc0\xbd\xe7";
// "Привет" in code page 932 (double-byte) and in 1251.
const std::string kPrivetJp = "\x84\x50\x84\x82\x84\x79\x84\x72\x84\x75\x84\x84";
const std::string kPrivetRu = "\xcf\xf0\xe8\xe2\xe5\xf2";

// Fills the given slots and leaves every other field of a default project alone.
BadgeProject projectWith(std::initializer_list<std::pair<int, std::string>> texts) {
    BadgeProject p;
    for (const auto& [slot, text] : texts) {
        p.text(slot) = text;
    }
    return p;
}

TEST(EditionChange, TextsBeyondAscii) {
    EXPECT_FALSE(textsBeyondAscii(BadgeProject()));
    // Bytes up to 0x7F, the embedded zero included, count as ASCII; the two-argument string keeps
    // that zero inside the text.
    EXPECT_FALSE(textsBeyondAscii(projectWith({{1, "Hello ~H"}, {6, std::string("\x7f\x00", 2)}})));
    EXPECT_TRUE(textsBeyondAscii(projectWith({{6, "ok\x80"}})));
    // The run sequence is no message text.
    BadgeProject run;
    run.runSequence = "\xff";
    EXPECT_FALSE(textsBeyondAscii(run));
}

TEST(EditionChange, TextsSayTheSameInTheNewCodePage) {
    struct Case {
        const char* what;
        Language from;
        Language to;
        std::string before;
        std::string after;
        std::vector<std::string> dropped;
    };
    const Case cases[] = {
        {"Cyrillic from Japanese to Russian",
         Language::Japanese,
         Language::Russian,
         "~H " + kPrivetJp,
         "~H " + kPrivetRu,
         {}},
        {"Cyrillic from Russian to Japanese",
         Language::Russian,
         Language::Japanese,
         kPrivetRu,
         kPrivetJp,
         {}},
        {"ideographs from Japanese to simplified Chinese",
         Language::Japanese,
         Language::Chinese,
         kWorldJp,
         kWorldCn,
         {}},
        {"kana the English code page lacks",
         Language::Japanese,
         Language::English,
         "Hi " + kHelloJp + "!",
         "Hi !",
         {"こ", "ん", "に", "ち", "は"}},
        {"an accent the Russian code page lacks becomes the bare letter",
         Language::English,
         Language::Russian,
         "Caf\xe9 \x80",
         "Cafe \x88",
         {}},
        {"ASCII and the badge's codes stay byte for byte",
         Language::Korean,
         Language::TraditionalChinese,
         "~1~B 12:00 ~R",
         "~1~B 12:00 ~R",
         {}},
    };
    // Each case puts its text in slot 2. It checks the converted bytes, that every dropped
    // character names only message 2, that nothing was cut, and that the edition was updated.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BadgeProject before = projectWith({{2, c.before}});
        const EditionConversion converted = convertEdition(before, c.from, c.to);
        EXPECT_EQ(converted.project.text(2), c.after);
        std::vector<std::string> dropped;
        for (const DroppedCharacter& d : converted.dropped) {
            dropped.push_back(d.utf8);
            EXPECT_EQ(d.messages, std::vector<int>{2});
        }
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_TRUE(converted.shortened.empty());
        EXPECT_EQ(converted.project.edition, c.to);
    }
}

// A character the new code page lacks becomes its closest one where there is one, and what is
// lost is counted per message, cut endings included.
TEST(EditionChange, CloseEquivalentsStandInAndLossesAreCounted) {
    struct Case {
        const char* what;
        Language from;
        Language to;
        std::string before;
        std::string after;
        std::vector<std::pair<std::string, std::string>> replaced;
        // Each loss gives the message number, the characters dropped for lack of an equivalent,
        // and the characters cut off the end, as in {2, 5, 0} for the five kana and {2, 0, 125}
        // for the cut.
        std::vector<MessageLoss> losses;
    };
    const std::string fullWidthAbc = "\x82\x60\x82\x61\x82\x62";  // ＡＢＣ in code page 932
    // 250 one-byte characters would become 500 bytes in the two-byte code page; cut at a character
    // boundary to 250 bytes, 125 survive and 125 are counted as cut.
    const std::string times250(250, '\xd7');                      // × in code page 1252
    std::string times125;
    for (int i = 0; i < 125; ++i) {
        times125 += "\x81\x7e";  // × in code page 932
    }
    const std::vector<Case> cases = {
        {"full-width letters become plain ones",
         Language::Japanese,
         Language::English,
         fullWidthAbc + "!",
         "ABC!",
         {{"Ａ", "A"}, {"Ｂ", "B"}, {"Ｃ", "C"}},
         {}},
        {"accents go, ligatures and sharp s are spelled out",
         Language::English,
         Language::Russian,
         "\xe9t\xe9 \x8c \xdf",
         "ete OE ss",
         {{"é", "e"}, {"Œ", "OE"}, {"ß", "ss"}},
         {}},
        {"kana have no equivalent in Latin and are counted as lost",
         Language::Japanese,
         Language::English,
         "A" + kHelloJp,
         "A",
         {},
         {{2, 5, 0}}},
        {"a text that no longer fits loses its end, counted",
         Language::English,
         Language::Japanese,
         times250,
         times125,
         {},
         {{2, 0, 125}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EditionConversion converted =
            convertEdition(projectWith({{2, c.before}}), c.from, c.to);
        EXPECT_EQ(converted.project.text(2), c.after);
        std::vector<std::pair<std::string, std::string>> replaced;
        for (const ReplacedCharacter& r : converted.replaced) {
            replaced.emplace_back(r.from, r.to);
            EXPECT_EQ(r.messages, std::vector<int>{2});
        }
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(converted.losses, c.losses);
    }
}

TEST(EditionChange, DroppedCharactersAreListedOnceWithTheirMessages) {
    // A lone lead byte is no character of code page 932: it is dropped as a byte.
    const BadgeProject p = projectWith(
        {{1, kHelloJp + "\x82"}, {3, kHelloJp.substr(0, 2)}, {5, "A" + kHelloJp.substr(0, 2)}});
    // Message 1 holds the greeting and a stray byte, and messages 3 and 5 hold its first
    // character. Each distinct character is listed once, in order of first appearance, with every
    // message it appeared in, and the stray byte comes last.
    const EditionConversion c = convertEdition(p, Language::Japanese, Language::Russian);
    ASSERT_EQ(c.dropped.size(), 6u);
    // A character that could be decoded carries its UTF-8 and a zero byte; only an undecodable
    // byte has an empty string and the byte itself.
    EXPECT_EQ(c.dropped[0], (DroppedCharacter{"こ", 0, {1, 3, 5}}));
    EXPECT_EQ(c.dropped[4], (DroppedCharacter{"は", 0, {1}}));
    EXPECT_EQ(c.dropped[5], (DroppedCharacter{"", 0x82, {1}}));
    EXPECT_EQ(c.project.text(1), "");
    EXPECT_EQ(c.project.text(5), "A");
    EXPECT_EQ(droppedList(c.dropped), "こ ん に ち は 0x82");
    EXPECT_EQ(droppedList({}), "");
}

TEST(EditionChange, TextsThatGrowPastAMessageAreCutAtACharacter) {
    // 200 one-byte characters grow to 400 bytes, so message 4 is cut to 250 bytes, which is 125
    // whole characters, and listed in shortened. Message 1 grows too but still fits and is not
    // listed.
    std::string russian;
    for (int i = 0; i < 200; ++i) {
        russian += "\xe0";  // "а": one byte in 1251, two in 932
    }
    BadgeProject p = projectWith({{4, russian}, {1, "short \xe0"}});
    const EditionConversion c = convertEdition(p, Language::Russian, Language::Japanese);
    EXPECT_EQ(c.shortened, std::vector<int>{4});
    EXPECT_EQ(c.project.text(4).size(), 250u);
    EXPECT_EQ(c.project.text(4).substr(0, 2), "\x84\x70");
    EXPECT_EQ(c.project.text(1), "short \x84\x70");
    EXPECT_TRUE(c.dropped.empty());
}

// The question's three answers, and the project that needs no question.
TEST(EditionChange, TheChoiceDecides) {
    BadgeProject japanese = projectWith({{1, kHelloJp}, {2, "plain"}});
    japanese.edition = Language::Japanese;
    // A field that is not text is changed so that the check on speeds below shows that every
    // answer keeps it from the source project.
    japanese.speed(3) = 0;
    BadgeProject ascii = projectWith({{1, "plain"}});
    struct Case {
        const char* what;
        const BadgeProject& project;
        EditionChoice choice;
        bool changed;
        std::string text1;
        std::optional<Language> edition;
        std::size_t dropped;
    };
    // Convert drops the five kana from message 1, KeepBytes switches the edition but leaves the
    // bytes, and Cancel leaves both alone. A project with only ASCII text is changed even on
    // Cancel, since nothing needs asking.
    const Case cases[] = {
        {"convert", japanese, EditionChoice::Convert, true, "", Language::English, 5},
        {"keep the bytes", japanese, EditionChoice::KeepBytes, true, kHelloJp, Language::English,
         0},
        {"cancel", japanese, EditionChoice::Cancel, false, kHelloJp, Language::Japanese, 0},
        {"plain ASCII: changed whatever was answered", ascii, EditionChoice::Cancel, true, "plain",
         Language::English, 0},
        {"plain ASCII converted", ascii, EditionChoice::Convert, true, "plain", Language::English,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EditionChange change =
            changeEdition(c.project, Language::Japanese, Language::English, c.choice);
        EXPECT_EQ(change.changed, c.changed);
        const BadgeProject& after = change.conversion.project;
        EXPECT_EQ(after.text(1), c.text1);
        // Message 2 is plain ASCII in both projects, so every answer keeps it byte for byte.
        EXPECT_EQ(after.text(2), c.project.text(2));
        EXPECT_EQ(after.speeds, c.project.speeds);
        EXPECT_EQ(after.edition, c.edition);
        EXPECT_EQ(change.conversion.dropped.size(), c.dropped);
    }
}

}  // namespace
}  // namespace varnel
