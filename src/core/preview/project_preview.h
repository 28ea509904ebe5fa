#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/language.h"
#include "encoder/device_image.h"
#include "encoder/glyph_buffer.h"
#include "encoder/glyph_file_access.h"
#include "encoder/glyph_font_set.h"
#include "preview/capacity.h"
#include "preview/glyph_file_cache.h"
#include "preview/message_strip.h"
#include "project/badge_project.h"

namespace varnel {

// What the badge will show of a project, decoded from the memory image Send writes.
struct ProjectPreview {
    CapacityReport capacity;
    // The messages shown, in send order.  When everything fits these are the messages of the
    // send sequence from the very image Send writes.  When Send would refuse, the messages that
    // would fit by themselves are encoded in their order without the others, so the user still
    // sees them; `shownSequence` then lacks the refused ones.
    std::string shownSequence;
    std::vector<MessageStrip> strips;
    int cells = 0;  // bitmap cells the encoding used
    // Glyph files that could not be read whole ("missing" or "too short"), each named once.
    std::vector<std::string> glyphProblems;
};

// Encodes projects into an image of its own, with the glyph files of one program folder, and
// decodes that image.  Glyph read errors are collected, never shown: the preview runs at every
// edit.  The glyph files are held in memory from one build to the next, read again when they
// change.
class PreviewBuilder {
  public:
    explicit PreviewBuilder(std::filesystem::path programFolder);
    // Reads glyphs through `files` instead.
    PreviewBuilder(std::filesystem::path programFolder, GlyphFileAccess& files);

    ProjectPreview build(const BadgeProject& project, Language language);

    // The image of the last build.
    const DeviceImage& image() const { return image_; }

  private:
    DeviceImage image_;
    GlyphBuffer glyphs_;
    GlyphFontSet fonts_;
    GlyphFileCache cache_;
    GlyphFileAccess* files_;
};

}  // namespace varnel
