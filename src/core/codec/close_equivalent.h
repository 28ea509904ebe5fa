#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// What may stand for a character a code page lacks, closest first: its compatibility form
// (a full-width "Ａ" is "A", a half-width "ｶ" is "カ"), the letter without its accents ("é" is
// "e"), and its plain Latin spelling ("ß" is "ss", "“" is '"', "ł" is "l").  Empty when none
// differs from the character; the caller keeps the first its code page holds.
std::vector<std::u16string> closeEquivalents(std::u16string_view character);

}  // namespace varnel
