/*
 * Keeps the record of a roster run as text and reads it back. rosterRecordBytes writes a header
 * line, then one tab-separated line per correction and per badge, escaping each field with
 * appendField. parseRosterRecord checks the header, splits each line with splitLine, and keeps
 * only lines with a known kind, the right field count and a valid row number. loadRosterRecord and
 * saveRosterRecord wrap these two around the file that rosterRecordPath names, and rosterRecordCsv
 * exports the badges for a spreadsheet. lastOf and programmed read the badges in the order they
 * were appended, latest last.
 */
#include "roster/roster_record.h"

#include <ctime>

#include "common/safe_save.h"
#include "common/whole_file.h"

namespace varnel {

namespace {

// The first line must equal this exactly; any other first line makes the file no record.
constexpr const char* kRecordHeader = "varnel roster record 1";
// A record is a few hundred bytes per badge; a list of many thousands stays far below this.
constexpr std::size_t kLargestRecord = std::size_t{64} << 20;

// The tab goes before the field, so a line is its kind word followed by tab-led fields. A
// backslash is doubled so splitLine can tell it from an escape: a field of a, a tab and b is
// written a\tb, and a lone backslash is written \\.
void appendField(std::string& out, const std::string& field) {
    out += '\t';
    for (char c : field) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
}

std::vector<std::string> splitLine(const std::string& line) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            fields.back() += e == 't' ? '\t' : e == 'r' ? '\r' : e == 'n' ? '\n' : e;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Accepts 1 to 9 digits only: the digit check keeps stoul from throwing, and nine digits (at most
// 999,999,999) fit any unsigned long. "042" gives 42; "0", "-1" and "" give nothing, since rows
// are 1-based.
std::optional<std::size_t> rowNumber(const std::string& s) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::size_t n = std::stoul(s);
    return n > 0 ? std::optional<std::size_t>(n) : std::nullopt;
}

// Quotes a field only when it holds a comma, a quote or a line break, doubling each quote inside:
// a"b becomes "a""b".
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) {
        return s;
    }
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

}  // namespace

// Searches from the end, so a row tried twice answers with its latest try. The pointer points into
// badges and holds only until that vector changes.
const BadgeEntry* RosterRecord::lastOf(std::size_t row) const {
    for (auto it = badges.rbegin(); it != badges.rend(); ++it) {
        if (it->row == row) {
            return &*it;
        }
    }
    return nullptr;
}

// False when the row was never tried, when its last try failed, or when that try's value differs
// from the one asked about, as when the list has changed since.
bool RosterRecord::programmed(std::size_t row, const std::string& value) const {
    const BadgeEntry* last = lastOf(row);
    return last != nullptr && last->passed && last->value == value;
}

// Corrections go before badges; parseRosterRecord reads them into separate vectors, so each comes
// back in its own order.
ByteVector rosterRecordBytes(const RosterRecord& record) {
    std::string out = kRecordHeader;
    out += '\n';
    for (const Correction& c : record.corrections) {
        out += "fix";
        appendField(out, std::to_string(c.row));
        appendField(out, c.column);
        appendField(out, c.value);
        appendField(out, c.was);
        out += '\n';
    }
    for (const BadgeEntry& b : record.badges) {
        out += "badge";
        // Seven fields after the kind word give the eight-field count that parseRosterRecord
        // demands.
        for (const std::string& field : {std::to_string(b.row), b.value, b.port, b.device, b.time,
                                         std::string(b.passed ? "passed" : "failed"), b.detail}) {
            appendField(out, field);
        }
        out += '\n';
    }
    return ByteVector(out.begin(), out.end());
}

std::optional<RosterRecord> parseRosterRecord(const ByteVector& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    // The header ends at the first line feed; bytes without one are no record.
    std::size_t at = text.find('\n');
    if (at == std::string::npos || text.substr(0, at) != kRecordHeader) {
        return std::nullopt;
    }
    RosterRecord record;
    ++at;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            break;  // a line without its end was never written whole
        }
        // splitLine always gives at least one field, so f[0] is safe even for an empty line.
        const std::vector<std::string> f = splitLine(text.substr(at, end - at));
        at = end + 1;
        // A line of an unknown kind, with the wrong number of fields or with a bad row number, is
        // skipped rather than refused, so the rest of the record still loads.
        if (f[0] == "fix" && f.size() == 5) {
            if (const auto row = rowNumber(f[1])) {
                record.corrections.push_back({*row, f[2], f[3], f[4]});
            }
        } else if (f[0] == "badge" && f.size() == 8) {
            if (const auto row = rowNumber(f[1])) {
                // Only the exact word passed reads as passed; anything else reads as failed.
                record.badges.push_back({*row, f[2], f[3], f[4], f[5], f[6] == "passed", f[7]});
            }
        }
    }
    return record;
}

std::filesystem::path rosterRecordPath(const std::filesystem::path& list,
                                       const std::filesystem::path& templateFile) {
    // "-" stands for standard input, which has no path of its own, so the template's path is used
    // instead.
    const std::filesystem::path base = list == "-" ? templateFile : list;
    return base.string() + ".roster";
}

Error loadRosterRecord(const std::filesystem::path& path, RosterRecord& record) {
    // Cleared first, so the caller never keeps an earlier record when this returns an error.
    record = {};
    std::error_code ec;
    // With an error_code, exists does not throw; a path whose existence cannot be checked counts
    // as absent and gives an empty record.
    if (!std::filesystem::exists(path, ec)) {
        return Error::none();
    }
    const std::optional<ByteVector> bytes = readWholeFile(path, kLargestRecord);
    if (!bytes) {
        std::string reason = unreadableReason(path);
        // unreadableReason may have nothing to say; a plain reason then stands in.
        if (reason.empty()) {
            reason = "it cannot be read";
        }
        return Error::make(ErrorKind::IoError, path.string(),
                           "cannot read " + path.string() + ": " + reason, reason);
    }
    std::optional<RosterRecord> parsed = parseRosterRecord(*bytes);
    if (!parsed) {
        return Error::make(ErrorKind::IoError, path.string(),
                           "cannot read " + path.string() + ": it is no roster record",
                           "it is no roster record");
    }
    // Replaced only after the whole parse has succeeded.
    record = std::move(*parsed);
    return Error::none();
}

Error saveRosterRecord(const std::filesystem::path& path, const RosterRecord& record) {
    // The record is always rewritten whole, never appended to.
    return writeFileSafely(path, rosterRecordBytes(record));
}

std::string rosterRecordCsv(const RosterRecord& record) {
    // Lines end in CRLF; the row number needs no quoting, being digits.
    std::string out = "row,value,port,device,time,result,detail\r\n";
    for (const BadgeEntry& b : record.badges) {
        out += std::to_string(b.row) + "," + csvField(b.value) + "," + csvField(b.port) + "," +
               csvField(b.device) + "," + csvField(b.time) + "," +
               (b.passed ? "passed" : "failed") + "," + csvField(b.detail) + "\r\n";
    }
    return out;
}

std::string recordTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r gives UTC; the formatted text is 20 characters, well within the 32-byte buffer.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace varnel
