/*
 * Converts a project's message texts from one code page to another and carries out the edition
 * choice the user made. convertEdition decodes each text with the source codec and re-encodes it
 * one character at a time with the target codec. A character the target lacks becomes its first
 * close equivalent that the target can hold, or is dropped when there is none. The helpers in the
 * anonymous namespace record each replaced or dropped character once, together with the slots it
 * occurred in. changeEdition picks between that conversion, a plain relabel of the edition, or no
 * change, and forces the relabel when every text byte is ASCII.
 */
#include "project/edition_change.h"

#include <algorithm>

#include <optional>
#include <utility>

#include "codec/close_equivalent.h"
#include "codec/code_page_codec.h"
#include "codec/utf8.h"

namespace varnel {

namespace {

// Entries are keyed on the source character alone, so the first replacement found for it is kept,
// and each slot is added to its messages only once.
void noteReplaced(std::vector<ReplacedCharacter>& replaced, const std::string& from,
                  const std::string& to, int slot) {
    auto it = std::find_if(replaced.begin(), replaced.end(),
                           [&](const ReplacedCharacter& r) { return r.from == from; });
    if (it == replaced.end()) {
        replaced.push_back({from, to, {slot}});
    } else if (std::find(it->messages.begin(), it->messages.end(), slot) == it->messages.end()) {
        it->messages.push_back(slot);
    }
}

// The first close equivalent of `character` the code page holds, as its bytes.
std::optional<std::pair<std::string, std::u16string>> equivalentIn(const CodePageCodec& target,
                                                                   std::u16string_view character) {
    // Candidates are tried in the order closeEquivalents yields them. The first one the target
    // encodes without loss wins, returned as target bytes along with its UTF-16 form for the
    // report.
    for (const std::u16string& candidate : closeEquivalents(character)) {
        if (std::optional<std::string> bytes = target.encodeLossless(candidate)) {
            return std::make_pair(std::move(*bytes), candidate);
        }
    }
    return std::nullopt;
}

// A lead surrogate with a unit after it is combined with that unit into one code point, e.g. D83D
// DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string utf8Of(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        utf8::append(out, c);
    }
    return out;
}

// The characters of `text` from unit `from` on; a surrogate pair counts once.
int charactersFrom(const std::u16string& text, std::size_t from) {
    int count = 0;
    // A trail unit is skipped only when the unit before it, at or after `from`, is a lead. So a
    // pair counts once, and a unit at `from` itself always counts.
    for (std::size_t i = from; i < text.size(); ++i) {
        if (!(text[i] >= 0xDC00 && text[i] < 0xE000 && i > from && text[i - 1] >= 0xD800 &&
              text[i - 1] < 0xDC00)) {
            ++count;
        }
    }
    return count;
}

void noteDropped(std::vector<DroppedCharacter>& dropped, DroppedCharacter character, int slot) {
    // Escaped bytes carry an empty utf8 and differ by byte, while real characters carry byte 0 and
    // differ by utf8.
    auto same = [&](const DroppedCharacter& d) {
        return d.utf8 == character.utf8 && d.byte == character.byte;
    };
    auto it = std::find_if(dropped.begin(), dropped.end(), same);
    if (it == dropped.end()) {
        character.messages = {slot};
        dropped.push_back(std::move(character));
        return;
    }
    if (std::find(it->messages.begin(), it->messages.end(), slot) == it->messages.end()) {
        it->messages.push_back(slot);
    }
}

}  // namespace

std::string droppedList(const std::vector<DroppedCharacter>& dropped) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string list;
    for (const DroppedCharacter& d : dropped) {
        if (!list.empty()) {
            list += ' ';
        }
        if (d.utf8.empty()) {
            // A byte such as 0x82 is written with two uppercase hex digits, as "0x82".
            list += std::string("0x") + kDigits[d.byte >> 4] + kDigits[d.byte & 0x0F];
        } else {
            list += d.utf8;
        }
    }
    return list;
}

