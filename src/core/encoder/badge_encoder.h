#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/language.h"
#include "common/user_prompt.h"
#include "encoder/device_image.h"
#include "encoder/glyph_buffer.h"
#include "encoder/glyph_file_access.h"
#include "encoder/glyph_file_check.h"
#include "encoder/glyph_font_set.h"
#include "project/badge_project.h"

namespace varnel {

// The outcome of encoding a project for the badge.
struct EncodedBadge {
    std::string sequence;  // the send sequence, one slot character per message
    int cells = 0;         // bitmap cells used
    std::string refusal;   // empty = encoded; otherwise why the badge cannot take the messages
};

// The encoding subsystem's state for the whole program run: the device image, the bitmap cell
// count, the glyph buffer and the current font set, with the glyph files of one program folder.
// Glyph read errors go to the prompt; encoding goes on after them.
class BadgeEncoder {
  public:
    BadgeEncoder(std::filesystem::path programFolder, UserPrompt& prompt,
                 GlyphFileAccess& files = systemGlyphFiles());

    // Derives the send sequence and rebuilds the image from it.  When a message or the whole
    // set does not fit into the badge, nothing is encoded and the image keeps its last content.
    // Glyph files given as blank read as blank glyphs, without a message for each (the user was
    // told once that they cannot be read, and chose to send all the same).
    EncodedBadge encode(const BadgeProject& project, Language language,
                        const std::vector<std::filesystem::path>& blank = {});

    // The glyph files that encoding the project's send sequence needs and that cannot be read,
    // each named once, before anything is encoded.
    std::vector<GlyphFileProblem> glyphFileProblems(const BadgeProject& project, Language language);

    const DeviceImage& image() const { return image_; }
    int cellCount() const { return cellCount_; }

    // Block i (0 to 47) of the resident font: 64 bytes read through the glyph buffer, as the
    // initial-screen upload sends them.  A read that fails is reported and the block holds what
    // the buffer held before.
    std::array<std::uint8_t, 64> readResidentFontBlock(int block);

  private:
    DeviceImage image_;
    int cellCount_ = 0;
    GlyphBuffer glyphs_;
    GlyphFontSet fonts_;
    UserPrompt* prompt_;
    GlyphFileAccess* files_;
};

}  // namespace varnel
