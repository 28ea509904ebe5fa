#pragma once

#include <vector>

#include "source_font.h"

namespace varnel::glyphgen {

// Keeps one edge column of a placed glyph dark, so that glyphs set side by side keep a dark
// column between them: the ink moves one column away from that edge when the other edge column
// is free, otherwise the two neighbouring columns that differ least become one (their pixels
// together), which narrows the glyph by a column and keeps every stroke.
// Returns what it did; columnMap, when given, receives the new column of every old one.
enum class Fit { Untouched, Moved, Narrowed };
Fit keepColumnDark(PlacedGlyph& glyph, const CellShape& shape, int darkColumn,
                   std::vector<int>* columnMap = nullptr);

}  // namespace varnel::glyphgen
