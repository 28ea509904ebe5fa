#pragma once

#include <string_view>
#include <vector>

#include "encoder/device_image.h"
#include "preview/message_strip.h"
#include "preview/resident_font.h"

namespace varnel {

// Reads what the badge shows from a device image, from the message headers alone: each header's
// entries from byte 4 up to the first 0x00 (or byte 255), never by its length byte.
//   0x01..0x7F            one character of the resident font, 6 columns
//   0x80..0x83, c         bitmap cell c, 16 columns (double-byte characters, picture strips)
//   0xE0..0xE3, c         the left 8 columns of cell c (Japanese half-width characters)
//   0xC0..0xC3, c         cells c and c + 1, 32 columns (pictures)
//   0xFF 0x8F             no columns; every column after it flashes
// Any other byte draws nothing and is passed over.  A cell past the image shows dark.
MessageStrip decodeMessage(const DeviceImage& image, int position, char slot,
                           const ResidentFont& font);

// The messages of a send sequence, header k for its k-th slot character.
std::vector<MessageStrip> decodeMessages(const DeviceImage& image, std::string_view sequence,
                                         const ResidentFont& font);

// The cells the headers of a send sequence name: one more than the highest, 0 when none.
int cellsNamed(const std::vector<MessageStrip>& strips);

}  // namespace varnel
