#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "project/badge_project.h"
#include "project/run_letters.h"
#include "roster/roster_list.h"
#include "roster/roster_template.h"

namespace varnel {

// Why a row cannot make a badge, by the rules that typing keeps.
struct RowRefusal {
    enum class Kind {
        NotInCodePage,  // a character the edition's code page cannot hold
        NotShown,       // a character the badge would not show as typed
        TooManyBytes,   // a message past the bytes a typed text may hold
        HeaderFull,     // a message past what the badge's message header holds
        TooManyCells,   // the messages together past the badge's bitmap cells
        SplitRow,       // more fields than the header names
        Other,          // whatever else the badge refuses
    };
    Kind kind = Kind::Other;
    std::string field;  // the field it concerns; empty when it is about the row
    std::string
        detail;  // "Name: 'Ægir' — 'Æ' is not ..." or "message 1 needs 260 header bytes of 251"
};

// The line that tells a refusal: "row 37, Name: 'Ægir' — ..." or "row 112: message 1 ...".
std::string refusalLine(std::size_t rowNumber, const RowRefusal& refusal);

// Fills a template with the rows of a list and checks each result as the editor checks what is
// typed: every character must be one the edition's code page holds and the badge shows, each
// message must keep the typed text's bytes and the header's entry bytes, and all of them
// together the badge's bitmap cells.
class RosterChecker {
  public:
    // The list must have a column for every field (missingColumn).  The letters are those runs
    // of English and Russian text are measured with (none read: letters without ink).
    RosterChecker(const RosterTemplate& roster, const RosterList& list, RunLetters letters = {});

    // The project of a row: the template with its fields filled in.  A value the code page
    // cannot hold is left out (check() refuses such a row).
    BadgeProject expand(const std::vector<std::string>& values) const;
    // Nothing when the row makes a badge.
    std::optional<RowRefusal> check(const std::vector<std::string>& values,
                                    std::size_t extraFields = 0) const;
    // The values of the fields the template names, in its order, joined by " / ": how a
    // record names the row.
    std::string rowValue(const std::vector<std::string>& values) const;

  private:
    const RosterTemplate& roster_;
    std::vector<std::string> columnNames_;
    // For each text slot's pieces, the column each field reads (unused for plain pieces).
    std::array<std::vector<std::size_t>, kTextSlotCount> columns_;
    std::vector<std::size_t> usedColumns_;
    // The template with every field-holding text emptied, reused for each row's measuring.
    mutable BadgeProject work_;
    RunLetters letters_;
};

// "The list has no column 'Company', which message 2 names."; nothing when it has them all.
std::optional<std::string> missingColumn(const RosterTemplate& roster, const RosterList& list);

}  // namespace varnel
