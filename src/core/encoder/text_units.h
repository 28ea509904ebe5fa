#pragma once

#include <string_view>

#include "common/language.h"
#include "encoder/glyph_font_set.h"
#include "project/badge_characters.h"

namespace varnel {

// One unit of a message text as the encoder meets it: the badge's reading of the bytes
// (project/badge_characters.h), the one rule that typing, the meter and the preview share.
using TextUnit = BadgeUnit;

// Cuts a text into its units, first to last, and hands each to f.  The language decides how
// bytes 0x80..0xFF are read.
template <class F>
void forEachTextUnit(std::string_view text, Language language, F&& f) {
    forEachBadgeUnit(text, language, std::forward<F>(f));
}

// The glyph font set entry of a glyph file.
constexpr GlyphFontSet::Entry glyphEntry(GlyphFile file) {
    return static_cast<GlyphFontSet::Entry>(file);
}
static_assert(glyphEntry(GlyphFile::kPictures) == GlyphFontSet::kPictures);
static_assert(glyphEntry(GlyphFile::kJapaneseSingleByte) == GlyphFontSet::kJapaneseSingleByte);
static_assert(glyphEntry(GlyphFile::kJapanese) == GlyphFontSet::kJapanese);
static_assert(glyphEntry(GlyphFile::kSimplifiedChinese) == GlyphFontSet::kSimplifiedChinese);
static_assert(glyphEntry(GlyphFile::kTraditionalChinese) == GlyphFontSet::kTraditionalChinese);
static_assert(glyphEntry(GlyphFile::kKorean) == GlyphFontSet::kKorean);
static_assert(glyphEntry(GlyphFile::kWesternSingleByte) == GlyphFontSet::kWesternSingleByte);
static_assert(glyphEntry(GlyphFile::kCyrillicSingleByte) == GlyphFontSet::kCyrillicSingleByte);

}  // namespace varnel
