/*
 * Compares a drawn cell with the outline coverage it came from to find ink the 1-bit drawing lost.
 * A pixel counts as lost when its coverage reaches kCovered and no lit pixel lies in the 3 x 3
 * block around it. Lost pixels are then grouped by a 4-neighbour flood fill, and groups of two or
 * more are counted as lost strokes.
 */
#include "stroke_check.h"

#include <vector>

namespace varnel::glyphgen {

StrokeCheck checkStrokes(const std::vector<float>& coverage, const PlacedGlyph& glyph,
                         const CellShape& shape) {
    StrokeCheck check;
    const int w = shape.width;
    const int h = shape.height;
    // Coverage of another size, such as the empty vector supersampled returns for bitmap fonts,
    // yields zero counts.
    if (coverage.size() != static_cast<std::size_t>(w * h) ||
        glyph.pixels.size() != coverage.size()) {
        return check;
    }
    auto at = [w](int row, int column) { return static_cast<std::size_t>(row * w + column); };
    auto litNear = [&](int row, int column) {
        for (int r = row - 1; r <= row + 1; ++r) {
            for (int c = column - 1; c <= column + 1; ++c) {
                if (r >= 0 && r < h && c >= 0 && c < w && glyph.pixels[at(r, c)] != 0) {
                    return true;
                }
            }
        }
        return false;
    };
    std::vector<std::uint8_t> lost(coverage.size(), 0);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            if (coverage[at(row, column)] >= StrokeCheck::kCovered && !litNear(row, column)) {
                lost[at(row, column)] = 1;
                ++check.lostPixels;
            }
        }
    }
    // Groups of lost pixels that touch side by side.
    std::vector<std::size_t> stack;
    // In lost, 1 marks a lost pixel not yet visited and 2 a visited one, so each pixel joins one
    // group; three lost pixels in a row give lostPixels 3 and one stroke, a lone one a pixel but
    // no stroke.
    for (std::size_t start = 0; start < lost.size(); ++start) {
        if (lost[start] != 1) {
            continue;
        }
        int size = 0;
        stack.push_back(start);
        lost[start] = 2;
        while (!stack.empty()) {
            const std::size_t p = stack.back();
            stack.pop_back();
            ++size;
            const int row = static_cast<int>(p) / w;
            const int column = static_cast<int>(p) % w;
            const int next[4][2] = {
                {row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
            for (const auto& [r, c] : next) {
                if (r >= 0 && r < h && c >= 0 && c < w && lost[at(r, c)] == 1) {
                    lost[at(r, c)] = 2;
                    stack.push_back(at(r, c));
                }
            }
        }
        check.lostStrokes += size >= 2 ? 1 : 0;
    }
    return check;
}

}  // namespace varnel::glyphgen
