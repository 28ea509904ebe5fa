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

}  // namespace varnel::glyphgen
