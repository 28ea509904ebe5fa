/*
 * Holds the small rules for a slot's speed, action and enable bit. The step, the legends, the
 * shown names and the picture files all work on the values 0 to 4, and the parsers map shown text
 * back to those values.
 */
#include "project/slot_rules.h"

#include <array>

namespace varnel {

// Examples: 2 gives 3, 4 gives 0, and 200 gives 0.
std::uint8_t stepSlotValue(std::uint8_t value) {
    return value >= 4 ? 0 : static_cast<std::uint8_t>(value + 1);
}

// Slot 1 is bit 0x01 and slot 8 is 0x80. Only slots 1 to 8 fit the byte.
std::uint8_t enableBitOf(int slot) {
    return static_cast<std::uint8_t>(1u << (slot - 1));
}

bool isSlotEnabled(std::uint8_t mask, int slot) {
    return (mask & enableBitOf(slot)) != 0;
}

// Only the slot's own bit changes. Clearing uses the complement of that bit.
std::uint8_t withSlotEnabled(std::uint8_t mask, int slot, bool on) {
    return on ? static_cast<std::uint8_t>(mask | enableBitOf(slot))
              : static_cast<std::uint8_t>(mask & ~enableBitOf(slot));
}

namespace {

// The speed legend lists the values from 4 down to 0. In the action legend, Hold2 and Rotate1 both
// show action 0.
constexpr LegendItem kSpeedLegend[] = {
    {"Faster1", 4}, {"Normal1", 3}, {"Slow1", 2}, {"Normal2", 1}, {"Slow2", 0},
};
constexpr LegendItem kActionLegend[] = {
    {"Hold2", 0}, {"Rotate1", 0}, {"Scroll1", 1}, {"Snow1", 2}, {"Twinkle1", 3}, {"Twinkle2", 4},
};

}  // namespace

std::span<const LegendItem> speedLegend() {
    return kSpeedLegend;
}

std::span<const LegendItem> actionLegend() {
    return kActionLegend;
}

// Speed 0 shows as "1" and 4 as "5". The uint8_t is promoted to int, so 255 gives "256".
std::string shownSpeed(std::uint8_t speed) {
    return std::to_string(speed + 1);
}

std::string shownAction(std::uint8_t action) {
    // 0 gives "A" and 25 gives "Z". From 26 on, the number itself is shown.
    if (action < 26) {
        return std::string(1, static_cast<char>('A' + action));
    }
    return std::to_string(action);
}

// "0" and "1" both give speed 0, and "5" gives 4. "6" and longer text give nothing.
std::optional<std::uint8_t> speedFromShown(std::string_view text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '5') {
        // "0" is the old number of the slowest speed, which the window shows as "1".
        return static_cast<std::uint8_t>(text[0] == '0' ? 0 : text[0] - '1');
    }
    return std::nullopt;
}

std::optional<std::uint8_t> actionFromShown(std::string_view text) {
    if (text.size() != 1) {
        return std::nullopt;
    }
    const char c = text[0];
    if (c >= 'A' && c <= 'E') {
        return static_cast<std::uint8_t>(c - 'A');
    }
    if (c >= 'a' && c <= 'e') {
        return static_cast<std::uint8_t>(c - 'a');
    }
    // Unlike speeds, a digit here is the value itself, so "1" is action 1, the same as "B".
    if (c >= '0' && c <= '4') {
        return static_cast<std::uint8_t>(c - '0');
    }
    return std::nullopt;
}

std::optional<std::string> speedPictureFile(std::uint8_t speed) {
    static const std::array<const char*, 5> files = {"s1.dat", "s2.dat", "s3.dat", "s4.dat",
                                                     "s5.dat"};
    if (speed > 4) {
        return std::nullopt;
    }
    return files[speed];
}

// Indexed by value: action 2 gives "a4.dat", 3 gives "a6.dat" and 4 gives "a5.dat".
std::optional<std::string> actionPictureFile(std::uint8_t action) {
    // The file order is not the numeric order of the names.
    static const std::array<const char*, 5> files = {"a1.dat", "a2.dat", "a4.dat", "a6.dat",
                                                     "a5.dat"};
    if (action > 4) {
        return std::nullopt;
    }
    return files[action];
}

}  // namespace varnel
