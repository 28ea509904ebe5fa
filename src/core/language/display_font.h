#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/byte_vector.h"
#include "common/error.h"
#include "common/language.h"

namespace varnel {

// The font the editor shows a language's texts in (and the launcher its menu).  The face name
// is 8-bit text of at most 31 bytes in the code page of the character set; the height follows
// the Windows convention (negative: character height in pixels, positive: cell height); the
// character set is a Windows GDI character-set value.
struct DisplayFont {
    std::string faceName;
    std::int32_t height = 0;
    std::uint8_t charSet = 0;

    bool operator==(const DisplayFont&) const = default;
};

constexpr std::size_t kMaxFaceNameBytes = 31;

// The heights in pixels a display font can have here, as the launcher has them too.
constexpr int kSmallestFontPixels = 1;
constexpr int kLargestFontPixels = 1000;

// Whether a record's height is one a font can have: 0 (the default size), or a character (-) or
// cell (+) height within the sizes above.  A damaged file can hold any 32-bit value.
bool displayFontHeightFits(std::int32_t height);
// The pixels a record's height stands for, kept within those sizes; 0 for 0.
int displayFontPixels(std::int32_t height);

// Record layout: length N (one byte), N bytes of face name, height (4 bytes, little-endian),
// character set (one byte); 6 + N bytes.  The reader keeps only the first 31 bytes of a longer
// name but still reads the fields behind all N bytes; a record cut short keeps what it holds
// (missing numbers read as 0).  Bytes after the record are ignored.
DisplayFont parseDisplayFont(const ByteVector& bytes);

// Exactly the record; a face name above 31 bytes is cut to 31.
ByteVector serializeDisplayFont(const DisplayFont& font);

// The record a chosen font is stored as for a language: the face name in the code page of the
// language's character set, cut to 31 bytes at a character boundary, the character height in
// pixels as a negative height.  Nothing when the code page cannot hold the face name.
std::optional<DisplayFont> displayFontFor(std::u16string_view faceName, int pixelHeight,
                                          Language language);

// The face name as text, read in the code page its character set names (the language's own
// when the set is none of the editor's six).
std::u16string faceNameText(const DisplayFont& font, Language language);

// The record a file holds (a display-font file, or the launcher's Font.ini); nothing when the
// file is missing or cannot be read.  Only the bytes a record can take are read.
std::optional<DisplayFont> readDisplayFontRecord(const std::filesystem::path& file);

// The display-font file of a language that a read reads: the user's own choice in the settings
// folder of the program folder first, then the one shipped.
std::filesystem::path displayFontReadPath(const std::filesystem::path& programFolder,
                                          Language language);
// The display-font file of a language, from the settings folder of the program folder (the user's
// own choice first, then the one shipped); nothing when it is missing.
std::optional<DisplayFont> readDisplayFontFile(const std::filesystem::path& programFolder,
                                               Language language);
// Replaces the language's display-font file in the settings folder of the program folder.
Error writeDisplayFontFile(const std::filesystem::path& programFolder, Language language,
                           const DisplayFont& font);

}  // namespace varnel
