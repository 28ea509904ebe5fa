/*
 * Opens a font file through FreeType and turns its glyphs into 1-bit cells of a given CellShape.
 * The constructor opens the face, inflating gzip files into memory first. prepare then sets the
 * pixel size or bitmap strike, builds the character lookup and calls choosePlacement, which fixes
 * one baseline row and column shift for the whole font from the median ink of sample full-width
 * characters. draw loads a glyph's ink, shrinking an oversized outline glyph by up to three pixel
 * sizes, and place puts it in the cell. supersampled renders the same glyph at eight times that
 * size; it and draw share the face's current size, cached in outlineSize_.
 */
#include "source_font.h"

#include "char_classes.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace varnel::glyphgen {

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Inflates a whole gzip member in one pass. The buffer starts one byte larger than the size the
// trailer states, so a correct trailer never fills it and it is never regrown; an understated size
// fills it, and the loop doubles it before the next inflate call. Any zlib status other than Z_OK
// or Z_STREAM_END, a truncated stream included, throws after the stream is freed.
std::vector<unsigned char> inflateGzip(const std::vector<unsigned char>& packed,
                                       const std::string& path) {
    // The gzip trailer ends with the content's size (modulo 2^32): one buffer of that size,
    // grown only when the trailer is wrong.
    std::size_t expected = packed.size() * 4 + 4096;
    // Reading the size needs room for a 10-byte header and an 8-byte trailer; shorter input keeps
    // the guess of four times the packed size plus 4096.
    if (packed.size() >= 18) {
        const unsigned char* tail = packed.data() + packed.size() - 4;
        expected = std::size_t{tail[0]} | std::size_t{tail[1]} << 8 | std::size_t{tail[2]} << 16 |
                   std::size_t{tail[3]} << 24;
    }
    std::vector<unsigned char> out(expected + 1);
    z_stream z{};
    // 16 + MAX_WBITS makes zlib expect a gzip wrapper instead of a zlib one.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        throw std::runtime_error("zlib cannot start for " + path);
    }
    z.next_in = const_cast<unsigned char*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.total_out == out.size()) {
            out.resize(out.size() * 2);
        }
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&z);
            throw std::runtime_error("corrupt gzip data in " + path);
        }
    }
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// FreeType's 26.6 fixed point rounded to the nearest pixel: 1000 (15.625 px) gives (1000 + 32) >>
// 6 = 16.
int roundPixels(FT_Pos value26dot6) {
    return static_cast<int>((value26dot6 + 32) >> 6);
}

// Takes the vector by value because nth_element reorders it; for an even count it returns the
// upper middle value, so {3, 5, 7, 9} gives 7. Callers must pass at least one value.
int median(std::vector<int> values) {
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Full-width characters whose ink spans the usual height and width of a CJK design; they fix
// where a whole font sits in the cell.
constexpr char32_t kSampleCharacters[] = {U'永', U'国', U'日', U'田', U'中', U'東', U'語', U'愛',
                                          U'家', U'가', U'한', U'국', U'말', U'을', U'の'};

}  // namespace

std::vector<unsigned char> readFontFile(const std::string& path) {
    // Opened at the end so tellg yields the file size for a single buffer before seeking back to
    // the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        throw std::runtime_error("cannot read font " + path);
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()))) {
        throw std::runtime_error("cannot read font " + path);
    }
    if (endsWith(path, ".gz")) {
        return inflateGzip(bytes, path);
    }
    return bytes;
}

SourceFont::SourceFont(FT_Library library, const FontSource& source, const CellShape& shape)
    : source_(source), shape_(shape) {
    // FreeType maps a plain font file itself, reading only the pages it uses; gzip content is
    // inflated here.
    const std::string path = source.path;
    FT_Error opened = 0;
    // FreeType's memory face keeps pointing into data_ rather than copying it, so the bytes are
    // kept in the object for as long as face_ is open.
    if (endsWith(path, ".gz")) {
        data_ = readFontFile(path);
        opened = FT_New_Memory_Face(library, data_.data(), static_cast<FT_Long>(data_.size()),
                                    source.face, &face_);
    } else {
        opened = FT_New_Face(library, source.path, source.face, &face_);
    }
    if (opened != 0) {
        throw std::runtime_error(std::string("FreeType cannot open ") + source.path);
    }
    // A constructor that throws never reaches the destructor, so the face is released here before
    // the exception goes on.
    try {
        prepare();
    } catch (...) {
        FT_Done_Face(face_);
        throw;
    }
}

