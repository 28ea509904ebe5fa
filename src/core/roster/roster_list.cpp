/*
 * Turns the bytes of a list file, or pasted text, into a RosterList of header names and rows.
 * readRosterList() settles the encoding from a byte order mark or from whether the bytes are
 * UTF-8, converts everything to UTF-8 and guesses the separator from the first line. It then hands
 * the text to libcsv through Collector's callbacks, takes the first non-blank row as the header,
 * and keeps every other non-blank row, cut or padded to the header's width, with its surplus
 * fields counted. pastedRosterList() instead makes one single-column row per non-blank line.
 */
#include "roster/roster_list.h"

#include <csv.h>

#include <algorithm>
#include <array>

#include "codec/code_page_codec.h"
#include "codec/utf8.h"

namespace varnel {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only space, tab, CR and LF are stripped, from both ends; a value made only of these becomes
// empty.
std::string trimmed(std::string_view s) {
    std::size_t from = 0;
    std::size_t to = s.size();
    while (from < to && isBlank(s[from])) {
        ++from;
    }
    while (to > from && isBlank(s[to - 1])) {
        --to;
    }
    return std::string(s.substr(from, to - from));
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF).
bool isUtf8(std::string_view s) {
    // Lead bytes C0, C1 and F5 and above are refused outright, since they can only start overlong
    // or out-of-range forms; each other lead byte sets how many continuation bytes must follow.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        char32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            n = 1;
            c = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            c = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            c = b & 0x07u;
        } else {
            return false;
        }
        // The sequence needs bytes i through i+n, so i+n must still lie inside the string; a
        // sequence cut off at the end is refused.
        if (i + n >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0u) != 0x80u) {
                return false;
            }
            c = (c << 6) | (t & 0x3Fu);
        }
        // Three-byte forms below U+0800 are overlong and D800–DFFF are surrogates; four-byte forms
        // below U+10000 are overlong. Example: ED A0 80 builds 0xD from ED, then 0x360, then
        // 0xD800, and is refused.
        if ((n == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
            (n == 3 && (c < 0x10000 || c > 0x10FFFF))) {
            return false;
        }
        i += n + 1;
    }
    return true;
}

// UTF-16 after its byte order mark to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const ByteVector& bytes, bool littleEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t at) -> char32_t {
        return littleEndian ? static_cast<char32_t>(bytes[at] | (bytes[at + 1] << 8))
                            : static_cast<char32_t>((bytes[at] << 8) | bytes[at + 1]);
    };
    // Reading starts at 2 to skip the byte order mark; a final odd byte is dropped by the loop's
    // condition.
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        char32_t c = unit(at);
        at += 2;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (at + 1 < bytes.size() && unit(at) >= 0xDC00 && unit(at) <= 0xDFFF) {
                // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 +
                // (0x3D << 10) + 0x200 = U+1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (unit(at) - 0xDC00);
                at += 2;
            } else {
                c = utf8::kReplacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = utf8::kReplacement;
        }
        utf8::append(out, c);
    }
    return out;
}

// These serve as libcsv's space function, which decides the blanks stripped around unquoted
// fields; with a tab separator only the space counts, so a tab is never taken for padding.
int spaceOnly(unsigned char c) {
    return c == ' ' ? 1 : 0;
}
int spaceOrTab(unsigned char c) {
    return c == ' ' || c == '\t' ? 1 : 0;
}

// What libcsv hands over, field by field and row by row.
struct Collector {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;

    // A null pointer from libcsv is kept as an empty field, so every field keeps its place in the
    // row.
    static void field(void* s, std::size_t length, void* data) {
        auto* self = static_cast<Collector*>(data);
        self->row.emplace_back(s != nullptr ? static_cast<const char*>(s) : "", length);
    }
    // The row is moved into rows and then cleared, so the moved-from vector is left empty for the
    // next row's fields.
    static void rowEnd(int, void* data) {
        auto* self = static_cast<Collector*>(data);
        self->rows.push_back(std::move(self->row));
        self->row.clear();
    }
};

bool allEmpty(const std::vector<std::string>& row) {
    return std::all_of(row.begin(), row.end(),
                       [](const std::string& f) { return trimmed(f).empty(); });
}

}  // namespace

// Names must match exactly; with duplicate names the first wins.
std::optional<std::size_t> RosterList::column(std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == name) {
            return i;
        }
    }
    return std::nullopt;
}

// UTF-8 with or without a mark, and pasted text, need no note and give an empty string.
std::string RosterList::encodingNote() const {
    switch (encoding) {
        case Encoding::Utf16LE:
        case Encoding::Utf16BE:
            return "The list was read as UTF-16.";
        case Encoding::CodePage:
            return "The list is not UTF-8: it was read in code page " + std::to_string(codePage) +
                   ", the document's edition.";
        default:
            return {};
    }
}

char detectSeparator(std::string_view utf8) {
    std::array<std::size_t, 3> counts{};
    constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};
    bool quoted = false;
    for (char c : utf8) {
        // Each quote toggles quoted, so separators inside a quoted value are not counted; a
        // doubled quote toggles twice and changes nothing.
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            break;
        } else if (!quoted) {
            for (std::size_t k = 0; k < kSeparators.size(); ++k) {
                counts[k] += c == kSeparators[k] ? 1u : 0u;
            }
        }
    }
    // Ties keep the earlier separator, so a line with none, or with as many commas as semicolons,
    // gives a comma. Example: 'Name;Company;City' counts 2 semicolons and gives ';'.
    std::size_t best = 0;
    for (std::size_t k = 1; k < kSeparators.size(); ++k) {
        if (counts[k] > counts[best]) {
            best = k;
        }
    }
    return kSeparators[best];
}

