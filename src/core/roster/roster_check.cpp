/*
 * Fills a roster template's text slots with a row's values and checks the result against the
 * badge's typing limits. The constructor maps each field piece of each text slot to a list column
 * and empties the field-holding slots of a working project. check() fills and tests those slots
 * one by one, then measures every message in send order against the bitmap cell capacity, stopping
 * at the first problem it finds. expand() builds the project that is actually sent, and rowValue()
 * names the row for the record.
 */
#include "roster/roster_check.h"

#include <algorithm>

#include "codec/code_page_codec.h"
#include "codec/utf8.h"
#include "encoder/device_image.h"
#include "encoder/message_size.h"
#include "language/language_id.h"
#include "project/badge_characters.h"
#include "project/badge_runs.h"
#include "project/run_sequence.h"

namespace varnel {

namespace {

// Encodes one code point as UTF-8, so that a refused character can be quoted.
std::string characterText(char32_t c) {
    std::string s;
    utf8::append(s, c);
    return s;
}

std::string editionName(Language edition) {
    return std::string(languageInfo(edition).langBoxItem) + " edition (code page " +
           std::to_string(codePageOf(edition)) + ")";
}

}  // namespace

std::string refusalLine(std::size_t rowNumber, const RowRefusal& refusal) {
    return "row " + std::to_string(rowNumber) + (refusal.field.empty() ? ": " : ", ") +
           refusal.detail;
}

// Reports only the first template field that has no column of exactly that name.
std::optional<std::string> missingColumn(const RosterTemplate& roster, const RosterList& list) {
    for (const std::string& name : roster.fieldNames()) {
        if (!list.column(name)) {
            return "The list has no column '" + name + "', which message " +
                   std::to_string(roster.slotNaming(name)) + " names.";
        }
    }
    return std::nullopt;
}

RosterChecker::RosterChecker(const RosterTemplate& roster, const RosterList& list,
                             RunLetters letters)
    : roster_(roster), columnNames_(list.columns), work_(roster.project), letters_(letters) {
    for (int slot = 1; slot <= kTextSlotCount; ++slot) {
        const auto index = static_cast<std::size_t>(slot - 1);
        for (const TemplatePiece& piece : roster.texts[index]) {
            // Plain pieces and fields missing from the list both get column 0, so the mapping
            // means something only when the list has every field (missingColumn).
            const std::size_t column = piece.field ? list.column(piece.name).value_or(0) : 0;
            columns_[index].push_back(column);
        }
        // Field-holding slots are emptied in work_, and check() refills each of them before
        // anything is measured; slots without fields keep the template's text.
        if (roster.slotHasFields(slot)) {
            work_.text(slot).clear();
        }
    }
    for (const std::string& name : roster.fieldNames()) {
        usedColumns_.push_back(list.column(name).value_or(0));
    }
}

BadgeProject RosterChecker::expand(const std::vector<std::string>& values) const {
    BadgeProject project = roster_.project;
    const CodePageCodec& codec = CodePageCodec::forLanguage(roster_.edition);
    for (int slot = 1; slot <= kTextSlotCount; ++slot) {
        const auto index = static_cast<std::size_t>(slot - 1);
        if (!roster_.slotHasFields(slot)) {
            continue;
        }
        std::string bytes;
        const auto& pieces = roster_.texts[index];
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            if (!pieces[p].field) {
                bytes += pieces[p].bytes;
            } else if (columns_[index][p] < values.size()) {
                bytes += codec.encodeLossless(utf8ToUtf16(values[columns_[index][p]])).value_or("");
            }
        }
        project.text(slot) = std::move(bytes);
    }
    return project;
}

