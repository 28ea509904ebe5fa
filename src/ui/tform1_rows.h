#pragma once

// Where the main window's message rows stand inside its central area: rows 24 pixels apart,
// the fields from x = 24.  The layout builds the rows there and the fitting keeps them there.
namespace tform1_rows {

constexpr int kRowTop = 22;
constexpr int kRowPitch = 24;
constexpr int kEditLeft = 24;

// The top of the row of a slot, 1..8.
constexpr int rowTop(int slot) {
    return kRowTop + (slot - 1) * kRowPitch;
}

}  // namespace tform1_rows
