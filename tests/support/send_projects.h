#pragma once

// Projects the transfer tests and the send benchmark send: Japanese texts of one cell a
// character and striped pictures, up to a full badge.

#include <string>

#include "project/badge_project.h"

namespace varnel::testing {

// Japanese text of n double-byte characters (one cell each).
inline std::string kanji(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        int trail = 0x40 + i % 150;
        if (trail >= 0x7F) {
            ++trail;
        }
        text += static_cast<char>(0x89 + i / 150);
        text += static_cast<char>(trail);
    }
    return text;
}

// A 16-row picture with one lit pixel a column, stepping down.
inline SlotPicture stripes(int width) {
    SlotPicture picture(width, 16);
    for (int x = 0; x < width; ++x) {
        picture.set(x, x % 16, SlotPicture::kLit);
    }
    return picture;
}

// Eight messages and 900 cells: six texts of 125 kanji, two pictures of 75 cells.
inline BadgeProject fullSendProject() {
    BadgeProject full;
    for (int slot = 1; slot <= 6; ++slot) {
        full.text(slot) = kanji(125);
    }
    full.setPicture(7, stripes(75 * 16));
    full.setPicture(8, stripes(75 * 16));
    return full;
}

}  // namespace varnel::testing
