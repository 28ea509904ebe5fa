// The encoding pass over a fuzzed project: the first byte picks the Windows edition (bits 0-2)
// and whether the glyph files are missing (bit 3); the rest is read as a document.  The pass
// runs even over projects that the size check refuses, so its own bounds are tried too.
//
// The image lives on the heap with nothing beside it: a write past its end meets the
// sanitizer.  Inside it, nothing may be written outside the headers of the messages sent and
// the cells used; every header keeps its end mark; a project that passes the size check uses
// exactly the cells it measured, and every cell entry of its headers names one of them.

#include <algorithm>
#include <memory>
#include <span>

#include "common/recording_prompt.h"
#include "encoder/encoding_pass.h"
#include "encoder/message_size.h"
#include "files/document_file.h"
#include "fuzz_check.h"
#include "project/run_sequence.h"

using namespace varnel;

namespace {

// Glyph files of 1 MiB each whose bytes are never zero, or no files at all.
class PatternGlyphFiles : public GlyphFileAccess {
  public:
    explicit PatternGlyphFiles(bool present) : present_(present) {}

    std::optional<std::size_t> readAt(const std::filesystem::path&, std::int64_t offset,
                                      std::span<std::uint8_t> dest) override {
        if (!present_) {
            return std::nullopt;
        }
        constexpr std::int64_t kFileSize = 1 << 20;
        std::size_t n = 0;
        for (std::int64_t at = offset; at >= 0 && at < kFileSize && n < dest.size(); ++at) {
            dest[n++] = static_cast<std::uint8_t>(at % 255 + 1);
        }
        return n;
    }

  private:
    bool present_;
};

bool allZero(const DeviceImage& image, std::size_t from, std::size_t to) {
    return std::all_of(image.data() + from, image.data() + to,
                       [](std::uint8_t b) { return b == 0; });
}

// Walks the entries of a header that the size check passed: ASCII bytes, cell entries naming a
// cell below `cells`, and flash marks.
void checkEntries(const std::uint8_t* header, int entryBytes, int cells) {
    int at = 4;
    while (at < 4 + entryBytes) {
        const std::uint8_t first = header[at];
        if (first < 0x80) {
            ++at;
            continue;
        }
        FUZZ_CHECK(at + 1 < 4 + entryBytes);
        const std::uint8_t second = header[at + 1];
        if (first == 0xFF) {
            FUZZ_CHECK(second == 0x8F);
        } else {
            const std::uint8_t kind = first & 0xF0;
            FUZZ_CHECK(kind == 0x80 || kind == 0xC0 || kind == 0xE0);
            FUZZ_CHECK((first & 0x0F) * 256 + second < cells);
        }
        at += 2;
    }
    FUZZ_CHECK(at == 4 + entryBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Language language = languageOrFallback(data[0] & 0x07);
    PatternGlyphFiles files((data[0] & 0x08) == 0);
    BadgeProject project;
    RecordingPrompt prompt;
    if (readDocument(fuzz::inputBytes(data + 1, size - 1), project, prompt) ==
        DocumentLoad::NotRead) {
        return 0;
    }

    const std::string sequence = sendSequence(project);
    FUZZ_CHECK(sequence.size() <= static_cast<std::size_t>(DeviceImage::kMaxMessages));
    const bool fits = checkMessagesFit(project, sequence, language).empty();

    auto image = std::make_unique<DeviceImage>();
    int cellCount = 0;
    GlyphBuffer glyphs;
    GlyphFontSet fonts("/nowhere");
    EncodingContext ctx{*image, cellCount, glyphs, fonts, prompt, files};
    runEncodingPass(ctx, project, sequence, language);

    const int n = static_cast<int>(sequence.size());
    FUZZ_CHECK(cellCount >= 0);
    FUZZ_CHECK(allZero(*image, 0, DeviceImage::headerOffset(0)));
    FUZZ_CHECK(allZero(*image, DeviceImage::headerOffset(n), DeviceImage::cellOffset(0)));
    const int usedCells = std::min(cellCount, DeviceImage::kCellCapacity);
    FUZZ_CHECK(allZero(*image, DeviceImage::cellOffset(usedCells), DeviceImage::kSize));
    int measuredCells = 0;
    for (int k = 0; k < n; ++k) {
        const std::uint8_t* header = image->header(k);
        FUZZ_CHECK(header[1] == '1' + k);
        FUZZ_CHECK(header[DeviceImage::kHeaderSize - 1] == 0);
        const int slot = sequence[static_cast<std::size_t>(k)] - '0';
        const MessageSize measured = slot <= kTextSlotCount
                                         ? measureTextMessage(project.text(slot), language)
                                         : measureImageMessage(project, slot);
        measuredCells += measured.cells;
        if (fits) {
            FUZZ_CHECK(header[3] == measured.lengthByte);
            checkEntries(header, measured.entryBytes, cellCount);
            const std::size_t entriesEnd =
                DeviceImage::headerOffset(k) + 4 + static_cast<std::size_t>(measured.entryBytes);
            FUZZ_CHECK(allZero(*image, entriesEnd, DeviceImage::headerOffset(k + 1)));
        }
    }
    FUZZ_CHECK(cellCount == measuredCells);
    if (fits) {
        FUZZ_CHECK(cellCount <= DeviceImage::kCellCapacity);
    }

    // The preview decoder reads the image back here once it is part of the core: what it
    // decodes must be the messages of `sequence`, cell for cell.

    return 0;
}