void SourceFont::prepare() {
    const FontSource& source = source_;
    if (source.mode == RenderMode::Strike) {
        int strike = -1;
        // A lone strike in a non-scalable font is taken whatever size its header states; otherwise
        // only a strike whose rounded y_ppem equals pixelSize is accepted, and none at all throws.
        if (face_->num_fixed_sizes == 1 && !FT_IS_SCALABLE(face_)) {
            strike = 0;  // a bitmap font has one size, whatever its header claims
        }
        for (int i = 0; strike < 0 && i < face_->num_fixed_sizes; ++i) {
            if (roundPixels(face_->available_sizes[i].y_ppem) == source.pixelSize) {
                strike = i;
            }
        }
        if (strike < 0 || FT_Select_Size(face_, strike) != 0) {
            throw std::runtime_error(std::string("no ") + std::to_string(source.pixelSize) +
                                     "-pixel strike in " + source.path);
        }
    } else if (!setOutlineSize(source.pixelSize)) {
        throw std::runtime_error(std::string("cannot scale ") + source.path);
    }

    if (source.charset == FontCharset::Unicode) {
        if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) {
            throw std::runtime_error(std::string("no Unicode character map in ") + source.path);
        }
    } else {
        if (face_->num_charmaps < 1 || FT_Set_Charmap(face_, face_->charmaps[0]) != 0) {
            throw std::runtime_error(std::string("no character map in ") + source.path);
        }
        // A national charmap becomes a Unicode lookup: each code of the first charmap is decoded
        // and its glyph stored under the Unicode character; codes the decoder rejects are skipped.
        NationalDecoder decoder(source.charset);
        FT_UInt glyph = 0;
        FT_ULong code = FT_Get_First_Char(face_, &glyph);
        while (glyph != 0) {
            if (const std::optional<char32_t> c =
                    decoder.decode(static_cast<std::uint32_t>(code))) {
                national_.emplace(*c, glyph);  // the first code of a character wins
            }
            code = FT_Get_Next_Char(face_, code, &glyph);
        }
    }
    // Must run last, since it loads sample glyphs at the size and through the lookup set above.
    choosePlacement();
}

SourceFont::~SourceFont() {
    FT_Done_Face(face_);
}

// outlineSize_ starts at 0, so the first call always sets the size; supersampled resets it to 0
// after resizing the face behind this cache.
bool SourceFont::setOutlineSize(int pixels) {
    if (pixels == outlineSize_) {
        return true;
    }
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels)) != 0) {
        return false;
    }
    outlineSize_ = pixels;
    return true;
}

// 0 is FreeType's missing-glyph index, which has() and draw treat as absent.
unsigned SourceFont::glyphIndex(char32_t c) const {
    if (source_.charset == FontCharset::Unicode) {
        return FT_Get_Char_Index(face_, c);
    }
    const auto it = national_.find(c);
    return it == national_.end() ? 0 : it->second;
}

bool SourceFont::has(char32_t c) const {
    return glyphIndex(c) != 0;
}

