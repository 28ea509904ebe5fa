/*
 * Joins a roster to the badge link. encodeRosterRow turns a row's document into the sequence, cell
 * count and memory image, and programRosterBadge hands those to sendToBadge as a SendJob.
 * recordRosterOutcome then writes the LinkResult into the roster's record, worded by
 * linkOutcomeWords.
 */
#include "roster/roster_send.h"

#include "common/badge_memory.h"
#include "common/port_names.h"
#include "link/badge_send.h"

namespace varnel {

RosterBadge encodeRosterRow(const Roster& roster, std::size_t row, BadgeEncoder& encoder) {
    RosterBadge badge;
    badge.row = row;
    const EncodedBadge encoded =
        encoder.encode(roster.project(row), roster.rosterTemplate().edition);
    badge.refusal = encoded.refusal;
    badge.sequence = encoded.sequence;
    badge.cells = encoded.cells;
    // Copies exactly badge_memory::kSize bytes out of the encoder's image, read after encode so
    // that it holds this row.
    badge.image.assign(encoder.image().data(), encoder.image().data() + badge_memory::kSize);
    return badge;
}

LinkResult programRosterBadge(const RosterBadge& badge, std::optional<int> port, bool check,
                              SerialPorts& ports, Sleeper& sleeper, LinkUser& user,
                              const Cancellation& cancel) {
    // The fixed-extent span covers image, which must hold kSize bytes, as encodeRosterRow leaves
    // it.
    const SendJob job{
        badge.sequence,
        std::span<const std::uint8_t, badge_memory::kSize>(badge.image.data(), badge_memory::kSize),
        badge.cells, port, check};
    return sendToBadge(job, ports, sleeper, user, cancel);
}

std::string linkOutcomeWords(LinkOutcome outcome) {
    switch (outcome) {
        case LinkOutcome::Completed:
            return "done";
        case LinkOutcome::PortNotOpened:
            return "the port could not be opened";
        case LinkOutcome::NoBadgeFound:
            return "no badge found";
        case LinkOutcome::Cancelled:
            return "cancelled";
        case LinkOutcome::WriteFailed:
            return "a write to the badge failed";
        case LinkOutcome::Stopped:
            return "stopped";
    }
    // Reached only for a value outside the listed outcomes.
    return "failed";
}

Error recordRosterOutcome(Roster& roster, std::size_t row, const LinkResult& result,
                          const std::string& port) {
    const bool passed = result.outcome == LinkOutcome::Completed;
    // A port the link reports (above 0) is named by portCaption; otherwise the user's own wording
    // stands.
    const std::string used = result.port > 0 ? portCaption(result.port) : port;
    std::string detail = passed ? std::string() : linkOutcomeWords(result.outcome);
    // A failed badge reads, for example, "no badge found: " followed by the error's explanation.
    if (!passed && !result.error.explanation.empty()) {
        detail += ": " + result.error.explanation;
    }
    return roster.recordBadge(row, used, result.device, passed, detail);
}

}  // namespace varnel
