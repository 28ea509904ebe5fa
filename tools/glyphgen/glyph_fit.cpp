/*
 * Keeps one chosen column of a placed glyph dark by reworking its pixels in place. The pixel grid
 * becomes one bit mask per column. The masks are either shifted one step, or two neighbouring
 * masks are ORed together. The result is written back over the same pixels.
 */
#include "glyph_fit.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace varnel::glyphgen {

namespace {

// The glyph as one bit mask of its rows per column.
std::vector<std::uint32_t> columnsOf(const PlacedGlyph& glyph, const CellShape& shape) {
    // Row r becomes bit r of its column's mask, so an empty column stays 0.
    std::vector<std::uint32_t> columns(static_cast<std::size_t>(shape.width), 0);
    for (int row = 0; row < shape.height; ++row) {
        for (int column = 0; column < shape.width; ++column) {
            if (glyph.pixels[static_cast<std::size_t>(row * shape.width + column)] != 0) {
                columns[static_cast<std::size_t>(column)] |= 1U << row;
            }
        }
    }
    return columns;
}

// The inverse of columnsOf: every pixel is rewritten from its column's mask, so a column left 0 in
// the vector comes out blank.
void store(PlacedGlyph& glyph, const CellShape& shape, const std::vector<std::uint32_t>& columns) {
    for (int row = 0; row < shape.height; ++row) {
        for (int column = 0; column < shape.width; ++column) {
            glyph.pixels[static_cast<std::size_t>(row * shape.width + column)] =
                (columns[static_cast<std::size_t>(column)] >> row & 1U) != 0 ? 1 : 0;
        }
    }
}

}  // namespace

Fit keepColumnDark(PlacedGlyph& glyph, const CellShape& shape, int darkColumn,
                   std::vector<int>* columnMap) {
    const int width = shape.width;
    // The map starts as the identity, so a caller still gets a valid map when the glyph is left
    // untouched.
    if (columnMap != nullptr) {
        columnMap->resize(static_cast<std::size_t>(width));
        for (int c = 0; c < width; ++c) {
            (*columnMap)[static_cast<std::size_t>(c)] = c;
        }
    }
    // A cell narrower than three columns, or a column outside the cell, leaves the glyph and the
    // identity map as they are.
    if (width < 3 || darkColumn < 0 || darkColumn >= width) {
        return Fit::Untouched;
    }
    bool darkColumnLit = false;
    for (int row = 0; row < shape.height && !darkColumnLit; ++row) {
        darkColumnLit = glyph.pixels[static_cast<std::size_t>(row * width + darkColumn)] != 0;
    }
    if (!darkColumnLit) {
        return Fit::Untouched;
    }
    std::vector<std::uint32_t> columns = columnsOf(glyph, shape);
    const bool darkLeft = darkColumn == 0;
    const int farColumn = darkLeft ? width - 1 : 0;
    std::vector<std::uint32_t> out(columns.size(), 0);
    // When the opposite edge column is empty, shifting every column one step away loses no ink.
    // For example, with width 16 and dark column 0, empty column 15 maps to -1 and column 0 moves
    // to 1.
    if (columns[static_cast<std::size_t>(farColumn)] == 0) {
        for (int c = 0; c < width; ++c) {
            const int to = darkLeft ? c + 1 : c - 1;
            if (to >= 0 && to < width) {
                out[static_cast<std::size_t>(to)] = columns[static_cast<std::size_t>(c)];
            }
            if (columnMap != nullptr) {
                (*columnMap)[static_cast<std::size_t>(c)] = to >= 0 && to < width ? to : -1;
            }
        }
        store(glyph, shape, out);
        return Fit::Moved;
    }
    // The pair whose columns differ in the fewest pixels; among equals the one nearest the
    // middle, where a merge shows least.
    int best = 0;
    int bestCost = 1 << 30;
    for (int c = 0; c + 1 < width; ++c) {
        // Each differing pixel costs 2*width, which is more than the distance term can reach (at
        // most width-2), so distance only breaks ties. For width 16, the pair 7/8 adds 0 and the
        // pair 0/1 adds 14.
        const int cost = std::popcount(columns[static_cast<std::size_t>(c)] ^
                                       columns[static_cast<std::size_t>(c + 1)]) *
                             2 * width +
                         std::abs(2 * c + 1 - (width - 1));
        if (cost < bestCost) {
            bestCost = cost;
            best = c;
        }
    }
    std::vector<std::uint32_t> narrow;
    for (int c = 0; c < width; ++c) {
        // Column best+1 is ORed into best, leaving width-1 masks that are placed with the
        // dark-side column left empty.
        if (c == best + 1) {
            narrow.back() |= columns[static_cast<std::size_t>(c)];
        } else {
            narrow.push_back(columns[static_cast<std::size_t>(c)]);
        }
    }
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        out[darkLeft ? i + 1 : i] = narrow[i];
    }
    if (columnMap != nullptr) {
        // Columns after the merged pair move down one, and every column moves up one when the dark
        // column is on the left.
        for (int c = 0; c < width; ++c) {
            (*columnMap)[static_cast<std::size_t>(c)] = (c > best ? c - 1 : c) + (darkLeft ? 1 : 0);
        }
    }
    store(glyph, shape, out);
    return Fit::Narrowed;
}

}  // namespace varnel::glyphgen
