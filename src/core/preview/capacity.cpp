/*
 * Estimates what each message of a project takes on the badge before anything is encoded. Text
 * slots are walked unit by unit through forEachBadgeEntry, and the picture slots 7 and 8 through
 * measureImageMessage. measureCapacity then sums the cells along the send sequence to find the
 * first slot that Send would refuse and the text it would give.
 */
#include "preview/capacity.h"

#include "encoder/device_image.h"
#include "encoder/message_size.h"
#include "project/badge_runs.h"
#include "project/run_sequence.h"

namespace varnel {

namespace {

MessageCapacity measureText(std::string_view text, Language language, const RunLetters& letters) {
    MessageCapacity m;
    int at = 0;
    forEachBadgeEntry(text, language, letters, [&](const BadgeUnit& unit, const BadgeRun*) {
        // A zero ASCII byte ends what the badge shows, so only the first one's offset is kept;
        // counting still goes on to the end of the text.
        const bool stops = unit.kind == BadgeUnit::Kind::kAscii && unit.byte == 0;
        if (stops && m.stopsAt < 0) {
            m.stopsAt = at;
        }
        m.entryBytes += unit.entryBytes();
        m.cells += unit.cells();
        // at advances by each unit's length in text bytes, so stopsAt is a byte offset, not a unit
        // index.
        at += static_cast<int>(unit.length);
    });
    m.tooLong = m.entryBytes > kMaxEntryBytes || text.size() > 255;
    return m;
}

}  // namespace

const MessageCapacity* CapacityReport::find(int slot) const {
    for (const MessageCapacity& m : messages) {
        if (m.slot == slot) {
            return &m;
        }
    }
    return nullptr;
}

MessageCapacity measureSlot(const BadgeProject& project, int slot, Language language,
                            const RunLetters& letters) {
    MessageCapacity m;
    if (slot >= 1 && slot <= kTextSlotCount) {
        m = measureText(project.text(slot), language, letters);
    } else if (slot == 7 || slot == 8) {
        const MessageSize size = measureImageMessage(project, slot);
        m.entryBytes = size.entryBytes;
        m.cells = size.cells;
        m.tooLong = size.entryBytes > kMaxEntryBytes || size.lengthByte > 255;
    }
    m.slot = slot;
    return m;
}

CapacityReport measureCapacity(const BadgeProject& project, Language language,
                               const RunLetters& letters) {
    CapacityReport report;
    report.sequence = sendSequence(project);
    int overflowSlot = 0;
    for (char ch : report.sequence) {
        // Each character of the sequence is a digit naming a slot: '3' measures slot 3.
        const MessageCapacity m = measureSlot(project, ch - '0', language, letters);
        report.cells += m.cells;
        // A message too long by itself takes precedence. It wins even when an earlier slot had
        // already pushed the running total of cells past capacity.
        if (m.tooLong && report.refusal.empty()) {
            report.refusal = messageTooLongText(m.slot);
            report.refusedSlot = m.slot;
        }
        // Names the first slot whose cells make the running sum pass the capacity: for example,
        // 500 cells and then 450 names the second slot.
        if (overflowSlot == 0 && report.cells > DeviceImage::kCellCapacity) {
            overflowSlot = m.slot;
        }
        report.messages.push_back(m);
    }
    if (report.refusal.empty() && overflowSlot != 0) {
        report.refusal = kDoesNotFitText;
        report.refusedSlot = overflowSlot;
    }
    return report;
}

}  // namespace varnel
