/*
 * Builds fixture glyph files whose every byte is a function of a file tag and its offset, and
 * writes one file per entry of every font set into a program folder. A tag is the 1-based position
 * of a stored name in a list of all entry names without duplicates. Entries that several sets
 * share by name therefore get one tag and identical content. Tests recompute any expected slice
 * with fixtureBytes instead of reading the file back.
 */
#include "core/encoder/glyph_fixture.h"

#include <fstream>

#include "common/program_folder.h"
#include "encoder/glyph_font_set.h"

namespace varnel::testing {

std::uint8_t fixtureByte(int tag, std::size_t offset) {
    // The shifted terms change the pattern again every 32, 256 and 65536 bytes; without the 256
    // term, offsets 256 apart would repeat, since 11 * 256 is a multiple of 256. Example: tag 1 at
    // offset 32 gives 37 + 352 + 3 = 392, stored as 136.
    std::size_t v = static_cast<std::size_t>(tag) * 37 + offset * 11 + (offset >> 5) * 3 +
                    (offset >> 8) * 5 + (offset >> 16);
    return static_cast<std::uint8_t>(v & 0xFF);
}

std::vector<std::uint8_t> fixtureBytes(int tag, std::size_t offset, std::size_t count) {
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = fixtureByte(tag, offset + i);
    }
    return out;
}

void writeFixtureFile(const std::filesystem::path& path, int tag, std::size_t size) {
    // Entry names contain subfolders, so the folders are created before the file is opened.
    std::filesystem::create_directories(path.parent_path());
    std::vector<std::uint8_t> bytes = fixtureBytes(tag, 0, size);
    // Truncating lets a second write to the same path replace the earlier content completely.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
}

namespace {

// Walks sets 1 to kSetCount and their entries in order, keeping each name only at its first
// appearance; that order fixes every tag.
std::vector<std::string> distinctNames() {
    std::vector<std::string> names;
    for (int set = 1; set <= GlyphFontSet::kSetCount; ++set) {
        for (int e = 0; e < GlyphFontSet::kEntryCount; ++e) {
            std::string name(GlyphFontSet::entryName(set, GlyphFontSet::Entry(e)));
            bool known = false;
            for (const auto& n : names) {
                known = known || n == name;
            }
            if (!known) {
                names.push_back(name);
            }
        }
    }
    return names;
}

}  // namespace

int fixtureTag(const std::string& storedName) {
    auto names = distinctNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == storedName) {
            // Tags start at 1; a name not in the list falls through to 0.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

void writeGlyphFixture(const std::filesystem::path& programFolder) {
    for (int set = 1; set <= GlyphFontSet::kSetCount; ++set) {
        for (int e = 0; e < GlyphFontSet::kEntryCount; ++e) {
            std::string name(GlyphFontSet::entryName(set, GlyphFontSet::Entry(e)));
            std::size_t size = 0;
            switch (e) {
                case GlyphFontSet::kPictures:
                    // 768 bytes hold twelve 64-byte pictures.
                    size = 768;
                    break;
                case GlyphFontSet::kJapaneseSingleByte:
                case GlyphFontSet::kWesternSingleByte:
                case GlyphFontSet::kCyrillicSingleByte:
                    // 4096 bytes hold 128 glyphs of 32 bytes each.
                    size = 4096;
                    break;
                case GlyphFontSet::kResidentFont:
                    size = 3072;
                    break;
                default:
                    // 48 rows of 192 glyphs of 32 bytes, 294912 bytes. This covers lead bytes 0x81
                    // to 0xB0 only.
                    size = kFixtureDoubleByteRows * 192 * 32;
                    break;
            }
            // A file shared by several sets is written once per set, each time with the same
            // content, because its tag depends only on its name.
            writeFixtureFile(programFile(programFolder, name), fixtureTag(name), size);
        }
    }
}

}  // namespace varnel::testing
