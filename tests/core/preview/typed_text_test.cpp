// What a person types is what the badge shows: typed text in every edition, encoded with the
// glyph files the build draws and read back by the preview from the image Send writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "codec/code_page_codec.h"
#include "codec/utf8.h"
#include "encoder/run_letters_file.h"
#include "language/language_id.h"
#include "preview/message_strip.h"
#include "preview/project_preview.h"
#include "project/badge_characters.h"
#include "project/badge_runs.h"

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

// A table of cases per edition that draws characters in cells of their own: the entries the text
// makes, and a drawn cell for every character beyond ASCII, the same for the same character and
// different for different ones.
TEST_F(TypedText, EveryCharacterBeyondAsciiGetsACellOfItsOwn) {
    struct Case {
        Language language;
        std::string text;
        std::string kinds;
    };
    const Case cases[] = {
        {Language::English, "50~ off", "AAAAAAA"}, {Language::Japanese, "草彅ⅳ纊", "DDDD"},
        {Language::Japanese, "ｱｲｳ日本", "HHHDD"},  {Language::Korean, "갂쀍똠한", "DDDD"},
        {Language::Chinese, "€10 中文", "HAAADD"}, {Language::TraditionalChinese, "中文", "DD"},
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

// The same for the letters of the runs of a text, each from the column the rule put it at.
std::vector<InkRows> letterRows(const MessageStrip& strip, const std::string& bytes,
                                Language language, const RunLetters& letters) {
    std::vector<InkRows> glyphs;
    int start = 0;
    for (const BadgeRun& run : findBadgeRuns(bytes, language, letters)) {
        for (const BadgeRun::Placed& p : run.letters) {
            InkRows rows;
            for (int x = 0; x < letters.letter(language, p.byte).ink; ++x) {
                for (int row = 0; row < MessageStrip::kRows; ++row) {
                    if (strip.lit(row, start + p.column + x)) {
                        rows.top = std::min(rows.top, row);
                        rows.bottom = std::max(rows.bottom, row);
                    }
                }
            }
            glyphs.push_back(rows);
        }
        start += run.columns;
    }
    return glyphs;
}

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

// English and Russian words as the preview shows them with the shipped glyph files: one dark
// column between the letters of a word, accented or not, where the badge's own ASCII has one
// or more; between words what the badge shows between its ASCII words, within two columns.
TEST_F(TypedText, EnglishAndRussianWordsHaveOneDarkColumnBetweenLetters) {
    struct Case {
        Language language;
        std::string text;
    };
    const Case cases[] = {
        {Language::English, "Noë Muñoz"},     {Language::English, "Hélène Noël"},
        {Language::English, "François"},      {Language::English, "€5 “œuvre” Šárka Ÿ"},
        {Language::Russian, "Анна Каренина"}, {Language::Russian, "Ёж и Йод, ёлка ЁЙЁЙ"},
    };
    const RunLetters letters = readRunLetters(VARNEL_PROGRAM_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string bytes = typed(c.text, c.language);
        const ProjectPreview preview = show(bytes, c.language);
        ASSERT_TRUE(preview.capacity.fits());
        EXPECT_TRUE(preview.glyphProblems.empty());
        ASSERT_EQ(preview.strips.size(), 1U);
        const MessageStrip& strip = preview.strips[0];
        // Every character of the text stands in a run, at the column the rule gave it.
        std::size_t placed = 0;
        int start = 0;
        for (const BadgeRun& run : findBadgeRuns(bytes, c.language, letters)) {
            ASSERT_EQ(run.begin, 0U);
            ASSERT_EQ(run.end, bytes.size());
            int previousEnd = -1;
            bool spaceBefore = false;
            for (const BadgeRun::Placed& p : run.letters) {
                const RunLetters::Letter& letter = letters.letter(c.language, p.byte);
                for (int x = 0; x < letter.ink; ++x) {
                    EXPECT_EQ(strip.columns[static_cast<std::size_t>(start + p.column + x)],
                              letter.columns[static_cast<std::size_t>(x)]);
                }
                // The text byte before this letter: a space makes the gap a word gap.
                const std::size_t at = bytes.find(static_cast<char>(p.byte), placed);
                spaceBefore = at > 0 && bytes[at - 1] == ' ';
                placed = at + 1;
                if (previousEnd >= 0) {
                    const int dark = p.column - previousEnd;
                    if (spaceBefore) {
                        EXPECT_GE(dark, 7 - 2) << "before byte " << at;
                        EXPECT_LE(dark, 7 + 2) << "before byte " << at;
                    } else {
                        EXPECT_EQ(dark, 1) << "before byte " << at;
                    }
                }
                previousEnd = p.column + letter.ink;
            }
            start += run.columns;
        }
        EXPECT_EQ(strip.width() % 8, 0);
    }
}

// A message of 250 bytes of Russian prose, words and spaces, is taken whole and shown whole.
TEST_F(TypedText, RussianProseFillsItsTextBytes) {
    std::string prose = typed(
        "Все счастливые семьи похожи друг на друга, каждая несчастливая семья несчастлива "
        "по-своему. Всё смешалось в доме Облонских. Жена узнала, что муж был в связи с бывшею в "
        "их доме француженкою-гувернанткой, и объявила мужу, что не может жить с ним в одном доме",
        Language::Russian);
    ASSERT_GE(prose.size(), 250U);
    prose.resize(250);
    const RunLetters letters = readRunLetters(VARNEL_PROGRAM_DIR);
    EXPECT_LE(headerEntryBytes(prose, Language::Russian, letters), 251);
    const ProjectPreview preview = show(prose, Language::Russian);
    ASSERT_TRUE(preview.capacity.fits());
    ASSERT_EQ(preview.strips.size(), 1U);
    EXPECT_EQ(preview.strips[0].entryBytes, preview.capacity.messages[0].entryBytes);
    EXPECT_EQ(preview.strips[0].hiddenBytes, 0);
    EXPECT_EQ(preview.cells, preview.capacity.cells);
}

// The letters of English and Russian runs stand beside the badge's own ASCII letters on one
// baseline with one x-height, as the preview shows them: "e", "é", "u", "ü" and the Cyrillic
// letters without ascender or descender end on the same row, and the lower-case ones reach up
// to the same row as the ASCII ones.
TEST_F(TypedText, RunLettersStandOnTheBaselineOfTheBadgesAscii) {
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
    const RunLetters letters = readRunLetters(VARNEL_PROGRAM_DIR);
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        const std::string bytes = typed(line.text, line.language);
        const ProjectPreview preview = show(bytes, line.language);
        ASSERT_EQ(preview.strips.size(), 1U);
        const std::vector<InkRows> rows =
            findBadgeRuns(bytes, line.language, letters).empty()
                ? glyphRows(preview.strips[0])
                : letterRows(preview.strips[0], bytes, line.language, letters);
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
