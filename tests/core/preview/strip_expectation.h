#pragma once

// What a strip must look like, worked out from the message texts and the cells the encoder
// wrote, without the decoder: the texts are cut into units and runs as the encoder cuts them and
// each unit's cells are taken from the image in the order the encoder used them.

#include <string>
#include <vector>

#include "encoder/device_image.h"
#include "encoder/message_size.h"
#include "encoder/text_units.h"
#include "preview/message_strip.h"
#include "project/badge_project.h"
#include "project/badge_runs.h"

namespace varnel::testing {

struct ExpectedStrip {
    std::vector<std::uint16_t> columns;
    std::vector<std::uint8_t> flashing;
};

// Column `column` (0..15) of a 32-byte cell, bit r = row r.
inline std::uint16_t cellColumn(const std::uint8_t* cell, int column) {
    std::uint16_t bits = 0;
    for (int row = 0; row < 16; ++row) {
        if ((cell[2 * row + column / 8] & (0x80 >> (column % 8))) != 0) {
            bits = static_cast<std::uint16_t>(bits | 1 << row);
        }
    }
    return bits;
}

class StripExpectation {
  public:
    StripExpectation(const DeviceImage& image, std::vector<std::uint8_t> residentFont)
        : image_(image), font_(std::move(residentFont)) {}

    // The strips of a send sequence, in its order.
    std::vector<ExpectedStrip> of(const BadgeProject& project, const std::string& sequence,
                                  Language language, const RunLetters& letters) {
        std::vector<ExpectedStrip> strips;
        for (char ch : sequence) {
            const int slot = ch - '0';
            strips.push_back(slot <= kTextSlotCount ? text(project.text(slot), language, letters)
                                                    : picture(project, slot));
        }
        return strips;
    }

  private:
    ExpectedStrip text(const std::string& text, Language language, const RunLetters& letters) {
        ExpectedStrip strip;
        bool flashing = false;
        bool stopped = false;
        forEachBadgeEntry(text, language, letters, [&](const TextUnit& unit, const BadgeRun* run) {
            const int c = cell_;
            cell_ += unit.cells();
            if (stopped) {
                return;  // the badge reads no further; the encoder still used the cells
            }
            auto put = [&](std::uint16_t bits) {
                strip.columns.push_back(bits);
                strip.flashing.push_back(flashing ? 1 : 0);
            };
            auto putCell = [&](int n, int columns) {
                for (int column = 0; column < columns; ++column) {
                    put(cellColumn(image_.cell(n), column));
                }
            };
            switch (unit.kind) {
                case TextUnit::Kind::kAscii:
                    if (unit.byte == 0) {
                        stopped = true;
                        break;
                    }
                    for (int column = 0; column < 6; ++column) {
                        std::uint16_t bits = 0;
                        for (int row = 0; row < 12; ++row) {
                            const std::uint8_t b =
                                font_[std::size_t(unit.byte) * 12 + std::size_t(row)];
                            if ((b & (0x80 >> column)) != 0) {
                                bits = static_cast<std::uint16_t>(bits | 1 << (row + 2));
                            }
                        }
                        put(bits);
                    }
                    break;
                case TextUnit::Kind::kDoubleByte:
                    putCell(c, 16);
                    break;
                case TextUnit::Kind::kHalfWidth:
                    putCell(c, 8);
                    break;
                case TextUnit::Kind::kPicture:
                    putCell(c, 16);
                    putCell(c + 1, 16);
                    break;
                case TextUnit::Kind::kFlash:
                    flashing = true;
                    break;
                case TextUnit::Kind::kRun:
                    // Full-width cells, the last one half-width when the strip ends in its left
                    // half.
                    for (int i = 0; i < run->cells(); ++i) {
                        const bool half = i == run->cells() - 1 && run->endsInHalfCell();
                        putCell(c + i, half ? 8 : 16);
                    }
                    break;
                default:
                    break;
            }
        });
        return strip;
    }

    ExpectedStrip picture(const BadgeProject& project, int slot) {
        ExpectedStrip strip;
        for (int i = 0; i < pictureStripCount(project, slot); ++i, ++cell_) {
            for (int column = 0; column < 16; ++column) {
                strip.columns.push_back(cellColumn(image_.cell(cell_), column));
                strip.flashing.push_back(0);
            }
        }
        return strip;
    }

    const DeviceImage& image_;
    std::vector<std::uint8_t> font_;
    int cell_ = 0;
};

}  // namespace varnel::testing
