// The readers of roster mode: a list's bytes (CSV in any encoding), a template's message text
// and a run's record.  A list read has rows as wide as its header, all of UTF-8; a template's
// pieces give its text back; a record written again reads back the same.

#include <string>

#include "codec/code_page_codec.h"
#include "fuzz_check.h"
#include "roster/roster_check.h"
#include "roster/roster_list.h"
#include "roster/roster_record.h"
#include "roster/roster_template.h"

using namespace varnel;

namespace {

bool wellFormedUtf8(const std::string& s) {
    const std::u16string wide = utf8ToUtf16(s);
    return utf16ToUtf8(wide) == s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteVector input = fuzz::inputBytes(data, size);
    const Language edition = size > 0 ? kAllLanguages[data[0] % kLanguageCount] : Language::English;

    const RosterListRead read = readRosterList(input, edition);
    FUZZ_CHECK(read.list.has_value() == read.problem.text.empty());
    if (read.list) {
        FUZZ_CHECK(read.list->rows.size() == read.list->extraFields.size());
        for (const std::string& column : read.list->columns) {
            FUZZ_CHECK(wellFormedUtf8(column));
        }
        for (const auto& row : read.list->rows) {
            FUZZ_CHECK(row.size() == read.list->columns.size());
            for (const std::string& field : row) {
                FUZZ_CHECK(wellFormedUtf8(field));
            }
        }
    }

    // The input as a message text of a template: its pieces are the text's own bytes, the
    // braces taken out of the fields and of "{{" and "}}".
    BadgeProject project;
    project.text(1) = std::string(
        input.begin(), input.begin() + static_cast<long>(std::min<std::size_t>(size, 255)));
    const TemplateRead tmpl = readRosterTemplate(project, edition);
    FUZZ_CHECK(tmpl.roster.has_value() == tmpl.problem.empty());
    if (tmpl.roster && !tmpl.roster->slotHasFields(1)) {
        std::string joined;
        for (const TemplatePiece& piece : tmpl.roster->texts[0]) {
            joined += piece.bytes;
        }
        if (project.text(1).find_first_of("{}") == std::string::npos) {
            FUZZ_CHECK(joined == project.text(1));
        }
    }
    if (tmpl.roster && read.list && !missingColumn(*tmpl.roster, *read.list)) {
        const RosterChecker checker(*tmpl.roster, *read.list);
        for (std::size_t row = 0; row < read.list->rows.size() && row < 8; ++row) {
            const BadgeProject filled = checker.expand(read.list->rows[row]);
            if (!checker.check(read.list->rows[row], read.list->extraFields[row])) {
                FUZZ_CHECK(filled.text(1).size() <= kMaxTypedTextBytes);
            }
        }
    }

    if (const std::optional<RosterRecord> record = parseRosterRecord(input)) {
        const std::optional<RosterRecord> again = parseRosterRecord(rosterRecordBytes(*record));
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->badges.size() == record->badges.size());
        FUZZ_CHECK(again->corrections.size() == record->corrections.size());
        for (std::size_t i = 0; i < record->badges.size(); ++i) {
            FUZZ_CHECK(again->badges[i].value == record->badges[i].value);
            FUZZ_CHECK(again->badges[i].detail == record->badges[i].detail);
            FUZZ_CHECK(again->badges[i].passed == record->badges[i].passed);
        }
    }
    return 0;
}
