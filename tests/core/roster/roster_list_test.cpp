// The list reader: what spreadsheets export, read into rows of UTF-8 fields.

#include <gtest/gtest.h>

#include "roster/roster_list.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

using Rows = std::vector<std::vector<std::string>>;

ByteVector bytes(std::string_view s) {
    return ByteVector(s.begin(), s.end());
}

// UTF-16 with its byte order mark, from ASCII and a few Latin letters given as code points.
ByteVector utf16(std::u16string_view s, bool little) {
    ByteVector out = little ? ByteVector{0xFF, 0xFE} : ByteVector{0xFE, 0xFF};
    for (char16_t c : s) {
        const auto lo = static_cast<std::uint8_t>(c & 0xFF);
        const auto hi = static_cast<std::uint8_t>(c >> 8);
        out.push_back(little ? lo : hi);
        out.push_back(little ? hi : lo);
    }
    return out;
}

// Each case feeds raw bytes and one edition, then checks the separator and encoding the reader
// chose as well as the columns, rows and extra-field counts it produced.
TEST(RosterList, ReadsWhatSpreadsheetsExport) {
    struct Case {
        const char* what;
        ByteVector input;
        Language edition;
        char separator;
        RosterList::Encoding encoding;
        std::vector<std::string> columns;
        Rows rows;
        // One count per kept row: the fields beyond the header's column count that hold something;
        // "Bo,X,Y" gives 1, while "Cy,D,," gives 0.
        std::vector<std::size_t> extra;
    };
    using E = RosterList::Encoding;
    // The separator is never passed in: comma, semicolon or tab comes from the header, where a
    // separator inside quotes does not count ("a;b;c" stays one column). Rows with too few fields
    // are padded with empty values ("Anna" becomes Anna and ""), and blank lines or lines of bare
    // separators are dropped.
    const Case cases[] = {
        {"comma",
         bytes("Name,Company\nAnna,ACME\nBo,\n"),
         Language::English,
         ',',
         E::Utf8,
         {"Name", "Company"},
         {{"Anna", "ACME"}, {"Bo", ""}},
         {0, 0}},
        {"semicolon, BOM, CRLF, accents and Cyrillic",
         bytes("\xEF\xBB\xBFName;Company\r\n\xC3\x86gir;\xD0\x98\xD0\xB2\r\n"),
         Language::Russian,
         ';',
         E::Utf8Bom,
         {"Name", "Company"},
         {{"\xC3\x86gir", "\xD0\x98\xD0\xB2"}},
         {0}},
        {"tab, spaces inside a field kept",
         bytes("Name\tRole\nBo Lee\t Chair \n"),
         Language::English,
         '\t',
         E::Utf8,
         {"Name", "Role"},
         {{"Bo Lee", "Chair"}},
         {0}},
        {"quotes: separators, doubled quotes and a line break inside",
         bytes("Name,Note\n\"Smith, John\",\"said \"\"hi\"\"\nthen left\"\n"),
         Language::English,
         ',',
         E::Utf8,
         {"Name", "Note"},
         {{"Smith, John", "said \"hi\"\nthen left"}},
         {0}},
        {"a quoted header separator does not count",
         bytes("\"a;b;c\",d\nx,y\n"),
         Language::English,
         ',',
         E::Utf8,
         {"a;b;c", "d"},
         {{"x", "y"}},
         {0}},
        {"UTF-16 little-endian",
         utf16(u"Name;Firma\r\nJ\u00FCrgen;X\r\n", true),
         Language::English,
         ';',
         E::Utf16LE,
         {"Name", "Firma"},
         {{"J\xC3\xBCrgen", "X"}},
         {0}},
        {"UTF-16 big-endian",
         utf16(u"Name\n\u0418\n", false),
         Language::Russian,
         ',',
         E::Utf16BE,
         {"Name"},
         {{"\xD0\x98"}},
         {0}},
        {"code page 1251 under the Russian edition",
         bytes("Name\n\xC8\xE2\xE0\xED\n"),
         Language::Russian,
         ',',
         E::CodePage,
         {"Name"},
         {{"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"}},
         {0}},
        {"code page 1252 under the English edition",
         bytes("Name\nJos\xE9\n"),
         Language::English,
         ',',
         E::CodePage,
         {"Name"},
         {{"Jos\xC3\xA9"}},
         {0}},
        {"empty and ragged rows",
         bytes("Name,Company\n\n,\nAnna\nBo,X,Y\nCy,D,,\n\n"),
         Language::English,
         ',',
         E::Utf8,
         {"Name", "Company"},
         {{"Anna", ""}, {"Bo", "X"}, {"Cy", "D"}},
         {0, 1, 0}},
        {"no trailing line break",
         bytes("Name\nAnna"),
         Language::English,
         ',',
         E::Utf8,
         {"Name"},
         {{"Anna"}},
         {0}},
    };
    // ASSERT rather than EXPECT, because the checks below dereference the list and an unread one
    // would crash the test.
    for (const Case& c : cases) {
        const RosterListRead read = readRosterList(c.input, c.edition);
        ASSERT_TRUE(read.list) << c.what << ": " << read.problem.text;
        EXPECT_EQ(read.list->separator, c.separator) << c.what;
        EXPECT_EQ(read.list->encoding, c.encoding) << c.what;
        EXPECT_EQ(read.list->columns, c.columns) << c.what;
        EXPECT_EQ(read.list->rows, c.rows) << c.what;
        EXPECT_EQ(read.list->extraFields, c.extra) << c.what;
    }
}

