#pragma once

#include <cstdint>
#include <string_view>

#include "common/language.h"
#include "encoder/glyph_font_set.h"

namespace varnel {

// The picture number 0..11 of the letter after "~", or -1 when the letter names no picture.
int pictureNumberOfCode(std::uint8_t letter);

// One unit of a message text as the encoder meets it.
struct TextUnit {
    enum class Kind {
        kAscii,       // one header byte, the byte itself
        kDoubleByte,  // two header bytes, one cell (a glyph of `entry`, or blank)
        kHalfWidth,   // two header bytes, one cell from the Japanese single-byte file
        kPicture,     // two header bytes, two cells from the picture file
        kFlash,       // two header bytes 0xFF 0x8F
        kFontSet,     // switches the font set to `number`
        kBold,        // turns the bold switch over
        kRotate,      // turns the rotate switch over
        kDropped,     // one header byte left 0, one blank cell
        kNothing,     // a "~" pair that does nothing
    };

    Kind kind = Kind::kNothing;
    std::uint8_t byte = 0;  // kAscii, kHalfWidth: the text byte
    int number = 0;         // kPicture: picture 0..11; kFontSet: set 1..3
    GlyphFontSet::Entry entry = GlyphFontSet::kJapanese;  // kDoubleByte: the file
    int glyph = -1;  // kDoubleByte: glyph index in the file, -1 when the cell stays blank

    int entryBytes() const;
    int cells() const;
};

// Cuts a text into its units, first to last, and hands each to f.  The language decides how
// bytes 0x80..0xFF are read.
template <class F>
void forEachTextUnit(std::string_view text, Language language, F&& f);

// ---------------------------------------------------------------------------------------------

namespace detail {

bool isJapaneseLeadByte(std::uint8_t b);
TextUnit codeUnit(std::uint8_t letter);
TextUnit doubleByteUnit(Language language, std::uint8_t lead, std::uint8_t trail);

}  // namespace detail

template <class F>
void forEachTextUnit(std::string_view text, Language language, F&& f) {
    const std::size_t length = text.size();
    std::size_t i = 0;
    while (i < length) {
        auto b = static_cast<std::uint8_t>(text[i]);
        auto b2 = static_cast<std::uint8_t>(i + 1 < length ? text[i + 1] : 0);
        TextUnit unit;
        if (b == '~') {
            unit = detail::codeUnit(b2);
            i += 2;
        } else if (b < 0x80) {
            unit.kind = TextUnit::Kind::kAscii;
            unit.byte = b;
            i += 1;
        } else if (language == Language::English || language == Language::Russian) {
            unit.kind = TextUnit::Kind::kDropped;
            i += 1;
        } else if (language == Language::Japanese && !detail::isJapaneseLeadByte(b)) {
            unit.kind = TextUnit::Kind::kHalfWidth;
            unit.byte = b;
            i += 1;
        } else {
            unit = detail::doubleByteUnit(language, b, b2);
            i += 2;
        }
        f(unit);
    }
}

}  // namespace varnel
