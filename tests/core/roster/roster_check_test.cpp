// Templates with fields, filled row by row and checked by the rules typing keeps.

#include <gtest/gtest.h>

#include "roster/roster.h"
#include "roster/roster_check.h"

namespace varnel {
namespace {

std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

RosterList listOf(std::vector<std::string> columns, std::vector<std::vector<std::string>> rows) {
    RosterList list;
    list.columns = std::move(columns);
    list.rows = std::move(rows);
    list.extraFields.assign(list.rows.size(), 0);
    return list;
}

RosterTemplate templateOf(std::vector<std::string> texts, Language edition) {
    BadgeProject project;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        project.text(static_cast<int>(i) + 1) = texts[i];
    }
    TemplateRead read = readRosterTemplate(project, edition);
    EXPECT_TRUE(read.roster) << read.problem;
    return std::move(*read.roster);
}

TEST(RosterTemplate, FieldsAndBraces) {
    const struct {
        const char* text;
        const char* problem;  // empty: read
        std::vector<std::string> fields;
    } cases[] = {
        {"Hello {Name}, {Company}!", "", {"Name", "Company"}},
        {"{{literal}} {Name}", "", {"Name"}},
        {"{ Name }", "", {"Name"}},
        {"no fields", "", {}},
        {"{Name", "message 1: '{' opens a field that is not closed (write {{ for a brace)", {}},
        {"{Na{me}", "message 1: '{' opens a field that is not closed (write {{ for a brace)", {}},
        {"a}b", "message 1: '}' closes no field (write }} for a brace)", {}},
        {"x{}y", "message 1: a field without a name ({})", {}},
    };
    for (const auto& c : cases) {
        BadgeProject project;
        project.text(1) = c.text;
        const TemplateRead read = readRosterTemplate(project, Language::English);
        EXPECT_EQ(read.problem, c.problem) << c.text;
        if (read.roster) {
            EXPECT_EQ(read.roster->fieldNames(), c.fields) << c.text;
        }
    }
}

// Expansion: the row's values in the edition's code page, the template's own bytes unchanged,
// braces found only between characters (0x817B is a Shift_JIS character whose second byte is
// the code of '{').
TEST(RosterTemplate, ExpandsEachRowInTheEditionsCodePage) {
    const struct {
        Language edition;
        std::vector<std::string> texts;
        std::vector<std::string> values;
        std::vector<std::string> expected;
    } cases[] = {
        {Language::English,
         {"Hello {Name}!", "{{{Company}}}"},
         {"Zo\xC3\xAB", "ACME"},
         {"Hello Zo\xEB!", "{ACME}"}},
        {Language::Russian, {"~H {Name}"}, {"\xD0\x98\xD0\xB2", "x"}, {"~H \xC8\xE2"}},
        {Language::Japanese,
         {"\x81\x7B{Name}\x81\x7D"},
         {"\xE6\x97\xA5", "x"},
         {"\x81\x7B\x93\xFA\x81\x7D"}},
        {Language::English, {"{Name}", "", "plain"}, {"", ""}, {"", "", "plain"}},
    };
    for (const auto& c : cases) {
        const RosterTemplate roster = templateOf(c.texts, c.edition);
        const RosterList list = listOf({"Name", "Company"}, {c.values});
        const RosterChecker checker(roster, list);
        const BadgeProject project = checker.expand(c.values);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(project.text(static_cast<int>(i) + 1), c.expected[i]) << c.texts[0];
        }
    }
}

TEST(RosterTemplate, AListWithoutAFieldIsRefusedWithItsName) {
    const RosterTemplate roster = templateOf({"{Name}", "at {Company}"}, Language::English);
    EXPECT_EQ(missingColumn(roster, listOf({"Name", "Role"}, {})),
              "The list has no column 'Company', which message 2 names.");
    EXPECT_FALSE(missingColumn(roster, listOf({"Company", "Name"}, {})));
}

