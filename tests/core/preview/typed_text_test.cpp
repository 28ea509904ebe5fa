// What a person types is what the badge shows: typed text in every edition, encoded with the
// glyph files the build draws and read back by the preview from the image Send writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "codec/code_page_codec.h"
#include "codec/utf8.h"
#include "language/language_id.h"
#include "preview/message_strip.h"
#include "preview/project_preview.h"
#include "project/badge_characters.h"

namespace varnel {
namespace {

std::size_t codePoints(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); ++n) {
        utf8::next(text, at);
    }
    return n;
}

// The bytes of typed text, which the rule must let in whole.
std::string typed(const std::string& utf8, Language language) {
    const std::optional<std::string> bytes = CodePageCodec::forLanguage(language).fromUtf8(utf8);
    EXPECT_TRUE(bytes.has_value()) << utf8;
    if (!bytes) {
        return {};
    }
    EXPECT_EQ(firstCharacterNotShown(*bytes, language), std::nullopt) << utf8;
    return *bytes;
}

// The header entries of message 0, one letter each: A ASCII, D double-byte cell, H half-width
// cell, P picture, F flash; with the cell each names.
struct Entries {
    std::string kinds;
    std::vector<int> cells;
};

Entries entriesOf(const DeviceImage& image) {
    Entries out;
    const std::uint8_t* h = image.header(0);
    for (std::size_t i = 4; i < DeviceImage::kHeaderSize - 1 && h[i] != 0;) {
        const std::uint8_t b = h[i];
        if (b < 0x80) {
            out.kinds += 'A';
            ++i;
            continue;
        }
        const int c = (b & 0x03) * 256 + h[i + 1];
        switch (b & 0xFC) {
            case 0x80:
                out.kinds += 'D';
                out.cells.push_back(c);
                break;
            case 0xE0:
                out.kinds += 'H';
                out.cells.push_back(c);
                break;
            case 0xC0:
                out.kinds += 'P';
                break;
            default:
                out.kinds += 'F';
                break;
        }
        i += 2;
    }
    return out;
}

std::vector<std::uint8_t> cellBytes(const DeviceImage& image, int c) {
    return std::vector<std::uint8_t>(image.cell(c), image.cell(c) + DeviceImage::kCellSize);
}

class TypedText : public ::testing::Test {
  protected:
    ProjectPreview show(const std::string& bytes, Language language) {
        BadgeProject project;
        project.text(1) = bytes;
        project.runSequence = "1";
        return builder.build(project, language);
    }

    PreviewBuilder builder{VARNEL_PROGRAM_DIR};
};

// A table of cases per edition: the entries the text makes, and a drawn cell for every
// character beyond ASCII, the same for the same character and different for different ones.
TEST_F(TypedText, EveryCharacterBeyondAsciiGetsACellOfItsOwn) {
    struct Case {
        Language language;
        std::string text;
        std::string kinds;
    };
    const Case cases[] = {
        {Language::Russian, "Анна Каренина", "HHHHAHHHHHHHH"},
        {Language::Russian, "Ёж и Йод, ёлка ЁЙЁЙ", "HHAHAHHHAAHHHHAHHHH"},
        {Language::English, "Zoë Brontë", "AAHAAAAAAH"},
        {Language::English, "José Nuñez", "AAAHAAAHAA"},
        {Language::English, "€5 “œuvre” Šárka Ÿ", "HAAHHAAAAHAHHAAAAH"},
        {Language::English, "50~ off", "AAAAAAA"},
        {Language::Japanese, "草彅ⅳ纊", "DDDD"},
        {Language::Japanese, "ｱｲｳ日本", "HHHDD"},
        {Language::Korean, "갂쀍똠한", "DDDD"},
        {Language::Chinese, "€10 中文", "HAAADD"},
        {Language::TraditionalChinese, "中文", "DD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(languageInfo(c.language).suffix) + " " + c.text);
        const std::string bytes = typed(c.text, c.language);
        const ProjectPreview preview = show(bytes, c.language);
        ASSERT_TRUE(preview.capacity.fits());
        EXPECT_TRUE(preview.glyphProblems.empty());
        const Entries entries = entriesOf(builder.image());
        EXPECT_EQ(entries.kinds, c.kinds);

        // The characters beyond ASCII, in order, as their code-page bytes.
        std::vector<std::string> characters;
        forEachBadgeUnit(bytes, c.language, [&](const BadgeUnit& unit) {
            if (unit.cells() == 1) {
                characters.push_back({});
            }
        });
        const std::vector<std::size_t> starts =
            CodePageCodec::forLanguage(c.language).characterStarts(bytes);
        std::size_t k = 0;
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            if (static_cast<unsigned char>(bytes[starts[i]]) >= 0x80) {
                ASSERT_LT(k, characters.size());
                characters[k++] = bytes.substr(starts[i], starts[i + 1] - starts[i]);
            }
        }
        ASSERT_EQ(k, entries.cells.size());
        std::map<std::string, std::vector<std::uint8_t>> seen;
        for (std::size_t i = 0; i < entries.cells.size(); ++i) {
            const std::vector<std::uint8_t> cell = cellBytes(builder.image(), entries.cells[i]);
            EXPECT_NE(cell, std::vector<std::uint8_t>(32, 0)) << "character " << i;
            const auto [at, isNew] = seen.emplace(characters[i], cell);
            EXPECT_EQ(at->second, cell) << "character " << i;
            for (const auto& [other, otherCell] : seen) {
                if (other != characters[i]) {
                    EXPECT_NE(otherCell, cell) << "character " << i;
                }
            }
        }
        // The preview shows every one of them: one strip, no column lost.
        ASSERT_EQ(preview.strips.size(), 1U);
        EXPECT_EQ(preview.strips[0].cellStarts.size(), c.kinds.size());
    }
}

