/*
 * Reads glyph files already in a program folder and reports ink statistics, one line each.
 * Double-byte files are walked pair by pair through the recipe's code page, keeping only
 * ideographs and Hangul syllables. Each 16x16 cell is then scanned for its top and bottom ink rows
 * and for ink in its outer columns. The half-width file is checked for ink in the right half of
 * its first 128 cells.
 */
#include "glyph_measure.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "codec/icu_converter.h"
#include "font_catalog.h"
#include "glyph_files.h"

namespace varnel::glyphgen {

namespace {

// Covers CJK unified ideographs, extension A, compatibility ideographs and Hangul syllables.
constexpr bool isIdeographOrSyllable(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xAC00 && c <= 0xD7A3);
}

// A missing file yields an empty vector, so every pixel reads blank, the counts are zero and the
// medians are -1.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool lit(const std::vector<std::uint8_t>& file, std::size_t cell, int row, int column) {
    // A cell is 16 rows of two bytes, and column 0 is the high bit of a row's first byte. An
    // offset past the end reads as blank.
    const std::size_t at = cell + static_cast<std::size_t>(row * 2 + column / 8);
    return at < file.size() && (file[at] & (0x80 >> (column % 8))) != 0;
}

// With an even count this returns the upper of the two middle values; -1 stands for no values.
int median(std::vector<int> values) {
    if (values.empty()) {
        return -1;
    }
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

std::string doubleByteFigures(const GlyphFileRecipe& recipe, const std::filesystem::path& dir) {
    const std::vector<std::uint8_t> file = readFile(dir / recipe.name);
    IcuConverter codePage(recipe.codePage);
    std::vector<int> tops;
    std::vector<int> bottoms;
    long firstColumn = 0;
    long lastColumn = 0;
    for (int lead = recipe.firstLead; lead <= recipe.lastLead; ++lead) {
        // Trails 0x40..0xFF are the 192 pairs per lead that doubleByteOffset assumes.
        for (int trail = 0x40; trail <= 0xFF; ++trail) {
            const std::optional<char32_t> c =
                codePage.decodeOne(std::string{static_cast<char>(lead), static_cast<char>(trail)});
            if (!c || !isIdeographOrSyllable(*c)) {
                continue;
            }
            const std::size_t cell = doubleByteOffset(lead, trail);
            int top = 16;
            int bottom = -1;
            bool left = false;
            bool right = false;
            for (int row = 0; row < 16; ++row) {
                for (int column = 0; column < 16; ++column) {
                    if (lit(file, cell, row, column)) {
                        top = std::min(top, row);
                        bottom = std::max(bottom, row);
                        left = left || column == 0;
                        right = right || column == 15;
                    }
                }
            }
            // A cell with no ink is left out of every figure.
            if (bottom >= 0) {
                tops.push_back(top);
                bottoms.push_back(bottom);
                firstColumn += left ? 1 : 0;
                lastColumn += right ? 1 : 0;
            }
        }
    }
    const double n = static_cast<double>(tops.size());
    char line[256];
    // The touching share is (first/n)*(last/n). For example, 1000 glyphs with 100 reaching column
    // 0 and 50 reaching column 15 give 100*100*50/1000000 = 0.50 %.
    std::snprintf(
        line, sizeof line,
        "%s: %zu ideographs and syllables, median ink rows %d to %d, %.1f %% reach "
        "column 0, %.1f %% column 15, %.2f %% of pairs touch\n",
        recipe.name, tops.size(), median(tops), median(bottoms),
        n > 0 ? 100.0 * static_cast<double>(firstColumn) / n : 0.0,
        n > 0 ? 100.0 * static_cast<double>(lastColumn) / n : 0.0,
        n > 0 ? 100.0 * static_cast<double>(firstColumn) * static_cast<double>(lastColumn) / (n * n)
              : 0.0);
    return line;
}

std::string halfWidthFigures(const GlyphFileRecipe& recipe, const std::filesystem::path& dir) {
    const std::vector<std::uint8_t> file = readFile(dir / recipe.name);
    int wide = 0;
    // Each cell is 32 bytes, and only columns 8 to 15 are tested.
    for (std::size_t glyph = 0; glyph < 128; ++glyph) {
        bool right = false;
        for (int row = 0; row < 16; ++row) {
            for (int column = 8; column < 16; ++column) {
                right = right || lit(file, glyph * 32, row, column);
            }
        }
        wide += right ? 1 : 0;
    }
    return std::string(recipe.name) + ": " + std::to_string(wide) +
           " glyphs with ink in columns 8 to 15\n";
}

}  // namespace

std::string measureGlyphFiles(const std::filesystem::path& programDir) {
    std::string text;
    for (const GlyphFileRecipe& recipe : glyphFiles()) {
        // Files of any other kind add no line.
        if (recipe.kind == FileKind::DoubleByte) {
            text += doubleByteFigures(recipe, programDir);
        } else if (recipe.kind == FileKind::HalfWidth) {
            text += halfWidthFigures(recipe, programDir);
        }
    }
    return text;
}

}  // namespace varnel::glyphgen
