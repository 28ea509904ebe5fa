/*
 * Works out which glyph files an encoding of a send sequence will read, checks each of them
 * against a file access, and words the problems for the user. glyphFilesNeeded walks each text
 * slot's units as the pass does. It follows the font-set switches on its own copy of GlyphFontSet,
 * so the caller's selection is left alone. BlankGlyphFiles wraps another access so that the listed
 * files read as zeros and report no problem.
 */
#include "encoder/glyph_file_check.h"

#include <algorithm>

#include "common/badge_memory.h"
#include "encoder/text_units.h"

namespace varnel {

std::vector<std::filesystem::path> glyphFilesNeeded(const BadgeProject& project,
                                                    std::string_view sequence, Language language,
                                                    GlyphFontSet fonts) {
    std::vector<std::filesystem::path> needed;
    // Keeps first-read order and drops repeats; the list holds at most the 27 paths of the three
    // sets.
    auto need = [&needed, &fonts](GlyphFontSet::Entry entry) {
        const std::filesystem::path& path = fonts.path(entry);
        if (std::find(needed.begin(), needed.end(), path) == needed.end()) {
            needed.push_back(path);
        }
    };
    const std::size_t n =
        std::min(sequence.size(), static_cast<std::size_t>(badge_memory::kMaxMessages));
    for (std::size_t k = 0; k < n; ++k) {
        // Slots outside the text range, such as picture slots '7' and '8', need no glyph file.
        const int slot = sequence[k] - '0';
        if (slot < 1 || slot > kTextSlotCount) {
            continue;
        }
        // Each message starts again from set 1, whatever the previous message switched to.
        fonts.select(1);
        forEachTextUnit(project.text(slot), language, [&](const TextUnit& unit) {
            switch (unit.kind) {
                case TextUnit::Kind::kDoubleByte:
                case TextUnit::Kind::kHalfWidth:
                    // A unit with a negative glyph needs no file of its own, though English and
                    // Russian still add the resident font below.
                    if (unit.glyph >= 0) {
                        need(glyphEntry(unit.file));
                    }
                    // English and Russian set these in runs, with ASCII letters of the
                    // resident font beside them.
                    if (language == Language::English || language == Language::Russian) {
                        need(GlyphFontSet::kResidentFont);
                    }
                    break;
                case TextUnit::Kind::kPicture:
                    need(GlyphFontSet::kPictures);
                    break;
                case TextUnit::Kind::kFontSet:
                    // select ignores numbers outside 1..3, so a bad switch keeps the current set.
                    fonts.select(unit.number);
                    break;
                default:
                    break;
            }
        });
    }
    return needed;
}

std::vector<GlyphFileProblem> unreadableGlyphFiles(const BadgeProject& project,
                                                   std::string_view sequence, Language language,
                                                   const GlyphFontSet& fonts,
                                                   GlyphFileAccess& files) {
    std::vector<GlyphFileProblem> problems;
    for (const std::filesystem::path& path : glyphFilesNeeded(project, sequence, language, fonts)) {
        if (std::optional<std::string> reason = files.problem(path)) {
            problems.push_back({path, *reason});
        }
    }
    return problems;
}

std::string glyphFileProblemsText(const std::vector<GlyphFileProblem>& problems) {
    std::string text;
    for (const GlyphFileProblem& p : problems) {
        // A newline goes only between entries: two problems give "a: r1\nb: r2", and none gives an
        // empty string.
        text += (text.empty() ? "" : "\n") + p.path.string() + ": " + p.reason;
    }
    return text;
}

bool BlankGlyphFiles::blank(const std::filesystem::path& path) const {
    return std::find(blank_.begin(), blank_.end(), path) != blank_.end();
}

std::optional<std::size_t> BlankGlyphFiles::readAt(const std::filesystem::path& path,
                                                   std::int64_t offset,
                                                   std::span<std::uint8_t> dest) {
    // Reports every requested byte as read, even past the end of the real file or when the file is
    // missing.
    if (blank(path)) {
        std::fill(dest.begin(), dest.end(), std::uint8_t{0});
        return dest.size();
    }
    return inner_.readAt(path, offset, dest);
}

std::optional<std::string> BlankGlyphFiles::problem(const std::filesystem::path& path) {
    return blank(path) ? std::nullopt : inner_.problem(path);
}

}  // namespace varnel
