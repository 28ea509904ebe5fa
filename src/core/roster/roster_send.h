#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "encoder/badge_encoder.h"
#include "link/cancellation.h"
#include "link/link_result.h"
#include "link/link_user.h"
#include "link/serial_port.h"
#include "link/sleeper.h"
#include "roster/roster.h"

namespace varnel {

// A row's badge, encoded before the badge is there, so that programming it starts at once.
struct RosterBadge {
    std::size_t row = 0;
    std::string sequence;
    std::vector<std::uint8_t> image;  // the whole badge memory image
    int cells = 0;
    std::string refusal;  // empty: encoded
};

// Encodes a row's document with the encoder (its glyph read errors go to its prompt).
RosterBadge encodeRosterRow(const Roster& roster, std::size_t row, BadgeEncoder& encoder);

// Writes an encoded row to the badge on the port (nothing: the scan), as Send writes a document.
LinkResult programRosterBadge(const RosterBadge& badge, std::optional<int> port, bool check,
                              SerialPorts& ports, Sleeper& sleeper, LinkUser& user,
                              const Cancellation& cancel = Cancellation::never());

// Puts the outcome of programming a row into the roster's record: passed when every byte left
// the port.  `port` names the port as the user chose it ("COM 3", a device path).
Error recordRosterOutcome(Roster& roster, std::size_t row, const LinkResult& result,
                          const std::string& port);

// How a transfer ended, for the record: "done", "no badge found", ...
std::string linkOutcomeWords(LinkOutcome outcome);

}  // namespace varnel
