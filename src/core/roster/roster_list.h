#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_vector.h"
#include "common/language.h"

namespace varnel {

// A list of badges: the rows of a CSV file as spreadsheets export it, or names pasted one a line.
// Every field is UTF-8 text, whatever the file was written in.
struct RosterList {
    // How the file's bytes were read.
    enum class Encoding {
        Utf8,      // UTF-8 without a byte order mark (plain ASCII too)
        Utf8Bom,   // UTF-8 with a byte order mark
        Utf16LE,   // UTF-16 with a little-endian byte order mark
        Utf16BE,   // UTF-16 with a big-endian byte order mark
        CodePage,  // not UTF-8: read in the code page of the document's edition
        Pasted,    // lines pasted into the window
    };

    std::vector<std::string> columns;            // the header row, each name trimmed
    std::vector<std::vector<std::string>> rows;  // each as long as `columns`
    // Rows that carried more fields than the header names, with something in them: the extra
    // fields are not in `rows`; the check refuses such a row (a separator inside an unquoted
    // field splits a value in two).  Indexed like `rows`; 0 when the row fits.
    std::vector<std::size_t> extraFields;
    char separator = ',';
    Encoding encoding = Encoding::Utf8;
    int codePage = 0;  // Encoding::CodePage: the code page it was read in

    std::size_t size() const { return rows.size(); }
    // The column of that name; nothing when the header has none.
    std::optional<std::size_t> column(std::string_view name) const;
    // One line for the user that says how the text was read when that is worth saying (a code
    // page, UTF-16); empty for UTF-8.
    std::string encodingNote() const;
};

// Why a list could not be read at all.
struct RosterListProblem {
    std::string text;  // "line 4: a quoted field is not closed"
};

struct RosterListRead {
    std::optional<RosterList> list;
    RosterListProblem problem;  // when there is no list
};

// The column the pasted lines fill.
inline constexpr const char* kPastedColumn = "Name";

// Reads a CSV file's bytes.  The separator (comma, semicolon or tab) is the one the header row
// holds most of outside quotes; quoted fields may hold separators, doubled quotes and line
// breaks.  Rows with nothing in them are left out.  Text that is neither UTF-8 nor UTF-16 with
// a byte order mark is read in the code page of `edition`.
RosterListRead readRosterList(const ByteVector& bytes, Language edition);

// Names pasted one a line (UTF-8): each line that holds more than blanks is a row of the one
// column "Name", trimmed.
RosterList pastedRosterList(std::string_view text);

// The separator a CSV text uses: the most frequent of ',', ';' and '\t' in its first line,
// outside quotes; ',' when it holds none.
char detectSeparator(std::string_view utf8);

}  // namespace varnel
