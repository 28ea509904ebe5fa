/*
 * Makes foreign text fit to print by walking it one UTF-8 sequence at a time. sequenceAt decides
 * whether a well-formed sequence starts at the current byte, isControl picks out the code points
 * that must not reach a terminal as they are, and escape formats their replacements.
 */
#include "codec/printable_text.h"

#include <cstdio>

namespace varnel {

namespace {

// The length of the well-formed UTF-8 sequence at text[at], and its code point; 0 when the byte
// there starts none.
std::size_t sequenceAt(std::string_view text, std::size_t at, char32_t& c) {
    const auto b = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t lowest = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    // 0xC0 and 0xC1 could start only overlong two-byte forms, and bytes above 0xF4 only code
    // points past U+10FFFF, so they start no sequence.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
        lowest = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
        lowest = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto t = static_cast<unsigned char>(text[at + i]);
        if ((t & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (t & 0x3F);
    }
    // Catches overlong forms (E0 80 80 decodes to 0, below 0x800) and encoded surrogates.
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string escape(const char* format, unsigned value) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string printableText(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        // Tested before each character, so a sequence that starts below the limit is kept whole
        // even if it ends past it.
        if (at >= limit) {
            out += "... (" + std::to_string(text.size()) + " bytes in all)";
            break;
        }
        char32_t c = 0;
        const std::size_t length = sequenceAt(text, at, c);
        // A bad byte is escaped alone and the walk goes on at the next byte, so each byte of a
        // broken sequence gets its own escape.
        if (length == 0) {
            out += escape("\\x%02x", static_cast<unsigned char>(text[at]));
            at += 1;
        } else if (isControl(c)) {
            out += c < 0x80 ? escape("\\x%02x", static_cast<unsigned>(c))
                            : escape("\\u%04x", static_cast<unsigned>(c));
            at += length;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace varnel
