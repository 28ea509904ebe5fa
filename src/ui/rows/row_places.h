#pragma once

// Where the main window's message rows stand inside its central area: rows 24 pixels apart,
// the fields from x = 24.  The layout builds the rows there and the fitting keeps them there.
namespace row_places {

constexpr int kRowTop = 22;
constexpr int kRowPitch = 24;
constexpr int kEditLeft = 24;
// The columns right of the fields, as the window has them at its smallest.
constexpr int kEditWidth = 473;
constexpr int kSpeedLeft = 501;
constexpr int kActionLeft = 525;
constexpr int kCounterLeft = 551;
constexpr int kCheckLeft = 588;

// The top of the row of a slot, 1..8.
constexpr int rowTop(int slot) {
    return kRowTop + (slot - 1) * kRowPitch;
}

}  // namespace row_places
