/*
 * Renders a strip as text: a header line built from its fields, then its 16 rows as '#' and '.'.
 * The preview sheet captions use only the header line.
 */
#include "preview/strip_text.h"

namespace varnel {

std::string headerCharacter(std::uint8_t c) {
    // Space (0x20) and DEL are written as numbers too, so 0x35 gives "5" and 0x20 gives "32".
    if (c > 0x20 && c < 0x7F) {
        return std::string(1, static_cast<char>(c));
    }
    return std::to_string(c);
}

std::string stripText(const MessageStrip& strip) {
    // The position is stored from 0 but shown from 1.
    std::string text = "message " + std::to_string(strip.position + 1) + " slot " +
                       std::string(1, strip.slot) + " speed " + headerCharacter(strip.speed) +
                       " action " + headerCharacter(strip.action) + " columns " +
                       std::to_string(strip.width()) + "\n";
    for (int row = 0; row < MessageStrip::kRows; ++row) {
        for (int column = 0; column < strip.width(); ++column) {
            text += strip.lit(row, column) ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

}  // namespace varnel
