/*
 * Builds the bytes and a one-line summary for each file of the catalog. generateFile picks a
 * builder by the recipe's kind. The glyph builders decode each byte position of the recipe's code
 * page and skip positions that do not decode or are controls or private-use characters. For each
 * remaining character they ask a FontChain, which tries the chain's fonts in order, fits the first
 * glyph found to the cell and keeps counts. The glyph is then packed into a fixed-size cell at an
 * offset computed from its bytes. The counts from Tally and FontChain end up in the summary. The
 * pictures and the notice come from their own builders and are copied in.
 */
#include "glyph_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "char_classes.h"
#include "codec/icu_converter.h"
#include "glyph_fit.h"
#include "notice.h"
#include "pictures.h"
#include "stroke_check.h"

namespace varnel::glyphgen {

namespace {

// A coverage map with its columns where a fit moved the glyph's columns.
std::vector<float> movedColumns(const std::vector<float>& coverage,
                                const std::vector<int>& columnMap, const CellShape& shape) {
    // An empty map means no column moved, either because the character skipped the fit or because
    // no coverage was sampled when the stroke check is off, so the map is returned unchanged.
    if (columnMap.empty() || coverage.empty()) {
        return coverage;
    }
    // Starts at zero so that a target column no source column maps to stays empty.
    std::vector<float> moved(coverage.size(), 0.0f);
    for (int row = 0; row < shape.height; ++row) {
        for (int column = 0; column < shape.width; ++column) {
            // A negative target drops that source column. When two source columns land on one
            // target, the darker coverage wins; columns 6 and 7 both mapped to 6 with 0.3 and 0.8
            // give 0.8.
            const int to = columnMap[static_cast<std::size_t>(column)];
            if (to >= 0) {
                float& cell = moved[static_cast<std::size_t>(row * shape.width + to)];
                cell =
                    std::max(cell, coverage[static_cast<std::size_t>(row * shape.width + column)]);
            }
        }
    }
    return moved;
}

// The fonts of one chain, opened for one cell shape.  A font after the first is opened when
// the chain first needs it: most characters come from the first, and reading a large fallback
// font that draws nothing costs more than all the glyphs of some files.
class FontChain {
  public:
    // Resolves every key of the chain up front, so an unknown key or a missing font file fails
    // before any glyph is drawn, even for fallbacks that would never be used. Each path goes into
    // inputs, and fonts_ starts as one null slot per source.
    FontChain(const GlyphFileRecipe& recipe, const CellShape& shape, std::set<std::string>& inputs,
              bool checkStrokes = false)
        : shape_(shape), notFromFirst_(recipe.notFromFirstFont), checkStrokes_(checkStrokes) {
        if (FT_Init_FreeType(&library_) != 0) {
            throw std::runtime_error("FreeType cannot start");
        }
        for (const char* key : recipe.chain) {
            const FontSource& source = fontSource(key);
            if (!std::filesystem::exists(source.path)) {
                throw std::runtime_error(std::string("cannot read font ") + source.path);
            }
            inputs.insert(source.path);
            sources_.push_back(&source);
        }
        fonts_.resize(sources_.size());
        used_.assign(fonts_.size(), 0);
    }
    ~FontChain() {
        // The fonts were opened with library_, so they are released before the library is shut
        // down.
        fonts_.clear();
        FT_Done_FreeType(library_);
    }
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    // Returns the first glyph any font of the chain draws, or nullopt when none does. Characters
    // listed in notFromFirst_ start at the second font.
    std::optional<PlacedGlyph> draw(char32_t c) {
        const bool skipFirst = notFromFirst_.find(c) != std::u32string_view::npos;
        for (std::size_t i = skipFirst ? 1 : 0; i < fonts_.size(); ++i) {
            // Opens a fallback font only when a character first reaches it.
            if (!fonts_[i]) {
                fonts_[i] = std::make_unique<SourceFont>(library_, *sources_[i], shape_);
            }
            if (std::optional<PlacedGlyph> glyph = fonts_[i]->draw(c)) {
                ++used_[i];
                // Only the first 400 fallbacks are kept for the listing, while used_ still counts
                // all of them.
                if (i > 0 && fallbacks_.size() < 400) {
                    fallbacks_.push_back({sources_[i]->key, c});
                }
                nudged_ += glyph->nudged ? 1 : 0;
                const bool outline = sources_[i]->mode == RenderMode::Outline;
                std::vector<float> coverage;
                // Coverage is sampled before the fit can change the glyph, then remapped through
                // columnMap so it lines up with the fitted pixels.
                if (checkStrokes_ && outline) {
                    coverage = fonts_[i]->supersampled(c, *glyph);
                }
                std::vector<int> columnMap;
                // Joining characters skip the fit so their strokes still reach both edges, and
                // their columnMap stays empty.
                if (!joinsNeighbours(c)) {
                    switch (keepColumnDark(*glyph, shape_, shape_.darkColumn, &columnMap)) {
                        case Fit::Moved:
                            ++moved_;
                            break;
                        case Fit::Narrowed:
                            ++narrowed_;
                            break;
                        case Fit::Untouched:
                            break;
                    }
                }
                if (checkStrokes_ && outline) {
                    ++outlineGlyphs_;
                    const StrokeCheck check =
                        checkStrokes(movedColumns(coverage, columnMap, shape_), *glyph, shape_);
                    if (check.lostStrokes > 0) {
                        ++strokeLosers_;
                        lostStrokes_ += check.lostStrokes;
                        if (strokeLoserCharacters_.size() < 10) {
                            strokeLoserCharacters_.push_back(c);
                        }
                    }
                }
                // clipped_ counts every cut glyph, but only the first 10 characters are listed.
                if (glyph->clipped) {
                    ++clipped_;
                    if (clippedCharacters_.size() < 10) {
                        clippedCharacters_.push_back(c);
                    }
                }
                return glyph;
            }
        }
        return std::nullopt;
    }

