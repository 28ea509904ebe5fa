#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnel {

// Speeds and actions share one cycle: 0 -> 1 -> 2 -> 3 -> 4 -> 0; anything above 4 becomes 0.
std::uint8_t stepSlotValue(std::uint8_t value);

// EnableMask: bit n - 1 belongs to slot n.
std::uint8_t enableBitOf(int slot);
bool isSlotEnabled(std::uint8_t mask, int slot);
std::uint8_t withSlotEnabled(std::uint8_t mask, int slot, bool on);

// The button picture files of the program folder; nothing for a value outside 0..4.
std::optional<std::string> speedPictureFile(std::uint8_t speed);
std::optional<std::string> actionPictureFile(std::uint8_t action);

// The Speed and Action menus are legends: disabled items, each showing the button picture of
// one value.  In menu order; the Action menu's "Rotate1" is a hidden item.
struct LegendItem {
    std::string_view menuItem;  // the item's control name
    std::uint8_t value;         // the speed or action whose picture it shows
};
std::span<const LegendItem> speedLegend();
std::span<const LegendItem> actionLegend();

// A speed and an action as the window shows them: speeds by the digit of their button, 1 to 5
// (speed 0 is "1"), actions by the letter, A to E (action 0 is "A").  A value outside the table
// shows by the same rule ("6", "F"; past "Z" as its number).
std::string shownSpeed(std::uint8_t speed);
std::string shownAction(std::uint8_t action);
// A speed or action given as the window shows it: "1" to "5", "A" to "E" (either case); the
// numbers the command line took before, 0 to 4 for actions and 0 for the slowest speed, are
// taken too, where they cannot be mistaken.  Nothing for anything else.
std::optional<std::uint8_t> speedFromShown(std::string_view text);
std::optional<std::uint8_t> actionFromShown(std::string_view text);

// Header characters of a slot's speed and action.
inline std::uint8_t speedHeaderByte(std::uint8_t speed) {
    return static_cast<std::uint8_t>(speed + 0x31);
}
inline std::uint8_t actionHeaderByte(std::uint8_t action) {
    return static_cast<std::uint8_t>(action + 0x41);
}
// The slot's speed and action a header's characters stand for.
inline std::uint8_t speedOfHeaderByte(std::uint8_t header) {
    return static_cast<std::uint8_t>(header - 0x31);
}
inline std::uint8_t actionOfHeaderByte(std::uint8_t header) {
    return static_cast<std::uint8_t>(header - 0x41);
}

}  // namespace varnel