bool textsBeyondAscii(const BadgeProject& project) {
    for (const std::string& text : project.texts) {
        for (char c : text) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                return true;
            }
        }
    }
    return false;
}

EditionConversion convertEdition(const BadgeProject& project, Language from, Language to) {
    const CodePageCodec& source = CodePageCodec::forLanguage(from);
    const CodePageCodec& target = CodePageCodec::forLanguage(to);
    // Starting from a full copy keeps speeds, actions, pictures and the run sequence unchanged.
    EditionConversion result{project, {}, {}, {}, {}};
    result.project.edition = to;
    for (int slot = 1; slot <= kTextSlotCount; ++slot) {
        const std::string& before = project.text(slot);
        // A text longer than kMaxTypedTextBytes keeps its own length as its limit, so a 300-byte
        // text may stay 300 bytes.
        const std::size_t limit = std::max(kMaxTypedTextBytes, before.size());
        const std::u16string text = source.decodeLossless(before);
        std::string after;
        bool cut = false;
        MessageLoss loss{slot, 0, 0};
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t start = i;
            // One character: a surrogate pair, or one unit (an escaped byte is a lone one).
            std::size_t units = 1;
            if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() &&
                text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
                units = 2;
            }
            const std::u16string_view one(text.data() + i, units);
            i += units;
            // A lone unit at kEscapeBase plus 0x80..0xFF stands for a byte that was no character
            // in the source page. It is reported by its byte value, not as a character.
            if (units == 1 && one[0] >= CodePageCodec::kEscapeBase + 0x80 &&
                one[0] <= CodePageCodec::kEscapeBase + 0xFF) {
                noteDropped(
                    result.dropped,
                    {{}, static_cast<std::uint8_t>(one[0] - CodePageCodec::kEscapeBase), {}}, slot);
                ++loss.dropped;
                continue;
            }
            char32_t lacking = 0;
            // `lacking` receives the character the target refused, which is shown in the list when
            // no equivalent exists either.
            std::optional<std::string> bytes = target.encodeLossless(one, &lacking);
            if (!bytes) {
                auto equivalent = equivalentIn(target, one);
                if (!equivalent) {
                    std::string shown;
                    utf8::append(shown, lacking);
                    noteDropped(result.dropped, {shown, 0, {}}, slot);
                    ++loss.dropped;
                    continue;
                }
                bytes = std::move(equivalent->first);
                noteReplaced(result.replaced, utf8Of(one), utf8Of(equivalent->second), slot);
            }
            // The first character that would pass the limit ends the text at a character boundary.
            // It and everything after it count as cut, while characters dropped earlier took no
            // bytes.
            if (after.size() + bytes->size() > limit) {
                cut = true;
                loss.cut = charactersFrom(text, start);
                break;
            }
            after += *bytes;
        }
        if (cut) {
            result.shortened.push_back(slot);
        }
        if (loss.dropped > 0 || loss.cut > 0) {
            result.losses.push_back(loss);
        }
        // The copy already holds the old text, so only a changed one is written.
        if (after != before) {
            result.project.text(slot) = after;
        }
    }
    return result;
}

EditionChange changeEdition(const BadgeProject& project, Language from, Language to,
                            EditionChoice choice) {
    EditionChange change;
    change.conversion.project = project;
    // The same edition counts as changed but converts nothing.
    if (from == to) {
        change.changed = true;
        return change;
    }
    if (!textsBeyondAscii(project)) {
        // Plain ASCII reads the same in every edition: nothing to ask, nothing to convert.
        choice = EditionChoice::KeepBytes;
    }
    // Cancel leaves `changed` false, and the conversion holds the unmodified copy with its old
    // edition.
    switch (choice) {
        case EditionChoice::Convert:
            change.conversion = convertEdition(project, from, to);
            change.changed = true;
            break;
        case EditionChoice::KeepBytes:
            change.changed = true;
            change.conversion.project.edition = to;
            break;
        case EditionChoice::Cancel:
            break;
    }
    return change;
}

}  // namespace varnel