RosterListRead readRosterList(const ByteVector& bytes, Language edition) {
    RosterList list;
    std::string text;
    // A UTF-8 byte order mark is dropped, and the text after it must be valid; FF FE and FE FF
    // mark UTF-16 little- and big-endian.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        text.assign(bytes.begin() + 3, bytes.end());
        list.encoding = RosterList::Encoding::Utf8Bom;
        if (!isUtf8(text)) {
            return {std::nullopt, {"The list says it is UTF-8 but holds bytes that are not."}};
        }
    } else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        text = utf16ToUtf8(bytes, true);
        list.encoding = RosterList::Encoding::Utf16LE;
    } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        text = utf16ToUtf8(bytes, false);
        list.encoding = RosterList::Encoding::Utf16BE;
    } else {
        // Without a mark, valid UTF-8 is taken as it is and the encoding keeps its default;
        // anything else is decoded in the edition's code page.
        text.assign(bytes.begin(), bytes.end());
        if (!isUtf8(text)) {
            list.encoding = RosterList::Encoding::CodePage;
            list.codePage = codePageOf(edition);
            text = CodePageCodec::forCodePage(list.codePage).toUtf8(text);
        }
    }
    // Checked after decoding: UTF-16 text without a mark passes as UTF-8, zero bytes and all, and
    // is refused here.
    if (text.find('\0') != std::string::npos) {
        return {std::nullopt, {"The list holds zero bytes: it is no text file."}};
    }

    list.separator = detectSeparator(text);
    csv_parser parser{};
    // CSV_STRICT makes misplaced quotes a parse error and CSV_STRICT_FINI does the same for a
    // quote left open at the end; a failed csv_init is reported as out of memory.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        return {std::nullopt, {"The list could not be read: out of memory."}};
    }
    csv_set_delim(&parser, static_cast<unsigned char>(list.separator));
    csv_set_space_func(&parser, list.separator == '\t' ? spaceOnly : spaceOrTab);
    Collector collector;
    const std::size_t parsed = csv_parse(&parser, text.data(), text.size(), Collector::field,
                                         Collector::rowEnd, &collector);
    // csv_parse stops early on an error, and csv_fini flushes a last row that has no newline. The
    // error is read before csv_free releases the parser.
    const bool finished = parsed == text.size() &&
                          csv_fini(&parser, Collector::field, Collector::rowEnd, &collector) == 0;
    const int error = csv_error(&parser);
    csv_free(&parser);
    if (!finished) {
        return {
            std::nullopt,
            {error == CSV_EPARSE
                 ? std::string(
                       "The list is no well-formed CSV: a quoted field is not closed, or a quote "
                       "stands inside a field that is not quoted.")
                 : std::string("The list could not be read: ") + csv_strerror(error) + "."}};
    }

    std::size_t at = 0;
    // Blank rows before the header are skipped; header names are trimmed so that column() can
    // match them exactly.
    while (at < collector.rows.size() && allEmpty(collector.rows[at])) {
        ++at;
    }
    if (at == collector.rows.size()) {
        return {std::nullopt, {"The list is empty: it has no header row."}};
    }
    for (const std::string& name : collector.rows[at]) {
        list.columns.push_back(trimmed(name));
    }
    for (++at; at < collector.rows.size(); ++at) {
        std::vector<std::string>& row = collector.rows[at];
        // Blank data rows are dropped, so row numbers count the kept rows, not the file's lines.
        if (allEmpty(row)) {
            continue;
        }
        std::size_t extra = 0;
        // Surplus fields that are all blank, as in 'Ann,Acme,,' under a two-column header, are not
        // counted; otherwise the whole surplus is. The row is then cut or padded with empty values
        // to the header's width, and extraFields stays parallel to rows.
        if (row.size() > list.columns.size()) {
            const bool spare =
                std::all_of(row.begin() + static_cast<long>(list.columns.size()), row.end(),
                            [](const std::string& f) { return trimmed(f).empty(); });
            extra = spare ? 0 : row.size() - list.columns.size();
        }
        row.resize(list.columns.size());
        list.rows.push_back(std::move(row));
        list.extraFields.push_back(extra);
    }
    return {std::move(list), {}};
}

RosterList pastedRosterList(std::string_view text) {
    RosterList list;
    list.encoding = RosterList::Encoding::Pasted;
    // The newline separator and the single kPastedColumn header mark the list as pasted; nothing
    // is quoted or split, so commas stay inside a value.
    list.separator = '\n';
    list.columns = {kPastedColumn};
    std::size_t from = 0;
    // The <= lets a last line without a newline be read; empty text gives one empty line and so no
    // rows.
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string line = trimmed(text.substr(from, end - from));
        if (!line.empty()) {
            list.rows.push_back({std::move(line)});
            list.extraFields.push_back(0);
        }
        from = end + 1;
    }
    return list;
}

}  // namespace varnel
