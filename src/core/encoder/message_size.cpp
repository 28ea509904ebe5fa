/*
 * Measures messages in the units the badge limits, which are the header length byte, the entry
 * bytes and the bitmap cells. It checks a whole send sequence against those limits before any
 * encoding starts.
 */
#include "encoder/message_size.h"

#include "encoder/device_image.h"
#include "project/badge_runs.h"

namespace varnel {

std::string messageTooLongText(int slot) {
    return "Message " + std::to_string(slot) + " is too long for the badge.";
}

MessageSize measureTextMessage(std::string_view text, Language language,
                               const RunLetters& letters) {
    MessageSize size;
    // The length byte is the text's byte count, not its glyph count.
    size.lengthByte = static_cast<int>(text.size());
    const BadgeTextSize taken = badgeTextSize(text, language, letters);
    size.entryBytes = taken.entryBytes;
    size.cells = taken.cells;
    return size;
}

int pictureStripCount(const BadgeProject& project, int slot) {
    if (!project.holdsPicture(slot)) {
        return 0;
    }
    // Division toward zero: a picture without columns still gives one strip.
    return (project.picture(slot).width() - 1) / 16 + 1;
}

MessageSize measureImageMessage(const BadgeProject& project, int slot) {
    MessageSize size;
    size.cells = pictureStripCount(project, slot);
    size.entryBytes = 2 * size.cells;
    size.lengthByte = size.cells;
    return size;
}

std::string checkMessagesFit(const BadgeProject& project, std::string_view sequence,
                             Language language, const RunLetters& letters) {
    long cells = 0;
    for (char ch : sequence) {
        const int slot = ch - '0';
        MessageSize size;
        if (slot >= 1 && slot <= kTextSlotCount) {
            size = measureTextMessage(project.text(slot), language, letters);
        } else if (slot == 7 || slot == 8) {
            size = measureImageMessage(project, slot);
        } else {
            continue;
        }
        // A single oversized message is named by its slot before the totals are checked, so its
        // text comes back instead of the set-wide one.
        if (size.entryBytes > kMaxEntryBytes || size.lengthByte > 255) {
            return messageTooLongText(slot);
        }
        cells += size.cells;
    }
    // Characters other than '1'..'8' add no cells but still count toward the eight-message limit
    // through sequence.size().
    if (sequence.size() > static_cast<std::size_t>(DeviceImage::kMaxMessages) ||
        cells > DeviceImage::kCellCapacity) {
        return kDoesNotFitText;
    }
    return {};
}

}  // namespace varnel