std::optional<SourceFont::Ink> SourceFont::loadInk(unsigned glyph) {
    // Strike fonts render their own bitmaps in monochrome; in a scalable font FT_LOAD_SBITS_ONLY
    // makes a glyph without a bitmap fail to load instead of falling back to the outline.
    FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
    if (source_.mode == RenderMode::Strike) {
        if (FT_IS_SCALABLE(face_)) {
            flags |= FT_LOAD_SBITS_ONLY;
        }
    } else {
        // Coverage with a threshold keeps thin strokes that plain monochrome rendering drops.
        flags = FT_LOAD_RENDER | FT_LOAD_NO_BITMAP;
        switch (source_.hinting) {
            case Hinting::Native:
                flags |= FT_LOAD_TARGET_NORMAL;
                break;
            case Hinting::AutoLight:
                flags |= FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
                break;
            case Hinting::None:
                flags |= FT_LOAD_NO_HINTING;
                break;
        }
    }
    if (FT_Load_Glyph(face_, glyph, flags) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Ink ink;
    ink.left = slot->bitmap_left;
    ink.top = slot->bitmap_top;
    ink.width = static_cast<int>(bitmap.width);
    ink.rows = static_cast<int>(bitmap.rows);
    ink.advance = roundPixels(slot->advance.x);
    ink.pixels.assign(static_cast<std::size_t>(ink.width * ink.rows), 0);
    ink.firstRow = ink.rows;
    ink.firstColumn = ink.width;
    // Coverage of a pixel of the bitmap, 0 outside it.
    auto grey = [&bitmap, &ink](int r, int c) -> int {
        if (r < 0 || c < 0 || r >= ink.rows || c >= ink.width) {
            return 0;
        }
        return bitmap.buffer[static_cast<std::ptrdiff_t>(r) * bitmap.pitch + c];
    };
    // The middle of a thin stroke: covered more than both neighbours across it.
    auto strokeMiddle = [&grey](int r, int c) {
        const int v = grey(r, c);
        return (v >= grey(r - 1, c) && v >= grey(r + 1, c)) ||
               (v >= grey(r, c - 1) && v >= grey(r, c + 1));
    };
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    const int threshold = source_.threshold;
    // 256 is above any 8-bit coverage, so a strokeThreshold of 0 turns the stroke rule off. With
    // threshold 128 and strokeThreshold 80, coverages 40, 90, 40 down a column light the middle
    // pixel as the centre of a thin horizontal stroke.
    const int strokeThreshold = source_.strokeThreshold > 0 ? source_.strokeThreshold : 256;
    for (int r = 0; r < ink.rows; ++r) {
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        std::uint8_t* out = ink.pixels.data() + static_cast<std::ptrdiff_t>(r) * ink.width;
        int first = ink.width;
        int last = -1;
        for (int c = 0; c < ink.width; ++c) {
            bool lit = false;
            // Pixel modes other than mono and 8-bit grey light nothing, so such a glyph comes back
            // empty.
            if (mono) {
                lit = (line[c / 8] & (0x80 >> (c % 8))) != 0;
            } else if (gray) {
                lit = line[c] >= threshold || (line[c] >= strokeThreshold && strokeMiddle(r, c));
            }
            if (lit) {
                out[c] = 1;
                first = std::min(first, c);
                last = c;
            }
        }
        // Grows the bounding box of lit pixels; rows without ink leave it unchanged.
        if (last >= 0) {
            ink.firstRow = std::min(ink.firstRow, r);
            ink.lastRow = r;
            ink.firstColumn = std::min(ink.firstColumn, first);
            ink.lastColumn = std::max(ink.lastColumn, last);
        }
    }
    if (ink.lastRow < 0) {
        return std::nullopt;  // an empty glyph draws nothing: a missing glyph
    }
    return ink;
}

int SourceFont::penColumn(const Ink& ink) const {
    // Centres by the advance, not the ink: width 16 and advance 8 start the pen at column 4, and
    // an advance wider than the cell gives a negative start clamped to 0; columnShift_ then moves
    // every glyph alike.
    const int start = shape_.centreNarrowGlyphs ? (shape_.width - ink.advance) / 2 : 0;
    return std::max(start, 0) + columnShift_;
}

void SourceFont::choosePlacement() {
    // First guess: the font's ascent-plus-descent box centred in the cell height; height 16,
    // ascent 14 and descent 2 give row 14 + 0 = 14.
    const int ascent = roundPixels(face_->size->metrics.ascender);
    const int descent = -roundPixels(face_->size->metrics.descender);
    baselineRow_ = ascent + (shape_.height - (ascent + descent)) / 2;
    columnShift_ = 0;
    // A fixed baseline row wins outright: the sample-based shifts are skipped and columnShift_
    // stays 0.
    if (shape_.baselineRow >= 0) {
        baselineRow_ = shape_.baselineRow;
        return;
    }

    std::vector<int> tops, bottoms, lefts, rights;
    for (char32_t c : kSampleCharacters) {
        const unsigned glyph = glyphIndex(c);
        if (glyph == 0) {
            continue;
        }
        const std::optional<Ink> ink = loadInk(glyph);
        if (!ink) {
            continue;
        }
        // Cell rows and columns of each sample's first and last ink, under the first-guess
        // baseline with no column shift yet.
        tops.push_back(baselineRow_ - ink->top + ink->firstRow);
        bottoms.push_back(baselineRow_ - ink->top + ink->lastRow);
        lefts.push_back(penColumn(*ink) + ink->left + ink->firstColumn);
        rights.push_back(penColumn(*ink) + ink->left + ink->lastColumn);
    }
    // At least three samples, so that one odd design cannot decide a median alone.
    if (tops.size() < 3) {
        return;  // no full-width design to go by: keep the font's own metrics
    }
    if (shape_.inkBottom >= 0) {
        // Moves the whole font so the median ink bottom lands on inkBottom, giving every font of
        // the script the same bottom row.
        baselineRow_ += shape_.inkBottom - median(bottoms);
    } else {
        // Move by whole pixels towards the centre; half a pixel off centre stays as designed.
        baselineRow_ += ((shape_.height - 1 - median(bottoms)) - median(tops)) / 2;
    }
    // Same rounding for columns: ink on columns 1 to 13 of 16 gives ((15 - 13) - 1) / 2 = 0 and
    // stays half a pixel left, while columns 0 to 12 give (3 - 0) / 2 = 1.
    columnShift_ = ((shape_.width - 1 - median(rights)) - median(lefts)) / 2;
}

std::optional<PlacedGlyph> SourceFont::draw(char32_t c) {
    const unsigned glyph = glyphIndex(c);
    if (glyph == 0) {
        return std::nullopt;
    }
    // Where a column is kept dark, an outline glyph gets one column less.
    const int width =
        shape_.darkColumn >= 0 && !joinsNeighbours(c) ? shape_.width - 1 : shape_.width;
    std::optional<Ink> ink = loadInk(glyph);
    // Strike glyphs, and outline glyphs that fit, are placed as drawn, and place moves or cuts one
    // that sticks out. A strike font never sets outlineSize_, so its glyphs carry pixelSize 0,
    // which supersampled rejects.
    if (!ink || source_.mode == RenderMode::Strike || fits(*ink, width)) {
        return ink ? std::optional<PlacedGlyph>(place(*ink, false, outlineSize_)) : std::nullopt;
    }
    // An outline glyph larger than the cell is drawn a pixel or two smaller rather than cut,
    // and centred, since its own metrics no longer match the rest of the font.
    for (int pixels = source_.pixelSize - 1; pixels >= source_.pixelSize - 3; --pixels) {
        // Tries the three sizes below pixelSize; the full size is restored before any return so
        // the next draw starts from it.
        if (!setOutlineSize(pixels)) {
            break;
        }
        std::optional<Ink> smaller = loadInk(glyph);
        if (smaller && fits(*smaller, width)) {
            setOutlineSize(source_.pixelSize);
            return place(*smaller, true, pixels);
        }
    }
    // No smaller size fits, so the full-size ink is placed and fitSpan cuts it at the cell edges.
    setOutlineSize(source_.pixelSize);
    return place(*ink, false, outlineSize_);
}

// Renders the outline unhinted at kScale times the size the glyph was placed at and averages each
// kScale x kScale block onto the cell pixel it covers, using the origin and baseline place
// recorded so that coverage lines up with the drawn pixels. Returns empty for bitmap fonts,
// missing glyphs or a size FreeType refuses, and all zeros when the glyph does not load.
std::vector<float> SourceFont::supersampled(char32_t c, const PlacedGlyph& placed) {
    constexpr int kScale = 8;
    const unsigned glyph = glyphIndex(c);
    if (source_.mode != RenderMode::Outline || glyph == 0 || placed.pixelSize <= 0 ||
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(kScale * placed.pixelSize)) != 0) {
        return {};
    }
    outlineSize_ = 0;  // the next draw sets its size again
    std::vector<float> coverage(static_cast<std::size_t>(shape_.width * shape_.height), 0.0f);
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) {
        setOutlineSize(source_.pixelSize);
        return coverage;
    }
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    const int left = face_->glyph->bitmap_left;
    const int top = face_->glyph->bitmap_top;
    for (int row = 0; row < shape_.height; ++row) {
        for (int column = 0; column < shape_.width; ++column) {
            int sum = 0;
            for (int sy = 0; sy < kScale; ++sy) {
                // Rows counted upward from the baseline, as the outline counts them.
                const int y = kScale * (placed.baselineRow - row - 1) + sy;
                // bitmap_top counts rows above the baseline of bitmap row 0, so height y becomes
                // bitmap row top - 1 - y; with top 40, the sample just above the baseline (y 0) is
                // row 39.
                const int r = top - 1 - y;
                if (r < 0 || r >= static_cast<int>(bitmap.rows)) {
                    continue;
                }
                for (int sx = 0; sx < kScale; ++sx) {
                    // Sub-pixel column in the 8x rendering, measured from the pen origin recorded
                    // for the cell, then shifted by the bitmap's own left offset.
                    const int c8 = kScale * (column - placed.originColumn) + sx - left;
                    if (c8 >= 0 && c8 < static_cast<int>(bitmap.width)) {
                        sum += bitmap.buffer[static_cast<std::ptrdiff_t>(r) * bitmap.pitch + c8];
                    }
                }
            }
            // A fully inked block sums to 64 x 255 samples and gives 1.0.
            coverage[static_cast<std::size_t>(row * shape_.width + column)] =
                static_cast<float>(sum) / (kScale * kScale * 255.0f);
        }
    }
    setOutlineSize(source_.pixelSize);
    return coverage;
}