// The rows of a glyph as the preview shows it: the top and bottom lit rows of the columns from
// `first` to `last` of a strip.
struct InkRows {
    int top = MessageStrip::kRows;
    int bottom = -1;
};

std::vector<InkRows> glyphRows(const MessageStrip& strip) {
    std::vector<InkRows> glyphs;
    for (std::size_t g = 0; g < strip.cellStarts.size(); ++g) {
        const int first = strip.cellStarts[g];
        const int end = g + 1 < strip.cellStarts.size() ? strip.cellStarts[g + 1] : strip.width();
        InkRows rows;
        for (int column = first; column < end; ++column) {
            for (int row = 0; row < MessageStrip::kRows; ++row) {
                if (strip.lit(row, column)) {
                    rows.top = std::min(rows.top, row);
                    rows.bottom = std::max(rows.bottom, row);
                }
            }
        }
        glyphs.push_back(rows);
    }
    return glyphs;
}

// The letters of the new half-width cells stand beside the badge's own ASCII letters on one
// baseline with one x-height, as the preview shows them: "e", "é", "u", "ü" and the Cyrillic
// letters without ascender or descender end on the same row, and the lower-case ones reach up
// to the same row as the ASCII ones.
TEST_F(TypedText, HalfWidthLettersStandOnTheBaselineOfTheBadgesAscii) {
    struct Line {
        Language language;
        std::string text;  // letters without descenders
        bool xHeight;      // also without ascenders and marks: the same top row
    };
    const Line lines[] = {
        {Language::English, "eéuüaàoöEÉOÖ", false}, {Language::English, "šžœŠŽŸ", false},
        {Language::Russian, "eаеонхсвкмт", true},  // an ASCII "e" first
        {Language::Russian, "eёйЁЙАБЯЮЖ", false},   {Language::English, "acemnorsuvwxz", true},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        const ProjectPreview preview = show(typed(line.text, line.language), line.language);
        ASSERT_EQ(preview.strips.size(), 1U);
        const std::vector<InkRows> rows = glyphRows(preview.strips[0]);
        ASSERT_EQ(rows.size(), codePoints(line.text));
        const InkRows e = rows[0];
        EXPECT_EQ(e.bottom, 11) << "the resident font's baseline as the badge shows it";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].bottom, e.bottom) << "letter " << i;
            if (line.xHeight) {
                EXPECT_EQ(rows[i].top, e.top) << "letter " << i;
            }
        }
    }
}

// Accented and breve capitals keep mark and letter inside the 16 rows, with the mark above the
// bare letter's top, and differ from the bare letter.
TEST_F(TypedText, AccentedCapitalsKeepTheirMarkAndDifferFromTheBareLetter) {
    struct Pair {
        Language language;
        std::string bare;
        std::string marked;
    };
    const Pair pairs[] = {
        {Language::English, "E", "É"}, {Language::English, "O", "Ö"}, {Language::English, "A", "Å"},
        {Language::English, "S", "Š"}, {Language::Russian, "Е", "Ё"}, {Language::Russian, "И", "Й"},
        {Language::Russian, "У", "Ў"}, {Language::Russian, "е", "ё"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.marked);
        const ProjectPreview bare = show(typed(p.bare, p.language), p.language);
        const ProjectPreview marked = show(typed(p.marked, p.language), p.language);
        const InkRows b = glyphRows(bare.strips.at(0)).at(0);
        const InkRows m = glyphRows(marked.strips.at(0)).at(0);
        EXPECT_EQ(m.bottom, b.bottom);
        EXPECT_LT(m.top, b.top) << "a mark above the letter";
        EXPECT_GE(m.top, 0);
        EXPECT_NE(marked.strips[0].columns, bare.strips[0].columns);
    }
}

}  // namespace
}  // namespace varnel
