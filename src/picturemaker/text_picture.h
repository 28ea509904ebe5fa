#pragma once

#include <QString>
#include <string>

#include "project/slot_picture.h"

namespace varnel::picture {

struct TextPictureOptions {
    // An installed font family; empty: the system's font, with its fallbacks per script.
    QString family;
    bool bold = false;
    // The font's size in pixels; 0 fits the text to its rows.
    int pixelSize = 0;
    // The rows the text is fitted to: all 16 (16), or the rows a 12-row badge shows (12: rows 2
    // to 13) or an 11-row badge (11: rows 2 to 12), so that no part of it falls outside them.
    int rows = 16;
};

struct TextPicture {
    SlotPicture picture;  // 16 rows, as wide as the text's ink; no columns for text without ink
    std::string error;    // a family that is not installed, a text too wide for a picture
    int pixelSize = 0;    // the size the text was written in
    int baselineRow = 0;  // the first row under the baseline
};

// Empty when the family is installed, else why it cannot be used.  Needs a QGuiApplication.
std::string fontFamilyError(const QString& family);

// Writes a text (any script; right-to-left runs in the order they are read) into a picture of
// 16 rows.  Fitted, the size is the largest at which the text's ink and the font's own capitals
// and descenders ("Hg", "jy") fit the chosen rows, so the baseline is the same for every text of
// a font and descenders stay inside the rows.  Emoji are drawn from a monochrome emoji font where
// one is installed.  Lit where the text is drawn dark; needs a QGuiApplication.
TextPicture textPicture(const QString& text, const TextPictureOptions& options);

}  // namespace varnel::picture
