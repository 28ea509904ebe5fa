/*
 * Cuts a document's message texts into literal byte pieces and named field pieces, and answers
 * questions about those pieces. readRosterTemplate decodes each text that holds a brace through
 * the edition's code page codec and scans its characters for fields. It stops at the first brace
 * error, with a message naming the slot. utf8ToUtf16 and utf16ToUtf8 carry field names between
 * UTF-8 and the UTF-16 the codec decodes to.
 */
#include "roster/roster_template.h"

#include <algorithm>

#include "codec/code_page_codec.h"
#include "codec/utf8.h"

namespace varnel {

// Code points above U+FFFF become surrogate pairs: U+1F600 less 0x10000 is 0xF600, giving 0xD800 +
// 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. UTF-16 never needs more units than UTF-8 has bytes,
// so the reserve is enough.
std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t c = utf8::next(text, at);
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one joins into one code point, the reverse of
            // utf8ToUtf16; a surrogate without its partner becomes U+FFFD.
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = utf8::kReplacement;
        }
        utf8::append(out, c);
    }
    return out;
}

bool RosterTemplate::slotHasFields(int slot) const {
    // Slots are 1-based; at throws std::out_of_range for a slot outside 1 to kTextSlotCount.
    const auto& pieces = texts.at(static_cast<std::size_t>(slot - 1));
    return std::any_of(pieces.begin(), pieces.end(),
                       [](const TemplatePiece& p) { return p.field; });
}

std::vector<std::string> RosterTemplate::fieldNames() const {
    std::vector<std::string> names;
    for (const auto& pieces : texts) {
        for (const TemplatePiece& piece : pieces) {
            // The linear find keeps each name once, at the place it first appears.
            if (piece.field && std::find(names.begin(), names.end(), piece.name) == names.end()) {
                names.push_back(piece.name);
            }
        }
    }
    return names;
}

int RosterTemplate::slotNaming(std::string_view field) const {
    for (int slot = 1; slot <= kTextSlotCount; ++slot) {
        for (const TemplatePiece& piece : texts[static_cast<std::size_t>(slot - 1)]) {
            // Names compare exactly, as trimmed when the template was read.
            if (piece.field && piece.name == field) {
                return slot;
            }
        }
    }
    return 0;
}

TemplateRead readRosterTemplate(const BadgeProject& project, Language edition) {
    RosterTemplate roster;
    roster.project = project;
    roster.edition = edition;
    const CodePageCodec& codec = CodePageCodec::forLanguage(edition);
    for (int slot = 1; slot <= kTextSlotCount; ++slot) {
        const std::string& bytes = project.text(slot);
        auto& pieces = roster.texts[static_cast<std::size_t>(slot - 1)];
        const std::string where = "message " + std::to_string(slot) + ": ";
        // A text without braces is never decoded, so its bytes are kept exactly as they stand; an
        // empty text gets no piece.
        if (bytes.find_first_of("{}") == std::string::npos) {
            if (!bytes.empty()) {
                pieces.push_back({false, bytes, {}});
            }
            continue;
        }
        const std::u16string text = codec.decodeLossless(bytes);
        std::u16string literal;
        // Turns the characters gathered since the last field into one piece of bytes. It runs
        // before each field and after the scan, so the pieces keep the text's order.
        auto flush = [&] {
            if (!literal.empty()) {
                // Pieces of what the text showed give its own bytes back.
                pieces.push_back({false, codec.encodeLossless(literal).value_or(""), {}});
                literal.clear();
            }
        };
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            // Doubled braces are checked before single ones: a}}b gives the literal a}b.
            if (c == u'{' && i + 1 < text.size() && text[i + 1] == u'{') {
                literal.push_back(u'{');
                ++i;
            } else if (c == u'}' && i + 1 < text.size() && text[i + 1] == u'}') {
                literal.push_back(u'}');
                ++i;
            } else if (c == u'}') {
                return {std::nullopt, where + "'}' closes no field (write }} for a brace)"};
            } else if (c == u'{') {
                // The next brace after '{' must be '}': {Na{me} and an unclosed {Name are both
                // refused.
                const std::size_t close = text.find_first_of(u"{}", i + 1);
                if (close == std::u16string::npos || text[close] != u'}') {
                    return {std::nullopt,
                            where + "'{' opens a field that is not closed (write {{ for a brace)"};
                }
                const std::u16string_view name(text.data() + i + 1, close - i - 1);
                // all_of is true for an empty name too, so {} and {  } are both refused.
                if (std::all_of(name.begin(), name.end(), [](char16_t n) { return n == u' '; })) {
                    return {std::nullopt, where + "a field without a name ({})"};
                }
                flush();
                std::string utf8Name = utf16ToUtf8(name);
                // The name holds a non-blank, so first is always found. Only the outer spaces go:
                // { First name } gives First name.
                const auto first = utf8Name.find_first_not_of(' ');
                utf8Name = utf8Name.substr(first, utf8Name.find_last_not_of(' ') - first + 1);
                pieces.push_back({true, {}, std::move(utf8Name)});
                // The loop's ++i then steps past the '}'.
                i = close;
            } else {
                literal.push_back(c);
            }
        }
        flush();
    }
    return {std::move(roster), {}};
}

}  // namespace varnel
