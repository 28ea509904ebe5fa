#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varnel {

// The most bytes of a foreign string that a line shows before it is cut.
inline constexpr std::size_t kPrintableLimit = 1024;

// A string from outside the program (a document's text, a pin file's content, a path) as it may
// go to a terminal or into a message: control characters become escapes instead of acting on the
// terminal (ESC as \x1b, DEL as \x7f, the C1 controls as \u009b, the bidirectional overrides as
// \u202e), bytes that are not UTF-8 become \xHH, and what passes `limit` bytes of the string is
// cut at a character with "... (N bytes in all)" after it.  Everything else passes unchanged.
std::string printableText(std::string_view utf8, std::size_t limit = kPrintableLimit);

}  // namespace varnel
