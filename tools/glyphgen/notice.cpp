#include "notice.h"

#include <map>
#include <set>
#include <string_view>

#include "font_catalog.h"

namespace varnel::glyphgen {

std::string noticeText() {
    std::string text =
        "Glyph files of Varnel\n"
        "=====================\n"
        "\n"
        "The glyph files in this folder are drawn at build time from fonts that Debian\n"
        "packages; each cell is a 16 x 16 rendering of the font's glyph. The pictures in\n"
        "\"12 PICTURE.bin\" are Varnel's own pixel art. The files and the fonts they come\n"
        "from, in the order they are tried (the first font that has a glyph draws it):\n"
        "\n";
    // Keys of the fonts that some glyph file draws from; only these get a block under Source
    // fonts, so a catalogue entry no file uses never appears.
    std::set<std::string_view> used;
    for (const GlyphFileRecipe& file : glyphFiles()) {
        // A file with no fonts in its chain is left out of the list.
        if (file.chain.empty()) {
            continue;
        }
        text += std::string(file.name) + "\n    " + file.role + ":";
        for (const char* key : file.chain) {
            text += std::string(" ") + fontSource(key).design + ";";
            used.insert(key);
        }
        // Each design ends with ';' and the chain is non-empty here, so the last character is
        // always that ';', and it becomes the line end: a chain of keys a and b gives "    role:
        // A; B" and a newline.
        text.back() = '\n';
    }
    text +=
        "\n"
        "Layout of efont12_thin.bin (the badge's resident font): 256 characters in code page\n"
        "1252 order, 12 bytes per character, one byte per pixel row from the top, bit 7 the\n"
        "leftmost pixel, a set bit lit. Glyphs are 6 pixels wide in columns 0 to 5; rows 0 to 9\n"
        "stand on the baseline, rows 10 and 11 hold descenders. Control codes and the unused\n"
        "positions of code page 1252 are blank. 3072 bytes.\n"
        "\n"
        "The badge draws the ASCII characters of a message (header bytes 0x01 to 0x7F) with this\n"
        "font. Varnel's preview draws each of them the same way: 6 columns wide (columns 0 to 5\n"
        "of the character's rows), its 12 rows on rows 2 to 13 of the 16-row strip.\n"
        "\n"
        "Placement in the 16 x 16 cells: the three sets of a script end the ink of their\n"
        "full-width characters on the same row (row 15; Korean row 14). Every double-byte\n"
        "character but lines and box pieces leaves column 15 dark, so that neighbours never\n"
        "touch; a glyph 16 columns wide is narrowed by one column where two neighbouring\n"
        "columns differ least. Half-width characters lie in columns 0 to 6 of their cell.\n"
        "\n"
        "ENGLISH/CP1252.bin and RUSSIAN/CP1251.bin hold the upper half of code pages 1252 and\n"
        "1251 in the layout of JAPANESE/ASCII.bin: 128 glyphs of 32 bytes, the glyph of byte b\n"
        "at 32 x (b - 0x80), 4096 bytes; bytes the code page leaves undefined are blank. They\n"
        "are drawn from the resident font's own faces (and a face of the same family with the\n"
        "same x-height where those lack a letter) and stand on the resident font's baseline as\n"
        "the badge shows it: row 12 is the first row under the baseline, and lower-case letters\n"
        "reach up to row 5, as the ASCII letters beside them.\n"
        "\n"
        "The Japanese double-byte files hold the rows of lead bytes 0x81 to 0xFC (the\n"
        "NEC-selected and IBM extension kanji too; the user-defined rows 0xF0 to 0xF9 are\n"
        "blank), the Korean files every row from 0x81 to 0xFE, the extension syllables too.\n"
        "\n"
        "Source fonts\n"
        "------------\n";
    // Keyed by the notice text itself, since std::map compares string_view by content, so two
    // sources with identical notices share one printed copy even when their strings are separate
    // objects.
    std::map<std::string_view, std::string_view> shown;  // notice -> font that showed it
    for (const FontSource& source : fontSources()) {
        if (used.count(source.key) == 0) {
            continue;
        }
        text += "\n" + std::string(source.design) + "\n    file: " + source.path +
                "\n    Debian package: " + source.package + "\n    licence: " + source.licence +
                "; see /usr/share/doc/" + source.package + "/copyright\n";
        // emplace keeps the first design recorded for a notice; a later source with the same text
        // gets a back reference to that design instead of a second copy.
        const auto [first, isNew] = shown.emplace(source.copyright, source.design);
        if (!isNew) {
            text += "    | notice as for " + std::string(first->second) + " above\n";
            continue;
        }
        std::string_view notice = source.copyright;
        // Prints the notice one line at a time behind a "    | " margin; a final newline ends the
        // loop without an extra empty line, while an empty line inside the notice still prints as
        // a bare margin.
        while (!notice.empty()) {
            const std::size_t end = notice.find('\n');
            text += "    | " + std::string(notice.substr(0, end)) + "\n";
            notice = end == std::string_view::npos ? std::string_view() : notice.substr(end + 1);
        }
    }
    return text;
}

}  // namespace varnel::glyphgen