    int width() const { return shape_.width; }

    // Builds a line such as "a 6000, b 12; 3 moved into the cell, 1 cut; column 15 kept dark: 40
    // moved, 2 narrowed (U+2500)". The stroke part appears only when checking is on, and the
    // clipped characters come last, in brackets.
    std::string usage() const {
        std::string text;
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            text += (i == 0 ? "" : ", ") + std::string(sources_[i]->key) + " " +
                    std::to_string(used_[i]);
        }
        text += "; " + std::to_string(nudged_) + " moved into the cell, " +
                std::to_string(clipped_) + " cut";
        if (checkStrokes_) {
            text += "; " + std::to_string(strokeLosers_) + " of " + std::to_string(outlineGlyphs_) +
                    " outline glyphs lose strokes (" + std::to_string(lostStrokes_) + " strokes";
            for (char32_t c : strokeLoserCharacters_) {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(c));
                text += buffer;
            }
            text += ")";
        }
        if (shape_.darkColumn >= 0) {
            text += "; column " + std::to_string(shape_.darkColumn) +
                    " kept dark: " + std::to_string(moved_) + " moved, " +
                    std::to_string(narrowed_) + " narrowed";
        }
        for (std::size_t i = 0; i < clippedCharacters_.size(); ++i) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%sU+%04X", i == 0 ? " (" : " ",
                          static_cast<unsigned>(clippedCharacters_[i]));
            text += buffer;
        }
        return clippedCharacters_.empty() ? text : text + ")";
    }

    // The characters that the first font of the chain did not draw, with the font that did.
    std::string fallbackList() const {
        // One indented line per fallback, such as "    key U+1234"; the result is empty when every
        // character came from the first font.
        std::string text;
        char buffer[16];
        for (const auto& [key, c] : fallbacks_) {
            std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
            text += std::string("    ") + key + " " + buffer + "\n";
        }
        return text;
    }

  private:
    CellShape shape_;
    // A view into the recipe's own list, so the recipe must outlive the chain.
    std::u32string_view notFromFirst_;
    FT_Library library_ = nullptr;
    std::vector<std::pair<const char*, char32_t>> fallbacks_;
    std::vector<const FontSource*> sources_;
    std::vector<std::unique_ptr<SourceFont>> fonts_;  // null until first needed
    // Per-font glyph counts, parallel to sources_ and fonts_.
    std::vector<int> used_;
    // Counts glyphs the font reported as nudged into the cell.
    int nudged_ = 0;
    int clipped_ = 0;
    int moved_ = 0;
    int narrowed_ = 0;
    bool checkStrokes_;
    int outlineGlyphs_ = 0;
    int strokeLosers_ = 0;
    int lostStrokes_ = 0;
    std::vector<char32_t> strokeLoserCharacters_;
    std::vector<char32_t> clippedCharacters_;
};