// Every row is checked by the typing rules: the code page, what the badge shows, the 250 bytes,
// the header's 251 entry bytes, the 912 cells.
TEST(RosterCheck, RowsAreCheckedByTheTypingRules) {
    const std::string kanji = "\xE6\x97\xA5";      // one double-byte character, one cell
    const std::string hearts = repeat("~H", 100);  // 200 bytes, 200 header bytes, 200 cells
    const struct {
        const char* what;
        Language edition;
        std::vector<std::string> texts;
        std::string name;
        const char* refusal;  // empty: ready
    } cases[] = {
        {"Cyrillic under Russian", Language::Russian, {"{Name}"}, "\xD0\x98\xD0\xB2", ""},
        {"a letter the code page lacks",
         Language::Russian,
         {"Hi {Name}"},
         "\xC3\x86gir",
         "row 1, Name: '\xC3\x86gir' — '\xC3\x86' is not a character of the Russian XP edition "
         "(code page 1251)"},
        {"a user-defined character the badge leaves blank",
         Language::Japanese,
         {"{Name}"},
         "A\xEE\x80\x80",
         "row 1, Name: 'A\xEE\x80\x80' — '\xEE\x80\x80' does not show on the badge"},
        {"250 bytes fit", Language::English, {"{Name}"}, std::string(250, 'a'), ""},
        {"251 bytes do not",
         Language::English,
         {"{Name}"},
         std::string(251, 'a'),
         "row 1: message 1 holds 251 bytes of 250"},
        {"the template's bytes count",
         Language::English,
         {"Dr. {Name}"},
         std::string(247, 'a'),
         "row 1: message 1 holds 251 bytes of 250"},
        {"accented letters take one place each",
         Language::English,
         {"{Name}"},
         repeat("\xC3\xA9", 250),
         ""},
        {"251 accented letters do not",
         Language::English,
         {"{Name}"},
         repeat("\xC3\xA9", 251),
         "row 1: message 1 holds 251 bytes of 250"},
        {"cells: 800 in the template and 100 in the row",
         Language::Japanese,
         {"{Name}", hearts, hearts, hearts, hearts},
         repeat(kanji, 100),
         ""},
        {"cells: 800 in the template and 120 in the row",
         Language::Japanese,
         {"{Name}", hearts, hearts, hearts, hearts},
         repeat(kanji, 120),
         "row 1: the messages need 920 bitmap cells of 912"},
    };
    for (const auto& c : cases) {
        const RosterTemplate roster = templateOf(c.texts, c.edition);
        const RosterList list = listOf({"Name"}, {{c.name}});
        const RosterChecker checker(roster, list);
        const std::optional<RowRefusal> refusal = checker.check({c.name});
        EXPECT_EQ(refusal ? refusalLine(1, *refusal) : "", c.refusal) << c.what;
    }
}

TEST(RosterCheck, ARowSplitByAnUnquotedSeparatorIsRefused) {
    const RosterTemplate roster = templateOf({"{Name}"}, Language::English);
    RosterList list = listOf({"Name", "Company"}, {{"Smith", " John"}});
    const RosterChecker checker(roster, list);
    const std::optional<RowRefusal> refusal = checker.check(list.rows[0], 1);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusalLine(4, *refusal),
              "row 4: the row has 3 fields, the header names 2 (a separator inside a value that "
              "is not quoted?)");
}

// A correction in place is checked at once and kept in the record; the roster counts and finds
// the next row by the states.
TEST(Roster, CorrectionsAreCheckedAndKept) {
    const RosterTemplate roster = templateOf({"{Name}"}, Language::Russian);
    Roster run(roster, listOf({"Name"}, {{"\xC3\x86gir"}, {"Bo"}, {"Cy"}}), std::nullopt);
    EXPECT_EQ(run.state(0), RowState::Refused);
    EXPECT_EQ(run.refusedCount(), 1u);
    EXPECT_EQ(run.nextToProgram(), 1u);
    EXPECT_TRUE(run.correct(0, 0, "Aegir").ok());
    EXPECT_EQ(run.state(0), RowState::Ready);
    EXPECT_EQ(run.nextToProgram(), 0u);
    ASSERT_EQ(run.record().corrections.size(), 1u);
    EXPECT_EQ(run.record().corrections[0].value, "Aegir");
    EXPECT_EQ(run.record().corrections[0].was, "\xC3\x86gir");
    // Corrected twice: the record keeps what the list held.
    EXPECT_TRUE(run.correct(0, 0, "Egir").ok());
    EXPECT_TRUE(run.correct(0, 0, "Aegir").ok());
    EXPECT_EQ(run.record().corrections.back().was, "\xC3\x86gir");

    // A record with the correction and a badge brings both back.
    RosterRecord record = run.record();
    record.badges.push_back({1, "Aegir", "COM 3", "/dev/x", "t", true, ""});
    record.badges.push_back({2, "Bo", "COM 3", "/dev/x", "t", false, "no badge found"});
    Roster again(roster, listOf({"Name"}, {{"\xC3\x86gir"}, {"Bo"}, {"Cy"}}), std::nullopt, record);
    EXPECT_EQ(again.values(0)[0], "Aegir");
    EXPECT_EQ(again.state(0), RowState::Programmed);
    EXPECT_EQ(again.state(1), RowState::Failed);
    EXPECT_EQ(again.programmedCount(), 1u);
    // A row whose badge failed is still to be programmed.
    EXPECT_EQ(again.nextToProgram(), 1u);
    EXPECT_EQ(again.nextToProgram(2), 2u);
    // A list that holds something else where a correction was made keeps its own value, and a
    // badge recorded for other values does not count for the row as it stands.
    Roster changed(roster, listOf({"Name"}, {{"Ole"}, {"Bo"}, {"Cy"}}), std::nullopt, record);
    EXPECT_EQ(changed.values(0)[0], "Ole");
    EXPECT_EQ(changed.state(0), RowState::Ready);
    EXPECT_EQ(changed.state(1), RowState::Failed);
}

}  // namespace
}  // namespace varnel
