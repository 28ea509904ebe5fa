#pragma once

#include <string>
#include <vector>

#include "common/language.h"
#include "project/badge_project.h"
#include "project/run_letters.h"

namespace varnel {

// What one message takes of the badge, measured from its text or picture without any glyph.
struct MessageCapacity {
    int slot = 0;
    int entryBytes = 0;  // header bytes after byte 3, of kMaxEntryBytes
    int cells = 0;
    bool tooLong = false;  // its entries pass byte 254 (or its text has more than 255 bytes)
    // The text byte where the header gets a 0x00 entry before the text's end (a 0x00 in the
    // text, which only a document brings): the badge shows nothing from there on.  -1 when the
    // message is shown to its end.
    int stopsAt = -1;
};

// The figures of the capacity meter for the send sequence of a project.
struct CapacityReport {
    std::string sequence;                   // the send sequence
    std::vector<MessageCapacity> messages;  // one per slot of the sequence, in its order
    int cells = 0;                          // bitmap cells all messages take together
    // The first slot of the sequence that Send refuses: too long itself, or the one whose cells
    // pass the image's 912.  0 when everything fits.
    int refusedSlot = 0;
    std::string refusal;  // what Send tells the user; empty when everything fits

    bool fits() const { return refusal.empty(); }
    // The figures of a slot of the sequence, nullptr when it is not in it.
    const MessageCapacity* find(int slot) const;
};

// Measures one slot (1..8), whether or not the send sequence includes it.
// English and Russian runs are measured by the widths of `letters`.
MessageCapacity measureSlot(const BadgeProject& project, int slot, Language language,
                            const RunLetters& letters);

// Measures the send sequence as Send would take it.  The refusal is the one Send gives.
CapacityReport measureCapacity(const BadgeProject& project, Language language,
                               const RunLetters& letters);

}  // namespace varnel
