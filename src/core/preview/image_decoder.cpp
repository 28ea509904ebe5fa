/*
 * Turns a device image's message headers back into the columns the badge would show. decodeMessage
 * walks one header's entries and hands each one to a StripBuilder. The builder appends 16-bit
 * columns, one bit per row, to the MessageStrip, together with a flashing flag per column and the
 * column where each glyph or cell begins. decodeMessages does this for each position of a
 * sequence, and cellsNamed works out how far the headers reach into the cells.
 */
#include "preview/image_decoder.h"

#include <algorithm>

namespace varnel {

namespace {

// The last header byte an entry may start at; byte 255 holds the end mark at the latest.
constexpr std::size_t kLastEntryByte = DeviceImage::kHeaderSize - 2;

// Writes through a reference into the caller's strip. Once flashFromHere is called, every later
// column is marked flashing.
class StripBuilder {
  public:
    StripBuilder(const DeviceImage& image, MessageStrip& strip) : image_(image), strip_(strip) {}

    void flashFromHere() { flashing_ = true; }

    void glyphColumns(const std::uint16_t* columns, int count) {
        strip_.cellStarts.push_back(strip_.width());
        for (int i = 0; i < count; ++i) {
            push(columns[i]);
        }
    }

    // Columns first..first + count - 1 of bitmap cell c.
    void cellColumns(int c, int first, int count) {
        strip_.cellStarts.push_back(strip_.width());
        strip_.highestCell = std::max(strip_.highestCell, c);
        const bool inImage = c >= 0 && c < DeviceImage::kCellCapacity;
        const std::uint8_t* cell = inImage ? image_.cell(c) : nullptr;
        for (int column = first; column < first + count; ++column) {
            std::uint16_t bits = 0;
            // A cell holds two bytes per row, the left 8 columns first, with the leftmost column
            // in the high bit: column 10 of row 3 is bit 0x20 of byte 7. A cell outside the image
            // gives dark columns but still raises highestCell.
            for (int row = 0; inImage && row < MessageStrip::kRows; ++row) {
                const std::uint8_t b = cell[2 * row + column / 8];
                if ((b & (0x80U >> (column % 8))) != 0) {
                    bits = static_cast<std::uint16_t>(bits | 1U << row);
                }
            }
            push(bits);
        }
    }

  private:
    void push(std::uint16_t bits) {
        strip_.columns.push_back(bits);
        strip_.flashing.push_back(flashing_ ? 1 : 0);
    }

    const DeviceImage& image_;
    MessageStrip& strip_;
    bool flashing_ = false;
};

}  // namespace

MessageStrip decodeMessage(const DeviceImage& image, int position, char slot,
                           const ResidentFont& font) {
    MessageStrip strip;
    strip.position = position;
    strip.slot = slot;
    if (position < 0 || position >= DeviceImage::kMaxMessages) {
        return strip;
    }
    const std::uint8_t* h = image.header(position);
    strip.speed = h[0];
    strip.action = h[2];
    strip.lengthByte = h[3];

    StripBuilder out(image, strip);
    std::size_t i = 4;
    while (i <= kLastEntryByte && h[i] != 0) {
        const std::uint8_t b = h[i];
        // The low two bits of the first byte are the high part of the cell index: 0x82 followed by
        // 0x10 names cell 2 * 256 + 16 = 528.
        const int c = (b & 0x03) * 256 + h[i + 1];
        if (b < 0x80) {
            const auto columns = font.columns(b);
            out.glyphColumns(columns.data(), ResidentFont::kColumns);
            i += 1;
            continue;
        }
        switch (b & 0xFC) {
            case 0x80:
                out.cellColumns(c, 0, 16);
                break;
            case 0xE0:
                out.cellColumns(c, 0, 8);
                break;
            case 0xC0:
                out.cellColumns(c, 0, 16);
                out.cellColumns(c + 1, 0, 16);
                break;
            default:
                // An 0xFF followed by any other byte goes on to the one-byte skip below.
                if (b == 0xFF && h[i + 1] == 0x8F) {
                    out.flashFromHere();
                    break;
                }
                i += 1;  // no entry starts with this byte: the badge's reading is unknown
                continue;
        }
        i += 2;
    }
    // Counts the bytes from byte 4 up to where reading stopped, capped at the last byte an entry
    // may start at.
    strip.entryBytes = static_cast<int>(std::min(i, kLastEntryByte + 1)) - 4;
    // Starts one byte past the stop, so the end mark itself is not counted; any non-zero byte
    // after it is something the badge never reaches.
    for (std::size_t j = i + 1; j < DeviceImage::kHeaderSize; ++j) {
        strip.hiddenBytes += h[j] != 0 ? 1 : 0;
    }
    return strip;
}

std::vector<MessageStrip> decodeMessages(const DeviceImage& image, std::string_view sequence,
                                         const ResidentFont& font) {
    std::vector<MessageStrip> strips;
    // A sequence longer than the image's message count is cut to it.
    const std::size_t n = std::min(sequence.size(), std::size_t{DeviceImage::kMaxMessages});
    for (std::size_t k = 0; k < n; ++k) {
        strips.push_back(decodeMessage(image, static_cast<int>(k), sequence[k], font));
    }
    return strips;
}

int cellsNamed(const std::vector<MessageStrip>& strips) {
    int highest = -1;
    for (const MessageStrip& strip : strips) {
        highest = std::max(highest, strip.highestCell);
    }
    // With no strips, or no cell entries, highest stays -1 and the result is 0.
    return highest + 1;
}

}  // namespace varnel
