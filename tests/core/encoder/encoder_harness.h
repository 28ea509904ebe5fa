/*
 * Test base that gives each test a temporary program folder filled with fixture glyph files, a
 * recording prompt, and a BadgeEncoder bound to both. Tests fill project (or call encodeTexts),
 * encode, then read the encoder's last image through header and cell. Expected bytes come from
 * fileBytes or entryBytes, which recompute fixture content by stored file name, so a copied glyph
 * shows which file and offset it came from.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/encoder/glyph_fixture.h"
#include "encoder/badge_encoder.h"
#include "project/badge_project.h"
#include "support/languages.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel::testing {

// A program folder full of fixture glyph files and an encoder that reads them.
class EncoderHarness : public ::testing::Test {
  protected:
    EncoderHarness() { writeGlyphFixture(folder.path()); }

    // Copies all kHeaderSize bytes of header k out of the encoder's current image, which holds the
    // result of the last encode.
    std::vector<std::uint8_t> header(int k) const {
        const std::uint8_t* h = encoder.image().data() + DeviceImage::headerOffset(k);
        return std::vector<std::uint8_t>(h, h + DeviceImage::kHeaderSize);
    }
    // The first n bytes of header k.
    std::vector<std::uint8_t> headerStart(int k, std::size_t n) const {
        auto h = header(k);
        h.resize(n);
        return h;
    }
    // Copies the kCellSize bytes of cell c from the same image.
    std::vector<std::uint8_t> cell(int c) const {
        const std::uint8_t* p = encoder.image().data() + DeviceImage::cellOffset(c);
        return std::vector<std::uint8_t>(p, p + DeviceImage::kCellSize);
    }
    static std::vector<std::uint8_t> blankCell() { return std::vector<std::uint8_t>(32, 0); }

    // count bytes at offset of a fixture glyph file, by its stored name.
    static std::vector<std::uint8_t> fileBytes(std::string_view storedName, std::size_t offset,
                                               std::size_t count) {
        return fixtureBytes(fixtureTag(std::string(storedName)), offset, count);
    }
    static std::vector<std::uint8_t> entryBytes(int set, GlyphFontSet::Entry entry,
                                                std::size_t offset, std::size_t count) {
        return fileBytes(GlyphFontSet::entryName(set, entry), offset, count);
    }

    EncodedBadge encodeTexts(std::initializer_list<std::pair<int, std::string>> texts,
                             Language language) {
        // Starts from a fresh project, so texts and pictures of an earlier call do not carry into
        // this encoding.
        project = BadgeProject();
        for (const auto& [slot, text] : texts) {
            project.text(slot) = text;
        }
        return encoder.encode(project, language);
    }

    TempFolder folder;
    RecordingPrompt prompt;
    // Declared after folder and prompt, so both are already built when the encoder takes them.
    BadgeEncoder encoder{folder.path(), prompt};
    BadgeProject project;
};

using Bytes = std::vector<std::uint8_t>;

}  // namespace varnel::testing
