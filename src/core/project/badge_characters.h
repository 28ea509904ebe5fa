#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/language.h"

namespace varnel {

// Which characters of a language's code page the badge shows as they were typed.  The encoder
// reads bytes 0x80 and above by the Windows edition, and some characters of the code page come
// out as something else:
//
//   Japanese (932)      shown: ASCII, half-width katakana 0xA1-0xDF, and double-byte
//                       characters whose first byte is 0x81-0x84, 0x87-0x9F or 0xE0-0xEA.
//                       Not shown: the NEC-selected and IBM extension kanji and symbols (first
//                       byte 0xED-0xEE and 0xFA-0xFC, as 涖 FB 40), the user-defined area
//                       0xF0-0xF9, and the single bytes 0x80, 0xA0, 0xFD-0xFF.  The encoder
//                       reads such a first byte as a half-width cell and the second byte alone.
//   Korean (949)        shown: ASCII and double-byte characters whose first byte is 0xA1 or
//                       more.  Not shown: the extension syllables with first byte 0x81-0xA0
//                       (똠 is 8C 63), whose cell stays blank, and any single byte 0x80-0xFF.
//   Chinese (936)       shown: ASCII and every double-byte character.  Not shown: the single
//                       bytes 0x80 (the euro sign) and 0xFF, which the encoder reads as the
//                       first byte of a pair and so swallows the next byte.
//   T-Chinese (950)     shown: ASCII and double-byte characters whose first byte is 0xA1 or
//                       more.  Not shown: first bytes 0x81-0xA0 (the user-defined area), whose
//                       cell stays blank, and the single bytes 0x80-0xFF.
//   English (1252),     shown: ASCII only.  Every byte 0x80-0xFF (accented letters, the euro
//   Russian (1251)      sign, all of Cyrillic) leaves a zero in the header, which ends the
//                       message there.
//
// Everywhere the zero byte is refused as well: it would end the message.  "~" stays typable;
// it starts the symbol and switch codes.
bool badgeShowsAsTyped(std::string_view characterBytes, Language language);

// The byte offset of the first character of a text (code-page bytes of the language) that the
// badge would not show as typed; nothing when it shows them all.  A byte that forms no character
// of the code page counts as a character of its own.
std::optional<std::size_t> firstCharacterNotShown(std::string_view text, Language language);

}  // namespace varnel
