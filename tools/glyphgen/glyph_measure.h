#pragma once

#include <filesystem>
#include <string>

namespace varnel::glyphgen {

// Figures of the glyph files in a program folder, one line per file.  For each double-byte file,
// over the ideographs and Hangul syllables of its code page: how many there are, the median row
// their ink starts and ends on, how many reach column 0 and column 15, and the share of all
// pairs of them that touch when set side by side (ink in the first one's column 15 and in the
// second one's column 0).  For the half-width file: the glyphs with ink in columns 8 to 15.
std::string measureGlyphFiles(const std::filesystem::path& programDir);

}  // namespace varnel::glyphgen
