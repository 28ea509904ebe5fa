#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/language.h"
#include "encoder/glyph_file_access.h"
#include "encoder/glyph_font_set.h"
#include "project/badge_project.h"

namespace varnel {

// A glyph file that an encoding pass needs and cannot read, and why.
struct GlyphFileProblem {
    std::filesystem::path path;
    std::string reason;
};

// The glyph files an encoding pass over the sequence reads, each once, in the order the pass
// first reads them: the text messages' double-byte, half-width and picture glyphs, with the font
// set each "~1" to "~3" chooses (every message starts with set 1).  Picture slots read none.
std::vector<std::filesystem::path> glyphFilesNeeded(const BadgeProject& project,
                                                    std::string_view sequence, Language language,
                                                    GlyphFontSet fonts);

// The files of glyphFilesNeeded that cannot serve glyphs, each named once.
std::vector<GlyphFileProblem> unreadableGlyphFiles(const BadgeProject& project,
                                                   std::string_view sequence, Language language,
                                                   const GlyphFontSet& fonts,
                                                   GlyphFileAccess& files);

// The text that tells the user, one line per file: "PATH: reason".
std::string glyphFileProblemsText(const std::vector<GlyphFileProblem>& problems);

// Reads through to another access, except that the files given read as blank glyphs: every
// read of them fills what was asked with zeros, so their cells go out blank and without a
// message for each.  For a pass the user chose to send although these files were missing.
class BlankGlyphFiles : public GlyphFileAccess {
  public:
    BlankGlyphFiles(GlyphFileAccess& inner, std::vector<std::filesystem::path> blank)
        : inner_(inner), blank_(std::move(blank)) {}

    std::optional<std::size_t> readAt(const std::filesystem::path& path, std::int64_t offset,
                                      std::span<std::uint8_t> dest) override;
    std::optional<std::string> problem(const std::filesystem::path& path) override;

  private:
    bool blank(const std::filesystem::path& path) const;

    GlyphFileAccess& inner_;
    std::vector<std::filesystem::path> blank_;
};

}  // namespace varnel
