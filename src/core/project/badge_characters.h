#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/language.h"

namespace varnel {

// How the badge reads the bytes of a message text, unit by unit.  This is the one rule of the
// program for it: the encoder writes header entries and cells by it, the capacity meter and the
// preview measure by it, and everything that puts text into a message (typing, paste, the
// symbol codes, the character picker, `varnel-cli make`) takes only what it shows as typed.
//
//   "~" and a code letter      the picture codes "~+" "~H" ... "~n", the font sets "~1" to
//                              "~3", bold "~B", rotate "~R", flash "~f", and "~0", "~4" to
//                              "~9", which do nothing.  Any other "~" (before a character that
//                              is no code letter, another "~", or at the end) is the tilde
//                              itself, and the byte after it is read as usual.
//   other bytes below 0x80     one header byte each, drawn by the badge's resident font.
//   Japanese (932)             double-byte characters with first byte 0x81-0x84, 0x87-0x9F,
//                              0xE0-0xEA, 0xED-0xEE, 0xFA-0xFC (the NEC-selected and IBM
//                              extension kanji) from the Japanese double-byte files; first byte
//                              0xF0-0xF9 (user-defined) one blank double-byte cell; every other
//                              byte 0x80-0xFF a half-width cell of its own from the Japanese
//                              single-byte file (the katakana 0xA1-0xDF; the rest are blank).
//   Korean (949)               every byte 0x81-0xFE starts a double-byte character from the
//                              Korean files, the extension syllables of first byte 0x81-0xA0
//                              too; 0x80 and 0xFF alone are a blank half-width cell.
//   Chinese (936)              every byte 0x81-0xFE starts a double-byte character; 0x80 alone
//                              is the euro sign, a half-width cell drawn from the 1252 file;
//                              0xFF alone a blank half-width cell.
//   T-Chinese (950)            every byte 0x81-0xFE starts a double-byte character, drawn when
//                              the first byte is 0xA1 or more (below it is the user-defined
//                              area: a blank cell); 0x80 and 0xFF alone a blank half-width cell.
//   English (1252),            every byte 0x80-0xFF a character from the single-byte file of
//   Russian (1251)             the code page; the bytes the code page leaves undefined (1252:
//                              0x81, 0x8D, 0x8F, 0x90, 0x9D; 1251: 0x98) have no glyph.  Taken
//                              one by one each would be a half-width cell of its own; the
//                              message sets them in runs instead (project/badge_runs.h), each
//                              run a strip of full-width cells as picture messages use them.
//
// A Japanese half-width cell takes two header bytes for one text byte, so a message holds at
// most 125 of them beside one more byte.

// The glyph files a unit draws from.  The numbers are the entries of the glyph font sets.
enum class GlyphFile : std::uint8_t {
    kPictures = 0,
    kJapaneseSingleByte = 1,
    kJapanese = 2,
    kSimplifiedChinese = 3,
    kTraditionalChinese = 4,
    kKorean = 5,
    kWesternSingleByte = 7,   // code page 1252, 0x80-0xFF
    kCyrillicSingleByte = 8,  // code page 1251, 0x80-0xFF
};

// One unit of a message text as the badge reads it.
struct BadgeUnit {
    enum class Kind : std::uint8_t {
        kAscii,       // one header byte, the byte itself: a character of the resident font
        kDoubleByte,  // two header bytes 0x80 + c div 256, c mod 256; one cell
        kHalfWidth,   // two header bytes 0xE0 + c div 256, c mod 256; one cell, 8 columns shown
        kPicture,     // two header bytes 0xC0 + c div 256, c mod 256; two cells of a picture
        kFlash,       // two header bytes 0xFF 0x8F
        kFontSet,     // switches the font set to `number`
        kBold,        // turns the bold switch over
        kRotate,      // turns the rotate switch over
        kNothing,     // a "~" code that does nothing
        kRun,         // a run of English or Russian text set as one strip (project/badge_runs.h):
                      // two header bytes per cell, 0x80 + c div 256 for full-width cells and
                      // 0xE0 + c div 256 for a last half-width one
    };

    Kind kind = Kind::kNothing;
    std::uint32_t length = 1;  // text bytes the unit takes (a pair at the text's end: its 1)
    std::uint8_t byte = 0;     // kAscii: the header byte
    std::uint8_t number = 0;   // kPicture: picture 0..11; kFontSet: set 1..3
    GlyphFile file = GlyphFile::kPictures;  // kDoubleByte, kHalfWidth: where the glyph is
    int glyph = -1;    // kDoubleByte, kHalfWidth: glyph index in the file; -1: the cell stays blank
    int runCells = 0;  // kRun: the cells of its strip

    int entryBytes() const {
        switch (kind) {
            case Kind::kAscii:
                return 1;
            case Kind::kDoubleByte:
            case Kind::kHalfWidth:
            case Kind::kPicture:
            case Kind::kFlash:
                return 2;
            case Kind::kRun:
                return 2 * runCells;
            default:
                return 0;
        }
    }
    int cells() const {
        switch (kind) {
            case Kind::kDoubleByte:
            case Kind::kHalfWidth:
                return 1;
            case Kind::kPicture:
                return 2;
            case Kind::kRun:
                return runCells;
            default:
                return 0;
        }
    }
};

// The picture number 0..11 of the letter after "~", or -1 when the letter names no picture.
int pictureNumberOfCode(std::uint8_t letter);

// The unit that starts at byte `at` of a text (code-page bytes of the language); `at` must lie
// inside the text.  Never a run: runs are made of these units (project/badge_runs.h).
BadgeUnit badgeUnitAt(std::string_view text, std::size_t at, Language language);

// Cuts a text into its units, first to last, and hands each to f.  What the message puts into
// its header is these units with the runs set (forEachBadgeEntry in project/badge_runs.h).
template <class F>
void forEachBadgeUnit(std::string_view text, Language language, F&& f) {
    std::size_t at = 0;
    while (at < text.size()) {
        const BadgeUnit unit = badgeUnitAt(text, at, language);
        at += unit.length;
        f(unit);
    }
}

// The most entry bytes a message header takes: bytes 4 to 254, the end mark at byte 255 at the
// latest.
constexpr int kMaxHeaderEntryBytes = 251;

// Whether the badge shows one character (its code-page bytes) as it was typed: it reads the
// bytes as one unit that puts the character itself on the badge.  Not shown: the zero byte
// (it would end the message), bytes the code page leaves undefined, user-defined characters
// (their cells stay blank), and controls.  "~" is shown: alone it is a tilde, before a code
// letter it starts the code.
bool badgeShowsAsTyped(std::string_view characterBytes, Language language);

// The byte offset of the first character of a text (code-page bytes of the language) that the
// badge would not show as typed; nothing when it shows them all.  A byte that forms no character
// of the code page counts as a character of its own.
std::optional<std::size_t> firstCharacterNotShown(std::string_view text, Language language);

}  // namespace varnel
