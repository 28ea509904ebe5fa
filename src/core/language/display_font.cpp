/*
 * Builds, stores and reads the display font record for each language. The record is a length byte,
 * up to kMaxFaceNameBytes of face name in the language's code page, a signed 32-bit height and a
 * character-set byte. parseDisplayFont and serializeDisplayFont convert between that record and
 * DisplayFont. displayFontFor builds a record from a UTF-16 face name, and faceNameText turns the
 * stored name back into text. The file functions find the record through
 * SettingsFolder::forProgram under the language's displayFontFile name, so a read prefers the
 * user's copy and a write goes to the write folder.
 */
#include "language/display_font.h"

#include <algorithm>
#include <cstdlib>

#include "codec/code_page_codec.h"
#include "codec/windows_char_set.h"
#include "common/byte_reader.h"
#include "common/program_folder.h"
#include "common/safe_save.h"
#include "common/whole_file.h"
#include "files/settings_folder.h"
#include "language/language_id.h"

namespace varnel {

namespace {

// A record is never longer than this; the rest of a file is not looked at.
constexpr std::size_t kLongestRecord = 1 + 255 + 4 + 1;

}  // namespace

DisplayFont parseDisplayFont(const ByteVector& bytes) {
    DisplayFont font;
    ByteReader reader(bytes);
    std::optional<std::uint8_t> length = reader.u8();
    // An empty file gives a default DisplayFont.
    if (!length) {
        return font;
    }
    // A length byte larger than what is left takes only the bytes that are there; the name is
    // still filled in.
    std::size_t available = std::min<std::size_t>(*length, reader.remaining());
    std::string name = reader.bytes(available).value_or(std::string());
    // A name longer than kMaxFaceNameBytes in the file is cut to that size on reading.
    font.faceName = name.substr(0, std::min(name.size(), kMaxFaceNameBytes));
    // A cut-short name ends the read, so the height and character set keep their defaults.
    if (available < *length) {
        return font;
    }
    std::optional<std::int32_t> height = reader.i32();
    if (!height) {
        return font;
    }
    font.height = *height;
    // A record that ends right after its height gets character set 0.
    font.charSet = reader.u8().value_or(0);
    return font;
}

ByteVector serializeDisplayFont(const DisplayFont& font) {
    // The same cut as on reading, so the length byte always matches the bytes that follow it.
    std::string name = font.faceName.substr(0, std::min(font.faceName.size(), kMaxFaceNameBytes));
    ByteVector out;
    appendU8(out, static_cast<std::uint8_t>(name.size()));
    appendBytes(out, name);
    appendI32(out, font.height);
    appendU8(out, font.charSet);
    return out;
}

std::optional<DisplayFont> displayFontFor(std::u16string_view faceName, int pixelHeight,
                                          Language language) {
    DisplayFont font;
    // The character set comes from the language, and the code page comes from that character set,
    // so the name is encoded the way faceNameText will later decode it.
    font.charSet = charSetOf(language);
    const CodePageCodec& codec =
        CodePageCodec::forCodePage(codePageForCharSet(font.charSet, language));
    std::optional<std::string> name = codec.encodeLossless(faceName);
    // A face name the code page cannot hold exactly gives nothing, rather than a changed name.
    if (!name) {
        return std::nullopt;
    }
    // Cut where a character begins, so no double-byte character loses its second byte.
    std::size_t keep = 0;
    // keep ends as the largest character start that is not past kMaxFaceNameBytes, and the name is
    // cut there.
    for (std::size_t start : codec.characterStarts(*name)) {
        if (start > kMaxFaceNameBytes) {
            break;
        }
        keep = start;
    }
    name->resize(keep);
    font.faceName = *name;
    // Either sign of the input is stored as negative: 12 and -12 both give -12.
    font.height = -std::abs(pixelHeight);
    return font;
}

std::u16string faceNameText(const DisplayFont& font, Language language) {
    // Read at every start: a code page's tables are only made for a name that needs them.
    if (isAsciiOnly(font.faceName)) {
        return std::u16string(font.faceName.begin(), font.faceName.end());
    }
    // Other names are decoded with the code page of the record's own character set.
    return CodePageCodec::forCodePage(codePageForCharSet(font.charSet, language))
        .toUtf16(font.faceName);
}

std::optional<DisplayFont> readDisplayFontRecord(const std::filesystem::path& file) {
    std::optional<ByteVector> bytes = readWholeFile(file, kLongestRecord);
    if (!bytes) {
        return std::nullopt;
    }
    return parseDisplayFont(*bytes);
}

bool displayFontHeightFits(std::int32_t height) {
    // Widening to 64 bits before std::abs keeps INT32_MIN from overflowing; 0 passes as the unset
    // value.
    const std::int64_t size = std::abs(static_cast<std::int64_t>(height));
    return size == 0 || (size >= kSmallestFontPixels && size <= kLargestFontPixels);
}

int displayFontPixels(std::int32_t height) {
    // 0 stays 0; any other height is clamped into kSmallestFontPixels..kLargestFontPixels by its
    // size, whatever its sign.
    if (height == 0) {
        return 0;
    }
    return static_cast<int>(std::clamp<std::int64_t>(std::abs(static_cast<std::int64_t>(height)),
                                                     kSmallestFontPixels, kLargestFontPixels));
}

std::filesystem::path displayFontReadPath(const std::filesystem::path& programFolder,
                                          Language language) {
    // forProgram decides afresh on every call, from the program folder's writability and the
    // environment.
    return SettingsFolder::forProgram(programFolder)
        .readPath(languageInfo(language).displayFontFile);
}

std::optional<DisplayFont> readDisplayFontFile(const std::filesystem::path& programFolder,
                                               Language language) {
    return readDisplayFontRecord(displayFontReadPath(programFolder, language));
}

Error writeDisplayFontFile(const std::filesystem::path& programFolder, Language language,
                           const DisplayFont& font) {
    return writeSettingsFile(
        SettingsFolder::forProgram(programFolder).writePath(languageInfo(language).displayFontFile),
        serializeDisplayFont(font));
}

}  // namespace varnel