// Compares extents only, not position: ink exactly height rows tall fits, since lastRow - firstRow
// is then height - 1.
bool SourceFont::fits(const Ink& ink, int width) const {
    return ink.lastRow - ink.firstRow < shape_.height && ink.lastColumn - ink.firstColumn < width;
}

namespace {

// Moves a span [first, last] of ink into [0, size - 1]: back inside when it sticks out, centred
// and cut when it is larger than the cell.  Returns the shift.
int fitSpan(int first, int last, int size, bool& nudged, bool& clipped) {
    const int extent = last - first + 1;
    // Ink on rows 0 to 17 of a 16-row cell has extent 18 and shift (16 - 18) / 2 - 0 = -1, so rows
    // -1 and 16 fall outside and are cut.
    if (extent > size) {
        clipped = true;
        return (size - extent) / 2 - first;
    }
    // Ink on rows -2 to 10 moves down by 2. The flags are only ever set, never cleared, so one
    // pair gathers both axes.
    if (first < 0) {
        nudged = true;
        return -first;
    }
    if (last > size - 1) {
        nudged = true;
        return size - 1 - last;
    }
    return 0;
}

}  // namespace

// Maps ink bitmap rows and columns to cell rows and columns through two offsets, starting from the
// font-wide baseline and pen, then keeps the ink inside the cell and copies only the part that
// lands in it.
PlacedGlyph SourceFont::place(const Ink& ink, bool centre, int pixelSize) const {
    PlacedGlyph placed;
    placed.pixelSize = pixelSize;
    int rowOffset = baselineRow_ - ink.top;
    int columnOffset = penColumn(ink) + ink.left;
    if (centre) {
        // On the font's baseline where the script has one, otherwise in the middle.
        if (shape_.inkBottom < 0) {
            rowOffset = (shape_.height - (ink.lastRow - ink.firstRow + 1)) / 2 - ink.firstRow;
        }
        // Columns are always centred on the ink itself, ignoring the pen position and advance.
        columnOffset =
            (shape_.width - (ink.lastColumn - ink.firstColumn + 1)) / 2 - ink.firstColumn;
    }
    rowOffset += fitSpan(rowOffset + ink.firstRow, rowOffset + ink.lastRow, shape_.height,
                         placed.nudged, placed.clipped);
    columnOffset += fitSpan(columnOffset + ink.firstColumn, columnOffset + ink.lastColumn,
                            shape_.width, placed.nudged, placed.clipped);
    // Recorded after the moves so that supersampled lays its rendering over the same place.
    placed.originColumn = columnOffset - ink.left;
    placed.baselineRow = rowOffset + ink.top;
    placed.pixels.assign(static_cast<std::size_t>(shape_.width * shape_.height), 0);
    // The ink rows and columns that land inside the cell.
    const int firstRow = std::max(ink.firstRow, -rowOffset);
    const int lastRow = std::min(ink.lastRow, shape_.height - 1 - rowOffset);
    const int firstColumn = std::max(ink.firstColumn, -columnOffset);
    const int lastColumn = std::min(ink.lastColumn, shape_.width - 1 - columnOffset);
    for (int r = firstRow; r <= lastRow; ++r) {
        const std::uint8_t* from = ink.pixels.data() + static_cast<std::ptrdiff_t>(r) * ink.width;
        std::uint8_t* to = placed.pixels.data() +
                           static_cast<std::ptrdiff_t>(rowOffset + r) * shape_.width + columnOffset;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            to[c] = from[c];
        }
    }
    return placed;
}

}  // namespace varnel::glyphgen