std::optional<RowRefusal> RosterChecker::check(const std::vector<std::string>& values,
                                               std::size_t extraFields) const {
    // Rows are cut or padded to the header's width when read, so values.size() is the header's
    // count. Example: a 3-column header and a row of 5 non-blank fields give extraFields 2 and
    // 'the row has 5 fields, the header names 3'.
    if (extraFields > 0) {
        return RowRefusal{RowRefusal::Kind::SplitRow,
                          {},
                          "the row has " + std::to_string(values.size() + extraFields) +
                              " fields, the header names " + std::to_string(values.size()) +
                              " (a separator inside a value that is not quoted?)"};
    }
    const Language edition = roster_.edition;
    const CodePageCodec& codec = CodePageCodec::forLanguage(edition);
    for (int slot = 1; slot <= kTextSlotCount; ++slot) {
        const auto index = static_cast<std::size_t>(slot - 1);
        if (!roster_.slotHasFields(slot)) {
            continue;
        }
        std::string bytes;
        const auto& pieces = roster_.texts[index];
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            if (!pieces[p].field) {
                bytes += pieces[p].bytes;
                continue;
            }
            // at() throws when the mapped column is past the row; rows read by readRosterList
            // always have the header's width.
            const std::string& value = values.at(columns_[index][p]);
            const std::string shown = pieces[p].name + ": '" + value + "' — ";
            char32_t refused = 0;
            // An ASCII value is used as its own bytes without going through the codec; otherwise
            // encodeLossless fails on the first character it cannot hold and reports that
            // character in `refused`.
            const std::optional<std::string> valueBytes =
                isAsciiOnly(value) ? std::optional<std::string>(value)
                                   : codec.encodeLossless(utf8ToUtf16(value), &refused);
            if (!valueBytes) {
                return RowRefusal{RowRefusal::Kind::NotInCodePage, pieces[p].name,
                                  shown + "'" + characterText(refused) +
                                      "' is not a character of the " + editionName(edition)};
            }
            if (const std::optional<std::size_t> at =
                    firstCharacterNotShown(*valueBytes, edition)) {
                const std::string character = codec.toUtf8(valueBytes->substr(*at));
                std::size_t first = 0;
                utf8::next(character, first);
                return RowRefusal{
                    RowRefusal::Kind::NotShown, pieces[p].name,
                    shown + "'" + character.substr(0, first) + "' does not show on the badge"};
            }
            bytes += *valueBytes;
        }
        // The byte limit is tested before the header limit, so a message over both is refused for
        // its bytes.
        const std::string message = "message " + std::to_string(slot);
        if (bytes.size() > kMaxTypedTextBytes) {
            return RowRefusal{RowRefusal::Kind::TooManyBytes,
                              {},
                              message + " holds " + std::to_string(bytes.size()) + " bytes of " +
                                  std::to_string(kMaxTypedTextBytes)};
        }
        const int header = headerEntryBytes(bytes, edition, letters_);
        if (header > kMaxHeaderEntryBytes) {
            return RowRefusal{RowRefusal::Kind::HeaderFull,
                              {},
                              message + " needs " + std::to_string(header) + " header bytes of " +
                                  std::to_string(kMaxHeaderEntryBytes)};
        }
        // Only a slot that passed every test is stored. An early return leaves earlier slots
        // holding this row's text, but the next call rewrites every field slot before it measures
        // anything.
        work_.text(slot) = std::move(bytes);
    }
    // work_ now holds this row's texts; because check() changes this shared member, calls on one
    // checker must not run at the same time.
    const std::string sequence = sendSequence(work_);
    long cells = 0;
    for (char ch : sequence) {
        // Each character of the send sequence is a slot digit. Slots up to kTextSlotCount are
        // measured as text messages and higher ones as image messages, and their cells are summed
        // over the whole sequence.
        const int slot = ch - '0';
        cells += slot <= kTextSlotCount
                     ? measureTextMessage(work_.text(slot), edition, letters_).cells
                     : measureImageMessage(work_, slot).cells;
    }
    if (cells > DeviceImage::kCellCapacity) {
        return RowRefusal{RowRefusal::Kind::TooManyCells,
                          {},
                          "the messages need " + std::to_string(cells) + " bitmap cells of " +
                              std::to_string(DeviceImage::kCellCapacity)};
    }
    // checkMessagesFit reports any remaining limit as text; an empty string means the messages
    // fit.
    if (std::string refusal = checkMessagesFit(work_, sequence, edition, letters_);
        !refusal.empty()) {
        return RowRefusal{RowRefusal::Kind::Other, {}, std::move(refusal)};
    }
    return std::nullopt;
}

std::string RosterChecker::rowValue(const std::vector<std::string>& values) const {
    std::string joined;
    // Columns follow the template's field-name order, and a column past the row gives an empty
    // value. Example: fields Name and Company holding 'Ann' and 'Acme' give 'Ann / Acme'.
    for (std::size_t column : usedColumns_) {
        if (!joined.empty()) {
            joined += " / ";
        }
        joined += column < values.size() ? values[column] : std::string();
    }
    return joined;
}

}  // namespace varnel
