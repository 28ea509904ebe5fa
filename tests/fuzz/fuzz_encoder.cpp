// The encoding pass over a fuzzed project.  The input is a compact project, so that the fuzzer
// reaches wide pictures without writing every pixel:
//   byte 0     bits 0-2 the Windows edition (6 and 7: none chosen), bit 3 no glyph files
//   byte 1     the enable mask
//   byte 2     the length n of the run sequence, then its n bytes
//   8 bytes    speed (low nibble) and action (high nibble) of slots 1 to 8
//   6 texts    a length byte each, then the text's bytes
//   2 pictures for slot 7, then 8: present (byte), width (2 bytes, little-endian), height
//              (byte, at most 20 taken), a seed from which the pixels are drawn
// What the input lacks stays as a new project has it.  The pass runs even over projects that
// the size check refuses, so its own bounds are tried too.
//
// The image lives on the heap with nothing beside it: a write past its end meets the
// sanitizer.  Inside it, nothing may be written outside the headers of the messages sent and
// the cells used; every header keeps its end mark; a project that passes the size check uses
// exactly the cells it measured, and every cell entry of its headers names one of them.  Its
// texts are written unit by unit as the badge's reading rule (project/badge_characters.h) cuts
// them: each unit gives the entry of its kind, and each half-width or double-byte cell holds the
// glyph the rule names from the file it names, or stays blank where the rule says so.

#include <algorithm>
#include <memory>
#include <span>

#include "encoder/encoding_pass.h"
#include "encoder/message_size.h"
#include "encoder/run_letters_file.h"
#include "files/document_file.h"  // the largest picture a document holds
#include "fuzz_check.h"
#include "preview/image_decoder.h"
#include "project/badge_characters.h"
#include "project/badge_runs.h"
#include "project/run_sequence.h"
#include "support/recording_prompt.h"

using namespace varnel;

namespace {

// Glyph files of 1 MiB each whose bytes are never zero and differ from file to file, or no
// files at all.
class PatternGlyphFiles : public GlyphFileAccess {
  public:
    explicit PatternGlyphFiles(bool present) : present_(present) {}

    static constexpr std::int64_t kFileSize = 1 << 20;

    static std::uint8_t byteAt(const std::filesystem::path& path, std::int64_t at) {
        std::size_t tag = 0;
        for (char c : path.string()) {
            tag = tag * 31 + static_cast<unsigned char>(c);
        }
        return static_cast<std::uint8_t>((static_cast<std::size_t>(at) + tag) % 255 + 1);
    }

    std::optional<std::size_t> readAt(const std::filesystem::path& path, std::int64_t offset,
                                      std::span<std::uint8_t> dest) override {
        if (!present_) {
            return std::nullopt;
        }
        std::size_t n = 0;
        for (std::int64_t at = offset; at >= 0 && at < kFileSize && n < dest.size(); ++at) {
            dest[n++] = byteAt(path, at);
        }
        return n;
    }

    bool present() const { return present_; }

  private:
    bool present_;
};

// Reads the compact project; every field is cut where the input ends.
class ProjectReader {
  public:
    ProjectReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string bytes(std::size_t n) {
        const std::size_t take = std::min(n, size_ - at_);
        std::string out(reinterpret_cast<const char*>(data_ + at_), take);
        at_ += take;
        return out;
    }
    bool done() const { return at_ >= size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void readProject(ProjectReader& in, BadgeProject& project) {
    project.enableMask = in.byte();
    project.runSequence = in.bytes(in.byte());
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::uint8_t both = in.byte();
        project.speed(slot) = both & 0x0F;
        project.action(slot) = static_cast<std::uint8_t>(both >> 4);
    }
    for (int slot = 1; slot <= kTextSlotCount; ++slot) {
        project.text(slot) = in.bytes(in.byte());
    }
    for (int slot = 7; slot <= 8; ++slot) {
        if (in.done() || (in.byte() & 1) == 0) {
            continue;
        }
        const int low = in.byte();
        const int high = in.byte();
        const int width = std::min(low | high << 8, kMaxStoredPictureWidth);
        // The encoder looks at rows 0 to 15 only; a few more rows show that it stops there.
        constexpr int kRowsTried = 20;
        const int height = std::min<int>(in.byte(), kRowsTried);
        std::uint32_t seed = in.byte();
        SlotPicture picture(width, height);
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                seed = seed * 1103515245u + 12345u;
                if ((seed >> 16) % 3 == 0) {
                    picture.set(x, y, SlotPicture::kLit);
                }
            }
        }
        project.setPicture(slot, std::move(picture));
    }
}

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

