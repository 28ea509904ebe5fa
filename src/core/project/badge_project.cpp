/*
 * Resets a project to a new document's state and keeps the picture of slot 7 or 8 in step with its
 * PictureFlags bit.
 */
#include "project/badge_project.h"

namespace varnel {

void BadgeProject::applyNewDefaults() {
    for (auto& t : texts) {
        t.clear();
    }
    pictures = {};
    pictureFlags = 0;
    speeds.fill(kDefaultSpeed);
    actions.fill(kDefaultAction);
    enableMask = kAllSlotsEnabled;
    runSequence = kDefaultRunSequence;
    documentName = kUntitledDocument;
    edition.reset();
}

// Any slot other than 7 gets slot 8's bit.
std::uint8_t pictureFlagOf(int slot) {
    return slot == 7 ? kPictureFlagSlot7 : kPictureFlagSlot8;
}

bool BadgeProject::holdsPicture(int slot) const {
    return (pictureFlags & pictureFlagOf(slot)) != 0;
}

void BadgeProject::setPicture(int slot, SlotPicture picture) {
    // Slot 7 maps to element 0 and slot 8 to element 1; any other slot makes at() throw
    // std::out_of_range.
    pictures.at(static_cast<std::size_t>(slot - 7)) = std::move(picture);
    pictureFlags |= pictureFlagOf(slot);
}

void BadgeProject::clearPicture(int slot) {
    pictures.at(static_cast<std::size_t>(slot - 7)) = SlotPicture();
    pictureFlags &= static_cast<std::uint8_t>(~pictureFlagOf(slot));
}

}  // namespace varnel
