#include "project/badge_runs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "codec/code_page_codec.h"
#include "common/program_folder.h"
#include "core/encoder/encoder_harness.h"
#include "encoder/glyph_font_set.h"
#include "encoder/message_size.h"
#include "encoder/run_letters_file.h"
#include "preview/image_decoder.h"
#include "project/project_editor.h"

namespace varnel {
namespace {

using testing::Bytes;

// Glyph files whose letters are solid blocks of known width, so that the dark columns of a
// decoded strip tell exactly where one letter ends and the next begins.
//   resident font     every printable ASCII letter 5 columns wide (the badge's own spacing is
//                     then one dark column, as inside a run), rows 0 to 11
//   single-byte files byte b: 1 + b % 7 columns wide, starting at column b % 2 of its cell
//                     (the run must drop the column before the ink), rows 2 to 13; 0xFF the
//                     whole 8 columns
int upperInk(int b) {
    return b == 0xFF ? 8 : 1 + b % 7;
}

void writeBlockFont(const std::filesystem::path& folder) {
    std::vector<std::uint8_t> resident(3072, 0);
    for (int c = 0x21; c < 0x7F; ++c) {
        for (int row = 0; row < 12; ++row) {
            resident[static_cast<std::size_t>(c * 12 + row)] = 0xF8;  // columns 0 to 4
        }
    }
    std::vector<std::uint8_t> upper(4096, 0);
    for (int b = 0x80; b <= 0xFF; ++b) {
        const unsigned bits = ((0xFF00U >> upperInk(b)) & 0xFF) >> (upperInk(b) == 8 ? 0 : b % 2);
        for (int row = 2; row <= 13; ++row) {
            upper[static_cast<std::size_t>((b - 0x80) * 32 + 2 * row)] =
                static_cast<std::uint8_t>(bits);
        }
    }
    auto write = [&folder](GlyphFontSet::Entry entry, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path =
            programFile(folder, std::string(GlyphFontSet::entryName(1, entry)));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    };
    write(GlyphFontSet::kResidentFont, resident);
    write(GlyphFontSet::kWesternSingleByte, upper);
    write(GlyphFontSet::kCyrillicSingleByte, upper);
}

std::string bytesOf(const std::u16string& text, Language language) {
    return CodePageCodec::forLanguage(language).encodeLossless(text).value_or("");
}

// The widths of the dark stretches between lit columns of a strip, left to right.
std::vector<int> darkGaps(const MessageStrip& strip) {
    std::vector<int> gaps;
    int last = -1;
    for (int column = 0; column < strip.width(); ++column) {
        bool lit = false;
        for (int row = 0; row < MessageStrip::kRows; ++row) {
            lit = lit || strip.lit(row, column);
        }
        if (lit) {
            if (last >= 0 && column > last + 1) {
                gaps.push_back(column - last - 1);
            }
            last = column;
        }
    }
    return gaps;
}

class BadgeRunsTest : public testing::EncoderHarness {
  protected:
    BadgeRunsTest() { writeBlockFont(folder.path()); }

