#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/language.h"
#include "project/badge_project.h"

namespace varnel {

// A piece of a template's message text: bytes as they stand, or a field filled from each row.
struct TemplatePiece {
    bool field = false;
    std::string bytes;  // not a field: code-page bytes of the edition
    std::string name;   // a field: its name (UTF-8), as between the braces
};

// A document whose message texts hold fields, "{Name}", named by the header row of a list;
// "{{" and "}}" stand for a brace.  Each row of the list makes one badge of it.
struct RosterTemplate {
    BadgeProject project;
    Language edition = Language::English;
    // Slots 1 to 6, each cut into pieces (one piece of bytes, or none, when it holds no field).
    std::array<std::vector<TemplatePiece>, kTextSlotCount> texts;

    bool slotHasFields(int slot) const;
    // The names of the fields, each once, in the order the messages name them first.
    std::vector<std::string> fieldNames() const;
    // The first message that names a field: 1 to 6, or 0 when none does.
    int slotNaming(std::string_view field) const;
};

struct TemplateRead {
    std::optional<RosterTemplate> roster;
    // Why the document cannot serve as a template: "message 2: '{' opens a field that is not
    // closed (write {{ for a brace)".
    std::string problem;
};

// Cuts the messages of a document (texts held in `edition`) into pieces.  Braces are found in
// the characters of the code page, never inside a double-byte character.
TemplateRead readRosterTemplate(const BadgeProject& project, Language edition);

// UTF-8 and UTF-16 to each other; ill-formed UTF-8 reads as U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace varnel
