/*
 * Small UTF-8 helpers: writing packs bits by hand, reading uses ICU's U8_NEXT, and codePointName
 * formats a code point for messages.
 */
#include "codec/utf8.h"

#include <unicode/utf8.h>

#include <climits>
#include <cstdio>

namespace varnel::utf8 {

// Picks the length from the range of c without checking c is valid; e.g. U+00E9 gives 0xC3, 0xA9.
void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char32_t next(std::string_view text, std::size_t& at) {
    // At or past the end it returns U+FFFD and leaves at unchanged, so a caller's loop must test
    // at itself to stop.
    if (at >= text.size()) {
        return kReplacement;
    }
    // ICU's macro works on int32_t offsets; a text never gets near that here, but say so.
    const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    auto i = static_cast<int32_t>(at);
    UChar32 c = 0;
    // U8_NEXT moves i past the sequence, or past the bytes it rejects, and sets c negative for
    // ill-formed input.
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, length, c);
    at = static_cast<std::size_t>(i);
    return c < 0 ? kReplacement : static_cast<char32_t>(c);
}

std::string codePointName(char32_t c) {
    char name[16];
    // At least four hex digits, more when needed: U+00E9, U+1F600.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

}  // namespace varnel::utf8