    RunLetters letters(Language language) {
        return readRunLetters(GlyphFontSet(folder.path()), systemGlyphFiles(), language);
    }
    MessageStrip shown(const std::string& text, Language language) {
        project = BadgeProject();
        project.text(1) = text;
        const EncodedBadge encoded = encoder.encode(project, language);
        EXPECT_TRUE(encoded.refusal.empty()) << encoded.refusal;
        std::vector<std::uint8_t> resident(3072, 0);
        systemGlyphFiles().readAt(programFile(folder.path(), std::string(GlyphFontSet::entryName(
                                                                 1, GlyphFontSet::kResidentFont))),
                                  0, resident);
        return decodeMessage(encoder.image(), 0, '1', ResidentFont(resident));
    }
};

// One dark column between every two letters of a word, accented or not; between words what the
// badge shows between its own ASCII words (one dark column of the letter and a 6-column space:
// 7), give or take two.
TEST_F(BadgeRunsTest, WordsKeepOneDarkColumnBetweenLettersAndTheirSpaces) {
    struct Case {
        Language language;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {Language::English, u"Hélène"},
        {Language::English, u"Noë Muñoz"},
        {Language::English, u"Noe Munoz"},
        {Language::English, u"Hélène Noël"},
        {Language::English, u"Jean Hélène Dupont"},
        {Language::English, u"François et Zoë, à Besançon"},
        {Language::English, u"Ça va? Très bien."},
        {Language::English, u"Hél~Bène ~RNoël~1"},
        {Language::English, u"née ~H Zoë"},
        {Language::English, u"Åse Øre Æsir ßü"},
        {Language::Russian, u"Анна Каренина"},
        {Language::Russian, u"Лев Николаевич Толстой"},
        {Language::Russian, u"Москва, Kremlin и ГУМ"},
        {Language::Russian, u"Всё смешалось в доме Облонских."},
        {Language::Russian, u"Ёж ~fёлка"},
    };
    for (const Case& c : cases) {
        const std::string text = bytesOf(c.text, c.language);
        SCOPED_TRACE(text);
        ASSERT_FALSE(text.empty());
        // The words between spaces and codes, each as the letters it has.
        std::vector<int> wordLetters;
        int inWord = 0;
        bool picture = false;
        forEachBadgeUnit(text, c.language, [&](const BadgeUnit& unit) {
            const bool letter = (unit.kind == BadgeUnit::Kind::kAscii && unit.byte > ' ') ||
                                unit.kind == BadgeUnit::Kind::kHalfWidth;
            const bool separates = (unit.kind == BadgeUnit::Kind::kAscii && unit.byte == ' ') ||
                                   unit.kind == BadgeUnit::Kind::kPicture ||
                                   unit.kind == BadgeUnit::Kind::kFlash;
            picture = picture || unit.kind == BadgeUnit::Kind::kPicture;
            inWord += letter ? 1 : 0;
            if (separates && inWord > 0) {
                wordLetters.push_back(inWord);
                inWord = 0;
            }
        });
        if (inWord > 0) {
            wordLetters.push_back(inWord);
        }
        if (picture) {
            continue;  // the picture's own pixels make gaps of their own; checked below
        }
        const std::vector<int> gaps = darkGaps(shown(text, c.language));
        std::size_t g = 0;
        for (std::size_t w = 0; w < wordLetters.size(); ++w) {
            for (int l = 1; l < wordLetters[w]; ++l, ++g) {
                ASSERT_LT(g, gaps.size());
                EXPECT_EQ(gaps[g], 1) << "word " << w << " after letter " << l;
            }
            if (w + 1 < wordLetters.size()) {
                ASSERT_LT(g, gaps.size());
                EXPECT_GE(gaps[g], 5) << "after word " << w;
                EXPECT_LE(gaps[g], 9) << "after word " << w;
                ++g;
            }
        }
        EXPECT_EQ(g, gaps.size());
    }
}

// Runs take full-width cells and a last half-width one, from the cell count on; ASCII words and
// codes keep their entries; the letters stand where the run put them.
TEST_F(BadgeRunsTest, RunsAreStripsOfFullCellsAndALastHalfCell) {
    const std::string text = "ab ~H \xE1\xE1 ~f xy";  // 0xE1: 2 columns
    const RunLetters l = letters(Language::English);
    const std::vector<BadgeRun> runs = findBadgeRuns(text, Language::English, l);
    ASSERT_EQ(runs.size(), 1U);
    // " áá " after the picture: the spaces on both sides, 6 + (2+1) + (2+1) + 6 = 18 natural,
    // taken down to 16 by the two spaces: one full cell.
    EXPECT_EQ(runs[0].begin, 5U);
    EXPECT_EQ(runs[0].end, 9U);
    EXPECT_EQ(runs[0].columns, 16);
    project = BadgeProject();
    project.text(1) = text;
    const EncodedBadge encoded = encoder.encode(project, Language::English);
    EXPECT_EQ(encoded.cells, 3);
    EXPECT_EQ(headerStart(0, 17), (Bytes{'5', '1', 'B', std::uint8_t(text.size()), 'a', 'b', ' ',
                                         0xC0, 0x00, 0x80, 0x02, 0xFF, 0x8F, ' ', 'x', 'y', 0}));

    // A single accented letter is a half-width cell, as before, its ink from column 0.
    const std::string alone = "\xE8";  // 1 + 0xE8 % 7 = 2 columns
    project.text(1) = alone;
    encoder.encode(project, Language::English);
    EXPECT_EQ(headerStart(0, 7), (Bytes{'5', '1', 'B', 1, 0xE0, 0x00, 0}));
    EXPECT_EQ(cell(0)[2 * 2], 0xC0);

    // 24 columns: a full cell and a half-width one.
    const std::string wide = "\xED\xED\xED";  // (1 + 0xED % 7 + 1) * 3 = 24 columns
    const std::vector<BadgeRun> three = findBadgeRuns(wide, Language::English, l);
    ASSERT_EQ(three.size(), 1U);
    EXPECT_EQ(three[0].columns, 24);
    EXPECT_EQ(badgeTextSize(wide, Language::English, l).cells, 2);
    project.text(1) = wide;
    encoder.encode(project, Language::English);
    EXPECT_EQ(headerStart(0, 9), (Bytes{'5', '1', 'B', 3, 0x80, 0x00, 0xE0, 0x01, 0}));
}

// Texts without a byte beyond ASCII, and every Japanese, Korean and Chinese text, are entries
// unit by unit exactly as before: no run, the same header bytes and cells.
TEST_F(BadgeRunsTest, AsciiAndDoubleByteTextsHaveNoRuns) {
    std::mt19937 random(33);
    const RunLetters en = letters(Language::English);
    for (int i = 0; i < 300; ++i) {
        const Language language = kAllLanguages[static_cast<std::size_t>(i) % kLanguageCount];
        const bool single = language == Language::English || language == Language::Russian;
        std::string text;
        const int length = static_cast<int>(random() % 60);
        for (int k = 0; k < length; ++k) {
            const unsigned pick = random() % 8;
            const char c = pick == 0   ? '~'
                           : pick == 1 ? ' '
                           : single    ? static_cast<char>(0x21 + random() % 0x5E)
                                       : static_cast<char>(random() % 256);
            text.push_back(c);
        }
        SCOPED_TRACE(text);
        std::vector<int> before;
        forEachBadgeUnit(text, language, [&](const BadgeUnit& unit) {
            before.push_back(static_cast<int>(unit.kind));
            before.push_back(unit.entryBytes());
        });
        std::vector<int> after;
        forEachBadgeEntry(text, language, en, [&](const BadgeUnit& unit, const BadgeRun* run) {
            EXPECT_EQ(run, nullptr);
            after.push_back(static_cast<int>(unit.kind));
            after.push_back(unit.entryBytes());
        });
        EXPECT_EQ(before, after);
    }
}

// Whatever the text, the encoder writes what the measure says, and every run is a strip of
// whole cells whose letters lie inside it, one after another, left to right.
TEST_F(BadgeRunsTest, EncoderWritesWhatTheRuleMeasures) {
    std::mt19937 random(1251);
    const std::string alphabet = " ~BRfH1xa.\xE9\xC0\xFF\x81\x98";
    for (int i = 0; i < 400; ++i) {
        const Language language = i % 2 == 0 ? Language::English : Language::Russian;
        std::string text;
        const int length = static_cast<int>(random() % 120);
        for (int k = 0; k < length; ++k) {
            text.push_back(alphabet[random() % alphabet.size()]);
        }
        SCOPED_TRACE(text);
        const RunLetters l = letters(language);
        const BadgeTextSize size = badgeTextSize(text, language, l);
        std::size_t covered = 0;
        for (const BadgeRun& run : findBadgeRuns(text, language, l)) {
            EXPECT_GE(run.begin, covered);
            EXPECT_LT(run.begin, run.end);
            covered = run.end;
            EXPECT_EQ(run.columns % 8, 0);
            int next = 0;
            for (const BadgeRun::Placed& placed : run.letters) {
                EXPECT_GE(placed.column, next);
                next = placed.column + l.letter(language, placed.byte).ink + 1;
            }
            EXPECT_LE(next, run.columns);
        }
        project = BadgeProject();
        project.text(1) = text;
        const EncodedBadge encoded = encoder.encode(project, language);
        if (text.empty() || size.entryBytes > kMaxHeaderEntryBytes) {
            continue;
        }
        ASSERT_TRUE(encoded.refusal.empty());
        EXPECT_EQ(encoded.cells, size.cells);
        const MessageStrip strip = decodeMessage(encoder.image(), 0, '1', ResidentFont());
        if (text.find('\0') == std::string::npos) {
            EXPECT_EQ(strip.entryBytes, size.entryBytes);
        }
    }
}

// A message holds what its text, its header and the badge's cells allow, whichever ends first.
TEST_F(BadgeRunsTest, LimitsAreTheTextBytesTheHeaderAndTheBadgeCells) {
    const RunLetters ru = letters(Language::Russian);
    ProjectEditor editor(Language::Russian);
    editor.setRunLetters(ru);

    // Prose of words and spaces fills its 250 text bytes.
    std::u16string prose;
    while (prose.size() < 260) {
        prose += u"все счастливые семьи похожи друг на друга ";
    }
    ProjectEditor::TextEdit edit = editor.editText(1, prose);
    EXPECT_EQ(edit.outcome, ProjectEditor::TextEdit::Outcome::Cut);
    EXPECT_EQ(edit.limit, ProjectEditor::TextEdit::Limit::TextBytes);
    EXPECT_EQ(editor.project().text(1).size(), 250U);
    EXPECT_LE(headerEntryBytes(editor.project().text(1), Language::Russian, ru),
              kMaxHeaderEntryBytes);

    // Letters of 7 columns and a dark one: 250 of them are 125 full cells, 250 entry bytes.
    ASSERT_EQ(ru.letter(Language::Russian, 0xE6).ink, 7);
    edit = editor.editText(2, std::u16string(250, u'ж'));  // 0xE6
    EXPECT_EQ(edit.outcome, ProjectEditor::TextEdit::Outcome::Taken);
    EXPECT_EQ(headerEntryBytes(editor.project().text(2), Language::Russian, ru), 250);

    // One long word of wider letters (8 columns and a dark one) passes the header first: 222
    // of them are 1998 columns, 125 cells; the 223rd needs a half cell more.
    const char16_t widest = u'я';  // 0xFF
    ASSERT_EQ(ru.letter(Language::Russian, 0xFF).ink, 8);
    edit = editor.editText(2, std::u16string(250, widest));
    EXPECT_EQ(edit.outcome, ProjectEditor::TextEdit::Outcome::Cut);
    EXPECT_EQ(edit.limit, ProjectEditor::TextEdit::Limit::Header);
    EXPECT_EQ(editor.project().text(2).size(), 222U);
    EXPECT_EQ(headerEntryBytes(editor.project().text(2), Language::Russian, ru), 250);
    edit = editor.insertCode(2, 250, "~f");
    EXPECT_EQ(edit.outcome, ProjectEditor::TextEdit::Outcome::Refused);

    // The cells the other messages leave: five of 125 cells and two 2000-column pictures take
    // 875 of 912, so the sixth message stops at 37 (65 letters, 592 columns).
    for (int slot = 3; slot <= 5; ++slot) {
        editor.editText(slot, std::u16string(250, widest));
    }
    editor.editText(1, std::u16string(250, widest));
    editor.setPicture(7, SlotPicture(2000, 16));
    editor.setPicture(8, SlotPicture(2000, 16));
    edit = editor.editText(6, std::u16string(100, widest));
    EXPECT_EQ(edit.outcome, ProjectEditor::TextEdit::Outcome::Cut);
    EXPECT_EQ(edit.limit, ProjectEditor::TextEdit::Limit::BadgeCells);
    EXPECT_EQ(badgeTextSize(editor.project().text(6), Language::Russian, ru).cells, 37);
    EXPECT_EQ(editor.project().text(6).size(), 65U);
    // Switched off, the sixth message does not count against the others.
    editor.setSlotEnabled(6, false);
    edit = editor.editText(6, std::u16string(100, widest));
    EXPECT_EQ(edit.outcome, ProjectEditor::TextEdit::Outcome::Taken);
    editor.setSlotEnabled(6, true);

    // Send takes exactly 912 and refuses one more.
    project = editor.project();
    project.text(6) = std::string(65, '\xFF');
    EXPECT_EQ(encoder.encode(project, Language::Russian).cells, 912);
    project.text(6) = std::string(66, '\xFF');
    EXPECT_EQ(encoder.encode(project, Language::Russian).refusal, kDoesNotFitText);
}

}  // namespace
}  // namespace varnel
