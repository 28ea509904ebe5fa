#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/language.h"
#include "project/badge_characters.h"
#include "project/run_letters.h"

namespace varnel {

// How the English and Russian editions set text that holds characters beyond ASCII.  The badge
// draws its ASCII letters itself, 6 columns each; any other character must come as a bitmap
// cell.  Instead of a half-width cell per character (8 columns, most of them dark), a run of
// such text is set the way a typesetter would: one strip in which every character stands at its
// own advance, its ink and one dark column (RunLetters), ASCII letters drawn from the resident
// font so that they look like the badge's own.  The strip is cut into full-width cells of 16
// columns, the last a half-width cell of 8 when that is enough, as picture messages are.
//
// Where a run begins and ends:
//   * A word is a stretch of printable characters (no space, no control) between spaces, codes
//     and the text's ends; switch codes ("~1" to "~3", "~B", "~R", "~0", "~4" to "~9") inside it
//     do not break it.  A word that holds a character beyond ASCII is set whole, its ASCII
//     letters too, so that every pair of neighbouring letters has one dark column between them.
//   * Such words with one space between them go into one run; the space is set inside it.
//   * The run takes the one space before it and the one after it, when there are.  The strip
//     must end on a multiple of 8 columns, and the spaces in it take up the difference: each
//     space is 6 columns, as the badge's own, give or take 2, spread evenly.  A run at the end
//     of what the message shows keeps its spaces as they are and ends in the dark remainder.  So
//     the space between words stays what the badge shows between ASCII words within two columns,
//     and no dark cell remainder shows anywhere inside the text.
//   * When the spaces cannot take up the difference (a run with fewer than two spaces), the run
//     takes in the next word and the space after it, ASCII or not, until they can.  At the end
//     of the visible text, or before a code that cannot join a run (a picture, a flash mark, a
//     control byte) the remainder is left dark at the strip's end.
// Flash marks and picture codes stay entries of their own; switch codes inside a run keep
// their meaning for what follows it (bold and rotate never change a run's letters, as they never
// change the badge's own ASCII).  Japanese, Korean and Chinese texts and texts without a byte
// beyond ASCII have no runs: their units are their entries, byte for byte as before.
struct BadgeRun {
    struct Placed {
        std::uint8_t byte = 0;  // the character (a code-page byte)
        int column = 0;         // the strip column its ink starts at
    };

    std::size_t begin = 0;  // the text bytes the run takes: [begin, end)
    std::size_t end = 0;
    int columns = 0;                  // strip width, a multiple of 8
    std::vector<Placed> letters;      // the characters with ink, left to right
    std::vector<BadgeUnit> switches;  // the switch codes inside the run, in their order

    int cells() const { return (columns + 15) / 16; }
    // Whether the last cell is a half-width one (the badge shows its left 8 columns).
    bool endsInHalfCell() const { return columns % 16 != 0; }
};

// The runs of a text, first to last; none outside English and Russian.
std::vector<BadgeRun> findBadgeRuns(std::string_view text, Language language,
                                    const RunLetters& letters);

// Cuts a text into what its message header holds, first to last: the units of
// forEachBadgeUnit, but a run as one unit of kind kRun.  f(unit, run) gets the run's layout with
// every kRun unit, nullptr with every other.
template <class F>
void forEachBadgeEntry(std::string_view text, Language language, const RunLetters& letters, F&& f) {
    const std::vector<BadgeRun> runs = findBadgeRuns(text, language, letters);
    std::size_t next = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (next < runs.size() && runs[next].begin == at) {
            const BadgeRun& run = runs[next++];
            BadgeUnit unit;
            unit.kind = BadgeUnit::Kind::kRun;
            unit.length = static_cast<std::uint32_t>(run.end - run.begin);
            unit.runCells = run.cells();
            at = run.end;
            f(static_cast<const BadgeUnit&>(unit), &run);
            continue;
        }
        const BadgeUnit unit = badgeUnitAt(text, at, language);
        at += unit.length;
        f(unit, static_cast<const BadgeRun*>(nullptr));
    }
}

// What a message text takes of the badge.
struct BadgeTextSize {
    int entryBytes = 0;  // header bytes after byte 3
    int cells = 0;       // bitmap cells
};
BadgeTextSize badgeTextSize(std::string_view text, Language language, const RunLetters& letters);

// The header entry bytes a text takes.
inline int headerEntryBytes(std::string_view text, Language language, const RunLetters& letters) {
    return badgeTextSize(text, language, letters).entryBytes;
}

}  // namespace varnel
