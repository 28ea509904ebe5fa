#pragma once

#include <string_view>
#include <vector>

#include "source_font.h"

namespace varnel::glyphgen {

// Every installed font the glyph files are drawn from.
const std::vector<FontSource>& fontSources();
const FontSource& fontSource(std::string_view key);  // throws std::out_of_range

enum class FileKind {
    DoubleByte,  // one row of 192 cells per lead byte from 0x81, trails 0x40..0xFF
    HalfWidth,   // 128 cells for the single bytes 0x80..0xFF, drawn in the left 8 columns
    Resident,    // the badge's own 8 x 12 font, 256 characters
    Pictures,    // the twelve 32 x 16 pictures
    Notice,      // the text listing the fonts and their licences
};

// One file the generator writes.
struct GlyphFileRecipe {
    const char* name;  // path under the program folder, '/' separated
    FileKind kind;
    const char* role;  // what it is, for the summary and the notice
    const char* codePage = nullptr;
    // Double-byte files: the lead bytes whose rows are filled, other rows stay blank.  Single-byte
    // files: the bytes drawn.
    int firstLead = 0x81;
    int lastLead = 0xFE;
    std::vector<const char*> chain{};  // font keys, first non-empty glyph wins
    // Double-byte files: the row the full-width designs' ink ends on, the same for the three
    // sets of a script.
    int inkBottom = 15;
    // Half-width files: the row just below the baseline of every glyph; -1 keeps the font's own.
    int baselineRow = -1;
    // Characters that the first font of the chain draws exactly like another character of the
    // file; the next font of the chain draws them.
    std::u32string_view notFromFirstFont{};
};

// The resident font's glyphs stand on the baseline under their row 9, and the badge (and the
// preview) show their 12 rows on rows 2 to 13 of the 16-row strip: the row under the baseline
// of an ASCII letter is row 12 of the strip.
constexpr int kResidentBaselineRow = 10;
constexpr int kResidentStripBaselineRow = kResidentBaselineRow + 2;

const std::vector<GlyphFileRecipe>& glyphFiles();
const GlyphFileRecipe* findGlyphFile(std::string_view name);

}  // namespace varnel::glyphgen