// The note is given only when the bytes were not valid UTF-8 and fell back to the edition's code
// page; a plain UTF-8 list gives an empty note.
TEST(RosterList, SaysWhenItReadACodePage) {
    const RosterListRead read = readRosterList(bytes("Name\nJos\xE9\n"), Language::English);
    ASSERT_TRUE(read.list);
    EXPECT_EQ(read.list->encodingNote(),
              "The list is not UTF-8: it was read in code page 1252, the document's edition.");
    EXPECT_EQ(readRosterList(bytes("Name\nAnna\n"), Language::English).list->encodingNote(), "");
}

// Each input yields no list, together with the exact refusal text. Whitespace-only lines make
// "\n\n ,\n" count as having no header, and a quote inside an unquoted field (5'11") is refused
// rather than kept.
TEST(RosterList, RefusesWhatIsNoList) {
    const struct {
        ByteVector input;
        const char* problem;
    } cases[] = {
        {bytes(""), "The list is empty: it has no header row."},
        {bytes("\n\n ,\n"), "The list is empty: it has no header row."},
        {bytes("Name\n\"Anna\nBo\n"),
         "The list is no well-formed CSV: a quoted field is not closed, or a quote stands inside "
         "a field that is not quoted."},
        {bytes("Name,Size\nAnna,5'11\"\n"),
         "The list is no well-formed CSV: a quoted field is not closed, or a quote stands inside "
         "a field that is not quoted."},
        {bytes("\xEF\xBB\xBFName\n\xFF\n"),
         "The list says it is UTF-8 but holds bytes that are not."},
        {bytes(std::string("Name\nA\0B\n", 9)), "The list holds zero bytes: it is no text file."},
    };
    for (const auto& c : cases) {
        const RosterListRead read = readRosterList(c.input, Language::English);
        EXPECT_FALSE(read.list) << c.problem;
        EXPECT_EQ(read.problem.text, c.problem);
    }
}

// Pasted text becomes a one-column list: each line is trimmed of surrounding spaces, tabs and CR;
// blank lines are dropped; and a last line without a break still counts.
TEST(RosterList, PastedLinesAreNames) {
    const RosterList list = pastedRosterList("  Anna Berg \r\n\n\t\nBo\n\xC3\x86gir");
    EXPECT_EQ(list.columns, std::vector<std::string>{"Name"});
    EXPECT_EQ(list.rows, (Rows{{"Anna Berg"}, {"Bo"}, {"\xC3\x86gir"}}));
    EXPECT_EQ(list.encoding, RosterList::Encoding::Pasted);
}

}  // namespace
}  // namespace varnel
