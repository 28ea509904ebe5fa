#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/language.h"
#include "project/badge_project.h"

namespace varnel {

// Changing the edition (the code page) a project's texts are held in.  Texts of plain ASCII read
// the same in every edition; any other byte means something else in another code page, so the
// user chooses: convert the texts through Unicode, keep their bytes as they are, or leave the
// edition as it was.

// True when a message text holds a byte beyond ASCII: changing the edition then changes what
// the texts say, and the user is asked.
bool textsBeyondAscii(const BadgeProject& project);

// A character the new code page lacks, dropped from the texts by a conversion.
struct DroppedCharacter {
    std::string utf8;           // the character; empty for a byte that was no character of the old
                                // code page
    std::uint8_t byte = 0;      // that byte, where utf8 is empty
    std::vector<int> messages;  // where it was dropped: slots 1..6, each once
    bool operator==(const DroppedCharacter&) const = default;
};

// The dropped characters as a list for the user, each once, separated by blanks: "こ ん は",
// a byte that was no character as "0x82".
std::string droppedList(const std::vector<DroppedCharacter>& dropped);

// A character the new code page lacks, written as its close equivalent ("é" as "e").
struct ReplacedCharacter {
    std::string from;           // UTF-8
    std::string to;             // UTF-8
    std::vector<int> messages;  // slots 1..6, each once
    bool operator==(const ReplacedCharacter&) const = default;
};

// What a conversion costs one message: characters dropped for want of any equivalent, and
// characters cut from its end because it no longer fits.
struct MessageLoss {
    int slot = 0;
    int dropped = 0;
    int cut = 0;
    bool operator==(const MessageLoss&) const = default;
};

struct EditionConversion {
    BadgeProject project;                     // the texts in the new code page, edition `to`
    std::vector<DroppedCharacter> dropped;    // each character once, in the order first met
    std::vector<ReplacedCharacter> replaced;  // each character once, in the order first met
    // Messages cut at a character boundary because the new code page takes more bytes for them
    // than a message holds (250, or the length a document brought when longer).
    std::vector<int> shortened;
    // The messages that lose characters, in slot order; none when nothing is lost.
    std::vector<MessageLoss> losses;
};

// Every text read in the code page of `from`, written in the code page of `to`.  A character
// `to` lacks becomes its close equivalent where `to` holds one (closeEquivalents); otherwise it
// is dropped and listed, as are bytes that were no character in `from`.  Everything but the
// texts stays; the project's edition becomes `to`.
EditionConversion convertEdition(const BadgeProject& project, Language from, Language to);

// What the user chose when the texts hold more than ASCII.
enum class EditionChoice {
    Convert,    // the texts say the same in the new edition (convertEdition)
    KeepBytes,  // the bytes stay and read in the new edition
    Cancel,     // the edition stays
};

struct EditionChange {
    bool changed = false;  // the edition is now `to`
    EditionConversion conversion;
};

// Carries out the choice: Convert converts, KeepBytes keeps every byte and records `to`, Cancel
// changes nothing.  A project of plain ASCII texts changes its edition whatever the choice (it
// is not asked): its texts read the same in every edition.
EditionChange changeEdition(const BadgeProject& project, Language from, Language to,
                            EditionChoice choice);

}  // namespace varnel