// Walks the units of a text that the size check passed beside the entries of its header and
// the cells from `cell` on.
void checkUnits(const DeviceImage& image, int k, std::string_view text, Language language, int cell,
                const PatternGlyphFiles& files, const RunLetters& letters) {
    const std::uint8_t* header = image.header(k);
    std::size_t at = 4;
    GlyphFontSet fonts("/nowhere");
    bool bold = false;
    bool rotate = false;
    forEachBadgeEntry(text, language, letters, [&](const BadgeUnit& unit, const BadgeRun* run) {
        const int c = cell;
        cell += unit.cells();
        auto entry = [&](std::uint8_t base) {
            FUZZ_CHECK(header[at] == base + c / 256 && header[at + 1] == c % 256);
            at += 2;
        };
        // The cell holds the unit's glyph, or nothing.
        auto glyphCell = [&](bool checkContent) {
            if (c >= DeviceImage::kCellCapacity) {
                return;
            }
            const std::uint8_t* got = image.cell(c);
            if (unit.glyph < 0) {
                FUZZ_CHECK(std::all_of(got, got + 32, [](std::uint8_t b) { return b == 0; }));
                return;
            }
            if (!checkContent || !files.present()) {
                return;
            }
            const std::filesystem::path& path =
                fonts.path(static_cast<GlyphFontSet::Entry>(unit.file));
            for (int i = 0; i < 32; ++i) {
                const std::int64_t offset = std::int64_t{32} * unit.glyph + i;
                const std::uint8_t expected = offset < PatternGlyphFiles::kFileSize
                                                  ? PatternGlyphFiles::byteAt(path, offset)
                                                  : got[i];
                FUZZ_CHECK(got[i] == expected);
            }
        };
        switch (unit.kind) {
            case BadgeUnit::Kind::kAscii:
                FUZZ_CHECK(header[at] == unit.byte);
                at += 1;
                break;
            case BadgeUnit::Kind::kDoubleByte:
                entry(0x80);
                glyphCell(!bold && !rotate);
                break;
            case BadgeUnit::Kind::kHalfWidth:
                entry(0xE0);
                glyphCell(true);  // never bold, never turned
                break;
            case BadgeUnit::Kind::kPicture:
                entry(0xC0);
                break;
            case BadgeUnit::Kind::kFlash:
                FUZZ_CHECK(header[at] == 0xFF && header[at + 1] == 0x8F);
                at += 2;
                break;
            case BadgeUnit::Kind::kFontSet:
                fonts.select(unit.number);
                break;
            case BadgeUnit::Kind::kBold:
                bold = !bold;
                break;
            case BadgeUnit::Kind::kRotate:
                rotate = !rotate;
                break;
            case BadgeUnit::Kind::kNothing:
                break;
            case BadgeUnit::Kind::kRun:
                // Full-width cells, the last a half-width one when its columns end early.
                FUZZ_CHECK(run != nullptr && run->columns % 8 == 0 && run->columns > 0);
                for (int i = 0; i < unit.cells(); ++i) {
                    const bool half = i == unit.cells() - 1 && run->endsInHalfCell();
                    FUZZ_CHECK(header[at] == (half ? 0xE0 : 0x80) + (c + i) / 256 &&
                               header[at + 1] == (c + i) % 256);
                    at += 2;
                }
                for (const BadgeRun::Placed& placed : run->letters) {
                    FUZZ_CHECK(placed.column >= 0 &&
                               placed.column + letters.letter(language, placed.byte).ink <=
                                   run->columns);
                }
                break;
        }
    });
    FUZZ_CHECK(at <= DeviceImage::kHeaderSize - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Language language = languageOrFallback(data[0] & 0x07);
    PatternGlyphFiles files((data[0] & 0x08) == 0);
    const std::vector<std::uint8_t> input = fuzz::inputBytes(data + 1, size - 1);
    ProjectReader in(input.data(), input.size());
    BadgeProject project;
    readProject(in, project);
    RecordingPrompt prompt;

    const std::string sequence = sendSequence(project);
    FUZZ_CHECK(sequence.size() <= static_cast<std::size_t>(DeviceImage::kMaxMessages));
    GlyphFontSet fonts("/nowhere");
    const RunLetters letters = readRunLetters(fonts, files, language);
    const bool fits = checkMessagesFit(project, sequence, language, letters).empty();

    auto image = std::make_unique<DeviceImage>();
    int cellCount = 0;
    GlyphBuffer glyphs;
    EncodingContext ctx{*image, cellCount, glyphs, fonts, prompt, files};
    runEncodingPass(ctx, project, sequence, language, letters);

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
                                         ? measureTextMessage(project.text(slot), language, letters)
                                         : measureImageMessage(project, slot);
        if (fits && slot <= kTextSlotCount) {
            checkUnits(*image, k, project.text(slot), language, measuredCells, files, letters);
        }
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

    // The preview reads the image back: one strip per message of the sequence, never more
    // header bytes than the message measured, no cell the pass did not write, and every cell
    // entry drawn as the cell the pass wrote.
    const std::vector<MessageStrip> strips = decodeMessages(*image, sequence, ResidentFont());
    FUZZ_CHECK(strips.size() == sequence.size());
    if (fits) {
        FUZZ_CHECK(cellsNamed(strips) <= cellCount);
        for (int k = 0; k < n; ++k) {
            const MessageStrip& strip = strips[static_cast<std::size_t>(k)];
            const std::uint8_t* header = image->header(k);
            FUZZ_CHECK(strip.entryBytes <= 251);
            std::size_t column = 0;
            int at = 4;
            while (at < 4 + strip.entryBytes) {
                const std::uint8_t first = header[at];
                if (first < 0x80) {
                    column += ResidentFont::kColumns;
                    at += 1;
                    continue;
                }
                const int cell = (first & 0x03) * 256 + header[at + 1];
                const int width = (first & 0xF0) == 0xE0 ? 8 : (first & 0xF0) == 0xC0 ? 32 : 16;
                if ((first & 0xF0) != 0xF0) {
                    for (int x = 0; x < width; ++x, ++column) {
                        const int c = cell + x / 16;
                        for (int row = 0; row < MessageStrip::kRows; ++row) {
                            const std::uint8_t bits = image->cell(c)[2 * row + (x % 16) / 8];
                            const bool lit = (bits & (0x80U >> (x % 8))) != 0;
                            FUZZ_CHECK(strip.lit(row, static_cast<int>(column)) == lit);
                        }
                    }
                }
                at += 2;
            }
            FUZZ_CHECK(column == strip.columns.size());
        }
    }

    return 0;
}
