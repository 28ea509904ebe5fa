#pragma once

#include <cstdint>
#include <string>

#include "preview/message_strip.h"

namespace varnel {

// A speed or action byte of a message header as the user knows it: the character ('5', 'B')
// when it is a printable one, otherwise its number.
std::string headerCharacter(std::uint8_t c);

// A message as text: the line
//   message K slot S speed V action X columns N
// (K counted from 1 in send order, V and X the header's speed and action characters), then 16
// lines of N characters, '#' for a lit LED and '.' for a dark one, each line ending in '\n'.
std::string stripText(const MessageStrip& strip);

}  // namespace varnel
