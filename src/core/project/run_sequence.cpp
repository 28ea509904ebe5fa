/*
 * Cleans the run sequence and derives from it what a Send plays and what it leaves out.
 * sendSequence and slotsLeftOutOfRun both clean the stored sequence first and share playable, so
 * they agree on which slots count.
 */
#include "project/run_sequence.h"

#include "project/slot_rules.h"

namespace varnel {

// Example: "9315" becomes "1", "13", "13" (the second '1' is dropped), "135". The order of first
// appearance is kept.
std::string cleanRunSequence(std::string_view typed) {
    if (typed.empty()) {
        return kDefaultRunSequence;
    }
    std::string result;
    for (char c : typed) {
        if (c < '1' || c > '8') {
            c = '1';
        }
        if (result.find(c) == std::string::npos) {
            result.push_back(c);
        }
    }
    return result;
}

namespace {

// Switched on and holding something a Send would write.
bool playable(const BadgeProject& project, int slot) {
    if (!isSlotEnabled(project.enableMask, slot)) {
        return false;
    }
    // Slots up to kTextSlotCount are text slots. Any later slot must both hold a picture and have
    // columns.
    return slot <= kTextSlotCount
               ? !project.text(slot).empty()
               : project.holdsPicture(slot) && project.picture(slot).hasColumns();
}

}  // namespace

std::string sendSequence(const BadgeProject& project) {
    std::string result;
    for (char c : cleanRunSequence(project.runSequence)) {
        // After cleaning, c is '1' to '8', so the slot is 1 to 8.
        if (playable(project, c - '0')) {
            result.push_back(c);
        }
    }
    return result;
}

std::vector<int> slotsLeftOutOfRun(const BadgeProject& project) {
    const std::string run = cleanRunSequence(project.runSequence);
    std::vector<int> left;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (playable(project, slot) &&
            run.find(static_cast<char>('0' + slot)) == std::string::npos) {
            left.push_back(slot);
        }
    }
    return left;
}

}  // namespace varnel
