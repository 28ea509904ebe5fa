// The preview's decoder over a fuzzed badge memory image.  The input is:
//   byte 0     how many slot characters the sequence holds (low 4 bits, 0 to 15); the badge
//              has eight headers, so characters past the eighth name no message
//   then       the image from address 0x0600 on (the eight message headers, then the cells);
//              what the input lacks stays zero
// The decoder reads each header from byte 4 up to its first zero byte or byte 255 and draws
// what the entries name.  Whatever the bytes, it must stay inside the image (the image lives on
// the heap with nothing beside it), give one flash mark per column, start its cells in order
// inside the strip, read no more than 251 header bytes, and decode the same image the same way
// twice.

#include <memory>

#include "fuzz_check.h"
#include "preview/image_decoder.h"

using namespace varnel;

namespace {

ResidentFont patternFont() {
    std::vector<std::uint8_t> bytes(ResidentFont::kFileSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return ResidentFont(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ResidentFont font = patternFont();
    if (size == 0) {
        return 0;
    }
    const std::size_t messages = data[0] & 0x0F;
    auto image = std::make_unique<DeviceImage>();
    const std::size_t first = DeviceImage::headerOffset(0);
    for (std::size_t i = 1; i < size && first + i - 1 < DeviceImage::kSize; ++i) {
        image->data()[first + i - 1] = data[i];
    }
    const std::string sequence =
        std::string("12345678").substr(0, std::min<std::size_t>(messages, 8)) +
        std::string(messages > 8 ? messages - 8 : 0, '9');

    const std::vector<MessageStrip> strips = decodeMessages(*image, sequence, font);
    FUZZ_CHECK(strips.size() == std::min<std::size_t>(sequence.size(), 8));
    for (const MessageStrip& strip : strips) {
        FUZZ_CHECK(strip.columns.size() == strip.flashing.size());
        FUZZ_CHECK(strip.entryBytes >= 0 && strip.entryBytes <= 251);
        FUZZ_CHECK(strip.highestCell <= 4 * 256);  // a picture at cell 0x3FF reaches 0x400
        // At most 32 columns for two entry bytes (126 entries start at bytes 4 to 254), 6 for
        // one: never more than the header holds.
        FUZZ_CHECK(strip.width() <= 32 * 126);
        int previous = -1;
        for (int start : strip.cellStarts) {
            FUZZ_CHECK(start > previous && start < strip.width());
            previous = start;
        }
        for (int column = 0; column < strip.width(); ++column) {
            if (strip.flashes(column)) {
                FUZZ_CHECK(column + 1 == strip.width() || strip.flashes(column + 1));
            }
        }
    }
    const std::vector<MessageStrip> again = decodeMessages(*image, sequence, font);
    for (std::size_t k = 0; k < strips.size(); ++k) {
        FUZZ_CHECK(again[k].columns == strips[k].columns);
        FUZZ_CHECK(again[k].cellStarts == strips[k].cellStarts);
    }
    return 0;
}
