#pragma once

namespace varnel::glyphgen {

// Private-use characters: user-defined areas that no font draws meaningfully.
constexpr bool isPrivateUse(char32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0x10FFFF);
}

// Characters that are blank by design, so an empty glyph is the right glyph for them.
constexpr bool isBlankCharacter(char32_t c) {
    return c == 0x0020 || c == 0x00A0 || (c >= 0x2000 && c <= 0x200B) || c == 0x3000 ||
           c == 0x3164 || c == 0xFFA0;
}

// C0 and C1 controls and DEL: mapped by the code pages, but never drawn.
constexpr bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Lines and box pieces: drawn to the cell's edges so that neighbours join into one line.
constexpr bool joinsNeighbours(char32_t c) {
    return (c >= 0x2500 && c <= 0x259F) ||  // box drawing, block elements
           (c >= 0x2010 && c <= 0x2015) ||  // hyphens and dashes
           c == 0x2025 || c == 0x2026 || c == 0x22EF || c == 0x203E || c == 0x2E3A ||
           c == 0x2E3B ||                                // leaders, overline, long dashes
           c == 0x301C || c == 0x3030 || c == 0x30FC ||  // wave dash, wavy dash, long vowel
           c == 0xFF0D || c == 0xFF3F || c == 0xFF5E || c == 0xFFE3;  // full-width - _ ~ macron
}

}  // namespace varnel::glyphgen
