#pragma once

#include <vector>

#include "source_font.h"

namespace varnel::glyphgen {

// How a drawn glyph compares with the outline it was drawn from.  A pixel the outline covers
// by at least kCovered with no lit pixel of the glyph on it or next to it (in any of the eight
// directions) is lost ink; lost pixels that touch side by side form a lost stroke when there are
// at least two of them.
struct StrokeCheck {
    static constexpr float kCovered = 0.4f;
    int lostPixels = 0;
    int lostStrokes = 0;
};

StrokeCheck checkStrokes(const std::vector<float>& coverage, const PlacedGlyph& glyph,
                         const CellShape& shape);

}  // namespace varnel::glyphgen