// Bytes A1 B2 with character U+1234 give "A1B2 U+1234"; the 48-byte buffer holds even " U+10FFFF".
std::string describe(const std::string& bytes, char32_t c) {
    char text[48];
    std::string hex;
    for (char b : bytes) {
        std::snprintf(text, sizeof text, "%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(b)));
        hex += text;
    }
    std::snprintf(text, sizeof text, " U+%04X", static_cast<unsigned>(c));
    return hex + text;
}

// A glyph `width` columns wide into the left of a 16 x 16 cell.
void storeCell(const PlacedGlyph& glyph, int width, std::vector<std::uint8_t>& out,
               std::size_t offset) {
    // pixels must hold 16 rows of `width` bytes each, because the pointer advances `width` bytes
    // per row.
    const std::uint8_t* pixel = glyph.pixels.data();
    for (int row = 0; row < 16; ++row) {
        unsigned bits = 0;
        for (int column = 0; column < width; ++column, ++pixel) {
            // Column 0 is bit 15, the top bit of the row's first byte; column 9 gives 0x8000 >> 9
            // = 0x0040, bit 6 of the second byte.
            bits |= (*pixel != 0 ? 0x8000U : 0U) >> column;
        }
        // The bits are ORed into a buffer that starts at zero. Each cell takes 32 bytes, two per
        // row, so an 8-wide glyph leaves every second byte zero.
        out[offset + static_cast<std::size_t>(row * 2)] |= static_cast<std::uint8_t>(bits >> 8);
        out[offset + static_cast<std::size_t>(row * 2 + 1)] |= static_cast<std::uint8_t>(bits);
    }
}

// Counts what a file holds, for its summary line.
struct Tally {
    // mapped counts every drawable character, blanks included, so blanks are a subset of mapped.
    int mapped = 0;
    int blanks = 0;
};

std::string summaryLine(const GlyphFileRecipe& recipe, const Tally& tally, const FontChain& chain,
                        const GeneratedFile& file, GenerateOptions options) {
    // Characters without a glyph are counted from file.missing, so this must run after drawing; a
    // fallback listing, when asked for, follows on its own lines.
    return std::string(recipe.name) + " (" + recipe.role + "): " + std::to_string(tally.mapped) +
           " characters, " + std::to_string(tally.blanks) + " blank by design, " +
           std::to_string(file.missing.size()) + " without glyph; " + chain.usage() +
           (options.listFallbacks ? "\n" + chain.fallbackList() : "");
}

// Draws one character into a cell, or notes it as missing.
void drawInto(FontChain& chain, const std::string& bytes, char32_t c, Tally& tally,
              GeneratedFile& file, std::size_t offset) {
    // A blank character is counted and its cell left zero without asking any font, so a font's
    // empty glyph is never reported as missing.
    ++tally.mapped;
    if (isBlankCharacter(c)) {
        ++tally.blanks;
        return;
    }
    if (const std::optional<PlacedGlyph> glyph = chain.draw(c)) {
        storeCell(*glyph, chain.width(), file.bytes, offset);
    } else {
        file.missing.push_back(describe(bytes, c));
    }
}

bool drawable(const std::optional<char32_t>& c) {
    // Positions that do not decode, and controls and private-use characters, stay blank and are
    // counted neither as mapped nor as missing.
    return c && !isPrivateUse(*c) && !isControl(*c);
}

// Double-byte cells: the script's baseline, and column 15 dark so that neighbours never touch.
GeneratedFile doubleByteFile(const GlyphFileRecipe& recipe, GenerateOptions options) {
    GeneratedFile file;
    FontChain chain(recipe, CellShape{.inkBottom = recipe.inkBottom, .darkColumn = 15}, file.inputs,
                    options.checkStrokes);
    IcuConverter codePage(recipe.codePage);
    // Sized to end where the row after lastLead would begin. Rows of leads below firstLead stay
    // zero, as with a firstLead of 0xA1.
    file.bytes.assign(doubleByteOffset(recipe.lastLead + 1, 0x40), 0);
    Tally tally;
    for (int lead = recipe.firstLead; lead <= recipe.lastLead; ++lead) {
        // Trails 0x40 to 0xFF give the 192 cells of one lead's row.
        for (int trail = 0x40; trail <= 0xFF; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::optional<char32_t> c = codePage.decodeOne(bytes);
            if (drawable(c)) {
                drawInto(chain, bytes, *c, tally, file, doubleByteOffset(lead, trail));
            }
        }
    }
    file.summary = summaryLine(recipe, tally, chain, file, options);
    return file;
}

// Half-width cells: the glyph in the left 8 columns from column 0, column 7 dark, so a badge that
// shows only those 8 columns shows the whole glyph and a gap before the next one.
GeneratedFile halfWidthFile(const GlyphFileRecipe& recipe, GenerateOptions options) {
    constexpr int kWidth = 8;
    GeneratedFile file;
    FontChain chain(recipe,
                    CellShape{.width = kWidth,
                              .centreNarrowGlyphs = false,
                              .baselineRow = recipe.baselineRow,
                              .darkColumn = kWidth - 1},
                    file.inputs);
    IcuConverter codePage(recipe.codePage);
    // 128 cells of 32 bytes cover the single bytes 0x80 to 0xFF, whatever the recipe's range.
    file.bytes.assign(128 * 32, 0);
    Tally tally;
    for (int byte = std::max(recipe.firstLead, 0x80); byte <= std::min(recipe.lastLead, 0xFF);
         ++byte) {
        const std::string bytes(1, static_cast<char>(byte));
        const std::optional<char32_t> c = codePage.decodeOne(bytes);
        if (drawable(c)) {
            // Byte 0xC0 goes to cell 64, offset 64 * 32 = 2048.
            drawInto(chain, bytes, *c, tally, file, static_cast<std::size_t>(byte - 0x80) * 32);
        }
    }
    file.summary = summaryLine(recipe, tally, chain, file, options);
    return file;
}

// The resident font: 256 characters in code page 1252 order, 12 bytes each, one byte per pixel
// row from the top, bit 7 the leftmost pixel; glyphs are 6 pixels wide in columns 0..5 with the
// baseline under row 9 (rows 10 and 11 hold descenders).  3072 bytes.
GeneratedFile residentFile(const GlyphFileRecipe& recipe, GenerateOptions options) {
    constexpr int kWidth = 8;
    constexpr int kRows = 12;
    GeneratedFile file;
    // An 8 x 12 cell without a dark column, so the fit is skipped and the glyph keeps its own
    // columns.
    FontChain chain(recipe, CellShape{kWidth, kRows, false}, file.inputs);
    IcuConverter codePage(recipe.codePage);
    file.bytes.assign(256 * kRows, 0);
    Tally tally;
    for (int byte = std::max(recipe.firstLead, 0); byte <= std::min(recipe.lastLead, 0xFF);
         ++byte) {
        const std::string bytes(1, static_cast<char>(byte));
        const std::optional<char32_t> c = codePage.decodeOne(bytes);
        if (!drawable(c)) {
            continue;
        }
        // Repeats drawInto's counting here, because the cell layout differs: one byte per row, 12
        // rows per character.
        ++tally.mapped;
        if (isBlankCharacter(*c)) {
            ++tally.blanks;
            continue;
        }
        const std::optional<PlacedGlyph> glyph = chain.draw(*c);
        if (!glyph) {
            file.missing.push_back(describe(bytes, *c));
            continue;
        }
        for (int row = 0; row < kRows; ++row) {
            std::uint8_t bits = 0;
            for (int column = 0; column < kWidth; ++column) {
                if (glyph->pixels[static_cast<std::size_t>(row * kWidth + column)] != 0) {
                    // Column 0 sets bit 7 (0x80) and column 7 sets bit 0; byte 0x41 writes its 12
                    // rows from offset 0x41 * 12 = 780.
                    bits |= static_cast<std::uint8_t>(0x80 >> column);
                }
            }
            file.bytes[static_cast<std::size_t>(byte * kRows + row)] = bits;
        }
    }
    file.summary = summaryLine(recipe, tally, chain, file, options);
    return file;
}

}  // namespace

// Times the whole build, including opening fonts, and appends the elapsed seconds to the summary,
// as in "; 0.42 s".
GeneratedFile generateFile(const GlyphFileRecipe& recipe, GenerateOptions options) {
    const auto start = std::chrono::steady_clock::now();
    GeneratedFile file;
    switch (recipe.kind) {
        case FileKind::DoubleByte:
            file = doubleByteFile(recipe, options);
            break;
        case FileKind::HalfWidth:
            file = halfWidthFile(recipe, options);
            break;
        case FileKind::Resident:
            file = residentFile(recipe, options);
            break;
        case FileKind::Pictures:
            file.bytes = pictureFileBytes();
            // A 32 x 16 picture takes 512 bits, which is 64 bytes, so the size divided by 64 is
            // the number of pictures.
            file.summary = std::string(recipe.name) + " (" + recipe.role +
                           "): " + std::to_string(file.bytes.size() / 64) + " pictures";
            break;
        case FileKind::Notice: {
            const std::string text = noticeText();
            file.bytes.assign(text.begin(), text.end());
            file.summary = std::string(recipe.name) + " (" + recipe.role + ")";
            break;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "; %.2f s", seconds);
    file.summary += elapsed;
    return file;
}

}  // namespace varnel::glyphgen
