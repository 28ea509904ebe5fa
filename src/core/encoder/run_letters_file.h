#pragma once

#include <filesystem>

#include "common/language.h"
#include "encoder/glyph_file_access.h"
#include "encoder/glyph_font_set.h"
#include "project/badge_project.h"
#include "project/run_letters.h"

namespace varnel {

// The letters runs of English and Russian text are set with, from the glyph files of a font
// set: the resident font and the two single-byte files.  A file that cannot be read, or the part
// of it that is missing, gives letters without ink (the encoder tells about such files before
// it encodes).  Other languages set no runs: nothing is read for them.
RunLetters readRunLetters(const GlyphFontSet& fonts, GlyphFileAccess& files, Language language);

// The letters an encoding of the project needs: none when no text holds a byte beyond ASCII
// (then nothing is read).
RunLetters readRunLettersFor(const BadgeProject& project, const GlyphFontSet& fonts,
                             GlyphFileAccess& files, Language language);

// The letters of both editions from the glyph files of a program folder, read from the file
// system: what typing and the capacity meter measure runs with.
RunLetters readRunLetters(const std::filesystem::path& programFolder);

}  // namespace varnel
