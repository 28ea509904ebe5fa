/*
 * Fills a RunLetters table from glyph files read through a GlyphFileAccess. readWhole reads the
 * front of a file into a buffer cut to what was actually read. readResident stores one 12-byte
 * entry per byte code from the resident font, and readSingleByte stores 32-byte cells for codes
 * 0x80 and up from the Western or Cyrillic single-byte file. The public readers choose what to
 * read: the files of one language, nothing when no text needs them, or both editions from a
 * program folder.
 */
#include "encoder/run_letters_file.h"

#include <algorithm>
#include <vector>

namespace varnel {

namespace {

constexpr std::size_t kResidentRows = 12;
constexpr std::size_t kCellBytes = 32;

// A failed read counts as zero bytes, so the result is empty; a short file gives only its first
// bytes, and the loops below then store whole entries only.
std::vector<std::uint8_t> readWhole(GlyphFileAccess& files, const std::filesystem::path& path,
                                    std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    const std::optional<std::size_t> got = files.readAt(path, 0, bytes);
    bytes.resize(std::min(size, got.value_or(0)));
    return bytes;
}

void readResident(RunLetters& letters, const GlyphFontSet& fonts, GlyphFileAccess& files) {
    const std::vector<std::uint8_t> resident =
        readWhole(files, fonts.path(GlyphFontSet::kResidentFont), 128 * kResidentRows);
    // Stops at the last whole 12-byte entry: a file of 100 bytes fills byte codes 0 to 7 only.
    for (std::size_t byte = 0; (byte + 1) * kResidentRows <= resident.size(); ++byte) {
        letters.setResident(static_cast<std::uint8_t>(byte),
                            std::span(resident).subspan(byte * kResidentRows, kResidentRows));
    }
}

void readSingleByte(RunLetters& letters, const GlyphFontSet& fonts, GlyphFileAccess& files,
                    Language language) {
    const GlyphFontSet::Entry entry = language == Language::Russian
                                          ? GlyphFontSet::kCyrillicSingleByte
                                          : GlyphFontSet::kWesternSingleByte;
    const std::vector<std::uint8_t> upper = readWhole(files, fonts.path(entry), 128 * kCellBytes);
    for (std::size_t glyph = 0; (glyph + 1) * kCellBytes <= upper.size(); ++glyph) {
        // Cell i of the file belongs to byte 0x80 + i, so the file's first cell is code 0x80.
        letters.setSingleByte(language, static_cast<std::uint8_t>(0x80 + glyph),
                              std::span(upper).subspan(glyph * kCellBytes, kCellBytes));
    }
}

}  // namespace

RunLetters readRunLetters(const GlyphFontSet& fonts, GlyphFileAccess& files, Language language) {
    RunLetters letters;
    if (language == Language::English || language == Language::Russian) {
        readResident(letters, fonts, files);
        readSingleByte(letters, fonts, files, language);
    }
    return letters;
}

RunLetters readRunLettersFor(const BadgeProject& project, const GlyphFontSet& fonts,
                             GlyphFileAccess& files, Language language) {
    // The first text holding any byte of 0x80 or above decides; later slots are not looked at.
    for (int slot = 1; slot <= kTextSlotCount; ++slot) {
        const std::string& text = project.text(slot);
        if (std::any_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            return readRunLetters(fonts, files, language);
        }
    }
    return {};
}

RunLetters readRunLetters(const std::filesystem::path& programFolder) {
    const GlyphFontSet fonts(programFolder);
    RunLetters letters;
    readResident(letters, fonts, systemGlyphFiles());
    readSingleByte(letters, fonts, systemGlyphFiles(), Language::English);
    readSingleByte(letters, fonts, systemGlyphFiles(), Language::Russian);
    return letters;
}

}  // namespace varnel
