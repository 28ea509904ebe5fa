#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varnel::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Appends the UTF-8 form of a code point.
void append(std::string& out, char32_t c);

// Reads the code point at text[at] and moves `at` past it; ill-formed bytes read as
// kReplacement, one byte at a time.
char32_t next(std::string_view text, std::size_t& at);

// "U+65E5": how the command line names a character.
std::string codePointName(char32_t c);

}  // namespace varnel::utf8
