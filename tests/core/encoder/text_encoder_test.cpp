/*
 * Checks how the badge encoder turns slot texts into the device image: one 256-byte header per
 * message, followed by 32-byte glyph cells taken from the glyph files of the chosen font set and
 * language. Byte 0 of a header is '1' plus the speed, byte 1 is the message's position, byte 2 is
 * 'A' plus the action, and byte 3 is the text's byte length. Then come the entries: ASCII is
 * copied as it stands, 0x80, 0xC0 or 0xE0 plus a cell index mark a double-byte glyph, a picture or
 * a half-width glyph, and a zero ends the list. Tilde codes switch bold, rotation and font set,
 * and each switch lasts only until its message ends.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/program_folder.h"
#include "core/encoder/encoder_harness.h"
#include "encoder/glyph_buffer.h"
#include "encoder/run_letters_file.h"
#include "project/badge_runs.h"

namespace varnel {
namespace {

using testing::Bytes;

using testing::kChinese;
using testing::kEnglish;
using testing::kJapanese;
using testing::kKorean;
using testing::kRussian;
using testing::kTraditional;

// Adds nothing to EncoderHarness; every test uses its project, encoder, prompt, glyph folder and
// header and cell readers.
class EncoderTextTest : public testing::EncoderHarness {};

// Speed 2 gives '3' and action 0 gives 'A'; the two ASCII letters take no cells, so the cell count
// stays 0.
TEST_F(EncoderTextTest, AsciiGoesIntoTheHeaderAsItStands) {
    project.text(1) = "AB";
    project.speed(1) = 2;
    project.action(1) = 0;
    EncodedBadge r = encoder.encode(project, kJapanese);
    EXPECT_EQ(r.refusal, "");
    EXPECT_EQ(r.sequence, "1");
    EXPECT_EQ(r.cells, 0);
    // The rest of the 256-byte header after the zero terminator must stay zero.
    Bytes expected(256, 0);
    const Bytes start{'3', '1', 'A', 0x02, 'A', 'B', 0x00};
    std::copy(start.begin(), start.end(), expected.begin());
    EXPECT_EQ(header(0), expected);
    EXPECT_TRUE(prompt.messages.empty());
}

// Slot 1 holds only ASCII and takes no cells, so slot 2's picture gets cells 0 and 1, entry 0xC0
// 0x00, and cell 2 stays blank.
TEST_F(EncoderTextTest, PictureCodeTakesTwoCellsOfThePictureFile) {
    EncodedBadge r = encodeTexts({{1, "A"}, {2, "~H"}}, kJapanese);
    EXPECT_EQ(r.cells, 2);
    EXPECT_EQ(headerStart(1, 7), (Bytes{'5', '2', 'B', 0x02, 0xC0, 0x00, 0x00}));
    const Bytes picture = entryBytes(1, GlyphFontSet::kPictures, 64 * 1, 64);
    EXPECT_EQ(cell(0), Bytes(picture.begin(), picture.begin() + 32));
    EXPECT_EQ(cell(1), Bytes(picture.begin() + 32, picture.end()));
    EXPECT_EQ(cell(2), blankCell());
}

// Picture n is the 64-byte entry at 64*n in the pictures file, in the order of the letters; each
// picture uses two cells, so its entry's second byte is 2*n.
TEST_F(EncoderTextTest, EveryPictureCodeDrawsItsPicture) {
    const std::string letters = "+H><SxOoPQMn";
    std::string text;
    for (char l : letters) {
        text += std::string("~") + l;
    }
    EncodedBadge r = encodeTexts({{1, text}}, kChinese);
    ASSERT_EQ(r.cells, 24);
    for (int n = 0; n < 12; ++n) {
        const Bytes picture = entryBytes(1, GlyphFontSet::kPictures, 64 * std::size_t(n), 64);
        EXPECT_EQ(cell(2 * n), Bytes(picture.begin(), picture.begin() + 32))
            << letters[static_cast<std::size_t>(n)];
        EXPECT_EQ(header(0)[std::size_t(4 + 2 * n)], 0xC0);
        EXPECT_EQ(header(0)[std::size_t(5 + 2 * n)], 2 * n);
    }
}

// Bold, rotate and digit codes add no entry and no cell, but their bytes still count in byte 3:
// 'a', ten two-byte codes and 'b' give 22.
TEST_F(EncoderTextTest, SwitchCodesWriteNoEntries) {
    EncodedBadge r = encodeTexts({{1, "~B~R"}}, kJapanese);
    EXPECT_EQ(r.cells, 0);
    EXPECT_EQ(headerStart(0, 9), (Bytes{'5', '1', 'B', 4, 0, 0, 0, 0, 0}));

    r = encodeTexts({{1, "a~1~2~3~0~4~5~6~7~8~9b"}}, kJapanese);
    EXPECT_EQ(r.cells, 0);
    EXPECT_EQ(headerStart(0, 7), (Bytes{'5', '1', 'B', 22, 'a', 'b', 0}));
}

// Flash becomes the pair 0xFF 0x8F without using a cell.
TEST_F(EncoderTextTest, FlashCodeIsAnEntryWithoutCell) {
    EncodedBadge r = encodeTexts({{1, "~f"}}, kJapanese);
    EXPECT_EQ(r.cells, 0);
    EXPECT_EQ(headerStart(0, 7), (Bytes{'5', '1', 'B', 2, 0xFF, 0x8F, 0x00}));
}

// 0xB1 draws half-width glyph 0xB1 - 0x80 = 49, and stays the same after bold and rotate are
// switched on; the length byte 5 counts "~B~R" as well.
TEST_F(EncoderTextTest, JapaneseHalfWidthCoversTheEndMarkAndIsNeverBold) {
    const Bytes glyph49 = entryBytes(1, GlyphFontSet::kJapaneseSingleByte, 32 * 49, 32);
    EncodedBadge r = encodeTexts({{1, "\xB1"}}, kJapanese);
    EXPECT_EQ(r.cells, 1);
    EXPECT_EQ(headerStart(0, 7), (Bytes{'5', '1', 'B', 1, 0xE0, 0x00, 0x00}));
    EXPECT_EQ(cell(0), glyph49);

    r = encodeTexts({{1, "~B~R\xB1"}}, kJapanese);
    EXPECT_EQ(headerStart(0, 7), (Bytes{'5', '1', 'B', 5, 0xE0, 0x00, 0x00}));
    EXPECT_EQ(cell(0), glyph49);
}

// A standalone byte leaves the next 'A' as ASCII after its 0xE0 entry, while a lead byte takes the
// 'A' as its second byte and gives a single 0x80 entry.
TEST_F(EncoderTextTest, JapaneseHalfWidthBytesAreEveryNonLeadByte) {
    // 0x80, 0x85, 0x86, 0xA0, 0xDF, 0xEB, 0xFF stand alone; 0x81-0x84, 0x87-0x9F, 0xE0-0xEA,
    // 0xED-0xEE and 0xF0-0xFC lead.
    for (std::uint8_t b : Bytes{0x80, 0x85, 0x86, 0xA0, 0xDF, 0xEB, 0xFF}) {
        EncodedBadge r = encodeTexts({{1, std::string(1, char(b)) + "A"}}, kJapanese);
        EXPECT_EQ(r.cells, 1) << int(b);
        EXPECT_EQ(headerStart(0, 7), (Bytes{'5', '1', 'B', 2, 0xE0, 0x00, 'A'})) << int(b);
        EXPECT_EQ(cell(0), entryBytes(1, GlyphFontSet::kJapaneseSingleByte, 32 * (b - 0x80u), 32));
    }
    for (std::uint8_t b : Bytes{0x81, 0x84, 0x87, 0x9F, 0xE0, 0xEA, 0xED, 0xEE, 0xF0, 0xFC}) {
        EncodedBadge r = encodeTexts({{1, std::string(1, char(b)) + "A"}}, kJapanese);
        EXPECT_EQ(r.cells, 1) << int(b);
        EXPECT_EQ(headerStart(0, 7), (Bytes{'5', '1', 'B', 2, 0x80, 0x00, 0x00})) << int(b);
    }
}

// The offset follows the formula used later in this file: ((0x88-0x81)*192 + (0x9F-0x40))*32 =
// (7*192 + 95)*32 = 46048.
TEST_F(EncoderTextTest, JapaneseDoubleByteGlyphComesFromItsRowAndColumn) {
    EncodedBadge r = encodeTexts({{1, "\x88\x9F"}}, kJapanese);
    EXPECT_EQ(r.cells, 1);
    EXPECT_EQ(headerStart(0, 7), (Bytes{'5', '1', 'B', 2, 0x80, 0x00, 0x00}));
    EXPECT_EQ(cell(0), entryBytes(1, GlyphFontSet::kJapanese, 46048, 32));
}

// The expected cell is bolded first and then rotated, which is the order the encoder must follow.
TEST_F(EncoderTextTest, BoldThenRotateApplyToDoubleByteGlyphs) {
    GlyphBuffer expected;
    const Bytes raw = entryBytes(1, GlyphFontSet::kSimplifiedChinese, 32 * 200, 32);
    std::copy(raw.begin(), raw.end(), expected.data());
    BoldGlyph(expected);
    RotateGlyph(expected, 0);
    const Bytes boldTurned(expected.data(), expected.data() + 32);
    // (0x82, 0x48) is glyph 192 + 8 = 200.
    EncodedBadge r = encodeTexts({{1, "\x82\x48~B~R\x82\x48~B\x82\x48~R\x82\x48"}}, kChinese);
    ASSERT_EQ(r.cells, 4);
    EXPECT_EQ(cell(0), raw);
    EXPECT_EQ(cell(1), boldTurned);
    std::copy(raw.begin(), raw.end(), expected.data());
    RotateGlyph(expected, 0);
    EXPECT_EQ(cell(2), Bytes(expected.data(), expected.data() + 32));
    EXPECT_EQ(cell(3), raw);
}

// Bold leaves a picture as it is, so cells 0 and 1 are the raw halves; rotation turns each 32-byte
// half on its own.
TEST_F(EncoderTextTest, RotateTurnsBothHalvesOfAPictureButBoldLeavesIt) {
    GlyphBuffer expected;
    const Bytes raw = entryBytes(1, GlyphFontSet::kPictures, 64 * 3, 64);
    std::copy(raw.begin(), raw.end(), expected.data());
    RotateGlyph(expected, 0);
    RotateGlyph(expected, 32);
    EncodedBadge r = encodeTexts({{1, "~B~<~R~<"}}, kJapanese);
    ASSERT_EQ(r.cells, 4);
    EXPECT_EQ(cell(0), Bytes(raw.begin(), raw.begin() + 32));
    EXPECT_EQ(cell(1), Bytes(raw.begin() + 32, raw.end()));
    EXPECT_EQ(cell(2), Bytes(expected.data(), expected.data() + 32));
    EXPECT_EQ(cell(3), Bytes(expected.data() + 32, expected.data() + 64));
}

// The same two bytes pick the same glyph number in each double-byte edition, and only the file
// changes; languages 6 and -1 both fall back to simplified Chinese.
TEST_F(EncoderTextTest, EachScriptReadsItsOwnFile) {
    struct Case {
        Language language;
        GlyphFontSet::Entry entry;
    };
    for (Case c :
         {Case{kKorean, GlyphFontSet::kKorean}, Case{kChinese, GlyphFontSet::kSimplifiedChinese},
          Case{kTraditional, GlyphFontSet::kTraditionalChinese},
          // A box with no item chosen reads as simplified Chinese.
          Case{languageOrFallback(-1), GlyphFontSet::kSimplifiedChinese},
          Case{languageOrFallback(6), GlyphFontSet::kSimplifiedChinese}}) {
        // (0xA4, 0xA1) is glyph 35 * 192 + 97.
        EncodedBadge r = encodeTexts({{1, "\xA4\xA1"}}, c.language);
        EXPECT_EQ(r.cells, 1);
        EXPECT_EQ(headerStart(0, 7), (Bytes{'5', '1', 'B', 2, 0x80, 0x00, 0x00}));
        EXPECT_EQ(cell(0), entryBytes(1, c.entry, 32 * (35 * 192 + 97), 32))
            << languageIndex(c.language);
    }
    EXPECT_TRUE(prompt.messages.empty());
}

// Both sets get fixture files long enough to hold lead bytes 0x81 through 0xFC, 192 glyphs of 32
// bytes per row.
TEST_F(EncoderTextTest, JapaneseExtensionKanjiAreDrawnAndTheUserDefinedAreaIsBlank) {
    // The Japanese files reach the row of lead byte 0xFC.
    for (int set = 1; set <= 2; ++set) {
        const std::string name(GlyphFontSet::entryName(set, GlyphFontSet::kJapanese));
        testing::writeFixtureFile(programFile(folder.path(), name), testing::fixtureTag(name),
                                  (0xFC - 0x81 + 1) * 192 * 32);
    }
    // 彅 FA 67 and 纊 ED 40 come from their rows of the double-byte file, in every set.
    EncodedBadge r = encodeTexts({{1, "\xFA\x67~2\xED\x40"}}, kJapanese);
    EXPECT_EQ(r.cells, 2);
    EXPECT_EQ(headerStart(0, 9), (Bytes{'5', '1', 'B', 6, 0x80, 0x00, 0x80, 0x01, 0x00}));
    EXPECT_EQ(cell(0), entryBytes(1, GlyphFontSet::kJapanese,
                                  32 * ((0xFA - 0x81) * 192 + (0x67 - 0x40)), 32));
    EXPECT_EQ(cell(1), entryBytes(2, GlyphFontSet::kJapanese, 32 * ((0xED - 0x81) * 192), 32));
    // A user-defined character is one blank double-byte cell, its second byte taken with it.
    r = encodeTexts({{1, "\xF0\x40x\xF9\xFC"}}, kJapanese);
    EXPECT_EQ(r.cells, 2);
    EXPECT_EQ(headerStart(0, 10), (Bytes{'5', '1', 'B', 5, 0x80, 0x00, 'x', 0x80, 0x01, 0x00}));
    EXPECT_EQ(cell(0), blankCell());
    EXPECT_EQ(cell(1), blankCell());
}

// Korean reads 0xA0 0xFF as (0xA0-0x81)*192 + (0xFF-0x40) = 31*192 + 191. Traditional still takes
// both pairs as double-byte entries, but draws blank cells for them.
TEST_F(EncoderTextTest, KoreanDrawsEveryLeadByteAndTraditionalNothingBelowA1) {
    // (0x8F, 0x41) is glyph 14 * 192 + 1.
    EncodedBadge r = encodeTexts({{1, "\x8F\x41x\xA0\xFFy"}}, kKorean);
    EXPECT_EQ(r.cells, 2);
    EXPECT_EQ(headerStart(0, 11),
              (Bytes{'5', '1', 'B', 6, 0x80, 0x00, 'x', 0x80, 0x01, 'y', 0x00}));
    EXPECT_EQ(cell(0), entryBytes(1, GlyphFontSet::kKorean, 32 * (14 * 192 + 1), 32));
    EXPECT_EQ(cell(1), entryBytes(1, GlyphFontSet::kKorean, 32 * (31 * 192 + 191), 32));

    r = encodeTexts({{1, "\x8F\x41x\xA0\xFEy"}}, kTraditional);
    EXPECT_EQ(r.cells, 2);
    EXPECT_EQ(headerStart(0, 11),
              (Bytes{'5', '1', 'B', 6, 0x80, 0x00, 'x', 0x80, 0x01, 'y', 0x00}));
    EXPECT_EQ(cell(0), blankCell());
    EXPECT_EQ(cell(1), blankCell());

    // The second byte is taken whatever it is, even a "~".
    r = encodeTexts({{1, "\x8F~H"}}, kKorean);
    EXPECT_EQ(r.cells, 1);
    EXPECT_EQ(headerStart(0, 8), (Bytes{'5', '1', 'B', 3, 0x80, 0x00, 'H', 0x00}));
}

// In these three editions 0x80 and 0xFF each get a 0xE0 entry. Only Chinese draws 0x80, from entry
// 0 of the Western single-byte file; 0xFF is blank in all of them.
TEST_F(EncoderTextTest, SingleBytes80AndFFOfTheDoubleByteEditionsStandAlone) {
    const Bytes euro = entryBytes(1, GlyphFontSet::kWesternSingleByte, 0, 32);
    struct Case {
        Language language;
        Bytes cell0;  // what 0x80 draws
    };
    for (const Case& c :
         {Case{kChinese, euro}, Case{kKorean, Bytes(32, 0)}, Case{kTraditional, Bytes(32, 0)}}) {
        // Each is a half-width cell of one byte: the next byte is read as usual.
        EncodedBadge r = encodeTexts({{1,
                                       "\x80"
                                       "A~B\xFF"
                                       "B"}},
                                     c.language);
        EXPECT_EQ(r.cells, 2) << languageIndex(c.language);
        EXPECT_EQ(headerStart(0, 11),
                  (Bytes{'5', '1', 'B', 6, 0xE0, 0x00, 'A', 0xE0, 0x01, 'B', 0x00}))
            << languageIndex(c.language);
        EXPECT_EQ(cell(0), c.cell0) << languageIndex(c.language);
        EXPECT_EQ(cell(1), blankCell()) << languageIndex(c.language);
    }
}

// English and Russian letters are set in runs from their code page's file.  Bold, rotate and a
// font set inside a word leave the word alone, as the badge's own ASCII: the image is the one
// of the word without the codes.
TEST_F(EncoderTextTest, EnglishAndRussianRunsDrawFromTheirCodePageAndIgnoreSwitches) {
    // Each case pairs an edition with its single-byte file and a byte that file leaves undefined.
    struct Case {
        Language language;
        GlyphFontSet::Entry file;
        std::uint8_t undefined;
    };
    for (const Case& c : {Case{kEnglish, GlyphFontSet::kWesternSingleByte, 0x8D},
                          Case{kRussian, GlyphFontSet::kCyrillicSingleByte, 0x98}}) {
        const std::string undefined(1, static_cast<char>(c.undefined));
        const std::string withCodes = "a~n\xE9~B~R~3\xE9" + undefined + "b";
        // The run is found directly over the same letters the encoder uses, so the expected cell
        // count and the half cell come from it.
        const RunLetters letters =
            readRunLetters(GlyphFontSet(folder.path()), systemGlyphFiles(), c.language);
        const std::vector<BadgeRun> runs = findBadgeRuns(withCodes, c.language, letters);
        ASSERT_EQ(runs.size(), 1U);
        EXPECT_EQ(runs[0].begin, 3U);  // after the picture
        EXPECT_EQ(runs[0].end, withCodes.size());
        EXPECT_EQ(runs[0].switches.size(), 3U);
        ASSERT_EQ(runs[0].letters.size(), 3U) << "the undefined byte holds a place, no ink";
        EXPECT_EQ(runs[0].letters[0].column, 0);

        // The header lists 'a' and the picture at cell 0, then one entry per run cell starting at
        // cell 2, using 0xE0 for a last cell that is only half filled.
        EncodedBadge r = encodeTexts({{1, withCodes}}, c.language);
        ASSERT_EQ(r.cells, 2 + runs[0].cells());
        Bytes expected{'5', '1', 'B', std::uint8_t(withCodes.size()), 'a', 0xC0, 0x00};
        for (int i = 0; i < runs[0].cells(); ++i) {
            const bool half = i == runs[0].cells() - 1 && runs[0].endsInHalfCell();
            expected.push_back(half ? 0xE0 : 0x80);
            expected.push_back(std::uint8_t(2 + i));
        }
        expected.push_back(0);
        EXPECT_EQ(headerStart(0, expected.size()), expected);
        // 704 = 64*11 is the 'n' picture, the twelfth in the order checked above.
        EXPECT_EQ(cell(0), entryBytes(1, GlyphFontSet::kPictures, 704, 32));

        // The first letter's ink, from its first lit column in the code page's file, starts the
        // strip.
        const Bytes e9 = entryBytes(1, c.file, 32 * (0xE9 - 0x80), 32);
        // Turns the glyph's left byte of each of its 16 rows into column masks, so that bit r of
        // columns[x] is pixel (x, r).
        std::array<std::uint16_t, 8> columns{};
        for (int row = 0; row < 16; ++row) {
            for (int x = 0; x < 8; ++x) {
                if ((e9[std::size_t(2 * row)] & (0x80 >> x)) != 0) {
                    columns[std::size_t(x)] |= std::uint16_t(1 << row);
                }
            }
        }
        // Only the first column is checked for ink; if it is empty, the strip is expected to start
        // at column 1.
        const int first = columns[0] != 0 ? 0 : 1;
        const Bytes strip = cell(2);
        for (int x = 0; x < letters.letter(c.language, 0xE9).ink; ++x) {
            std::uint16_t got = 0;
            for (int row = 0; row < 16; ++row) {
                if ((strip[std::size_t(2 * row)] & (0x80 >> x)) != 0) {
                    got |= std::uint16_t(1 << row);
                }
            }
            EXPECT_EQ(got, columns[std::size_t(first + x)]) << x;
        }

        // The cells are kept and the text is encoded again without the three switch codes; every
        // run cell must come out the same.
        std::vector<Bytes> cellsWith;
        for (int i = 2; i < r.cells; ++i) {
            cellsWith.push_back(cell(i));
        }
        encodeTexts({{1, "a~n\xE9\xE9" + undefined + "b"}}, c.language);
        for (int i = 2; i < r.cells; ++i) {
            EXPECT_EQ(cell(i), cellsWith[std::size_t(i - 2)]) << i;
        }
        EXPECT_TRUE(prompt.messages.empty());
    }
}

// Set codes change the set within the message, but the trailing "~2" does not carry into slot 2,
// which reads from set 1 again.
TEST_F(EncoderTextTest, FontSetCodeLastsUntilTheMessageEnds) {
    EncodedBadge r =
        encodeTexts({{1, "\x81\x40~2\x81\x40~3\x81\x40~1\x81\x40~2"}, {2, "\x81\x40"}}, kJapanese);
    ASSERT_EQ(r.cells, 5);
    EXPECT_EQ(cell(0), entryBytes(1, GlyphFontSet::kJapanese, 0, 32));
    EXPECT_EQ(cell(1), entryBytes(2, GlyphFontSet::kJapanese, 0, 32));
    EXPECT_EQ(cell(2), entryBytes(3, GlyphFontSet::kJapanese, 0, 32));
    EXPECT_EQ(cell(3), entryBytes(1, GlyphFontSet::kJapanese, 0, 32));
    EXPECT_EQ(cell(4), entryBytes(1, GlyphFontSet::kJapanese, 0, 32));  // next message: set 1
    // Half-width glyphs and pictures are the same in every set.
    r = encodeTexts({{1, "~3\xB1~+"}}, kJapanese);
    EXPECT_EQ(cell(0), entryBytes(1, GlyphFontSet::kJapaneseSingleByte, 32 * 49, 32));
    EXPECT_EQ(cell(1), entryBytes(1, GlyphFontSet::kPictures, 0, 32));
}

// Slot 1 holds only switches and still gets a header; slot 2 draws its glyph, (0xA1-0x81)*192 =
// 32*192, neither bold nor rotated.
TEST_F(EncoderTextTest, BoldAndRotateEndWithTheMessage) {
    EncodedBadge r = encodeTexts({{1, "~B~R"}, {2, "\xA1\x40"}}, kKorean);
    ASSERT_EQ(r.sequence, "12");
    EXPECT_EQ(cell(0), entryBytes(1, GlyphFontSet::kKorean, 32 * (32 * 192), 32));
}

// After the first eight cells (250 through 254 in 0xC0 entries), the glyph's cell 256 is written
// as 0x81 0x00: the high part of the index goes into the type byte.
TEST_F(EncoderTextTest, CellEntriesCountPast256) {
    // Two 2000-column pictures take 250 cells, three pictures six more: the next character
    // receives cell 256 at 0x2E00.
    project = BadgeProject();
    SlotPicture wide(2000, 16, SlotPicture::kOff);
    project.setPicture(7, wide);
    project.setPicture(8, wide);
    project.text(1) = "~n~n~n\x88\x9F";
    project.runSequence = "781";
    EncodedBadge r = encoder.encode(project, kJapanese);
    ASSERT_EQ(r.refusal, "");
    EXPECT_EQ(r.cells, 257);
    EXPECT_EQ(headerStart(2, 13),
              (Bytes{'5', '3', 'B', 8, 0xC0, 0xFA, 0xC0, 0xFC, 0xC0, 0xFE, 0x81, 0x00, 0x00}));
    EXPECT_EQ(DeviceImage::cellOffset(256), 0x2E00u);
    const std::uint8_t* at = encoder.image().data() + 0x2E00;
    EXPECT_EQ(Bytes(at, at + 32), entryBytes(1, GlyphFontSet::kJapanese, 46048, 32));
}

// The sequence is reversed, so header k holds slot 8-k. Width 17 takes two cells and width 3 takes
// one, which fits 16 columns per cell (2000 columns gave 125).
TEST_F(EncoderTextTest, EightMessagesFillEightHeaders) {
    project = BadgeProject();
    for (int s = 1; s <= 6; ++s) {
        project.text(s) = std::string(1, char('a' + s));
        project.speed(s) = std::uint8_t(s % 5);
        project.action(s) = std::uint8_t((s + 1) % 5);
    }
    project.setPicture(7, SlotPicture(3, 16, SlotPicture::kLit));
    project.setPicture(8, SlotPicture(17, 16, SlotPicture::kLit));
    project.runSequence = "87654321";
    EncodedBadge r = encoder.encode(project, kEnglish);
    ASSERT_EQ(r.sequence, "87654321");
    EXPECT_EQ(r.cells, 3);
    for (int k = 0; k < 8; ++k) {
        const int slot = 8 - k;
        EXPECT_EQ(DeviceImage::headerOffset(k), 0x0600u + 0x100u * unsigned(k));
        Bytes h = header(k);
        EXPECT_EQ(h[1], '1' + k);
        EXPECT_EQ(h[0], '1' + project.speed(slot));
        EXPECT_EQ(h[2], 'A' + project.action(slot));
        if (slot <= 6) {
            EXPECT_EQ(Bytes(h.begin() + 3, h.begin() + 6), (Bytes{1, std::uint8_t('a' + slot), 0}));
        }
    }
    EXPECT_EQ(headerStart(0, 9), (Bytes{'5', '1', 'B', 2, 0x80, 0x00, 0x80, 0x01, 0x00}));
    EXPECT_EQ(headerStart(1, 7), (Bytes{'5', '2', 'B', 1, 0x80, 0x02, 0x00}));
    // Nothing below the headers is written.
    EXPECT_EQ(Bytes(encoder.image().data(), encoder.image().data() + 0x600), Bytes(0x600, 0));
}

// Speed and action are added to '1' and 'A' without a range check: 7 gives '8' and 9 gives 'J'.
TEST_F(EncoderTextTest, SpeedAndActionOutsideTheirRangeStillGiveTheirCharacter) {
    project = BadgeProject();
    project.text(1) = "x";
    project.speed(1) = 7;
    project.action(1) = 9;
    encoder.encode(project, kEnglish);
    EXPECT_EQ(headerStart(0, 3), (Bytes{'8', '1', 'J'}));
}

// Each of the two glyphs after "~2" reports the missing file and repeats the last glyph read; that
// is why all three cells match the first.
TEST_F(EncoderTextTest, UnreadableGlyphCopiesWhatTheBufferHolds) {
    std::filesystem::remove(folder.path() / "system16/_system/KOREAN/dodum.bin");
    EncodedBadge r = encodeTexts({{1, "\xB0\x50~2\xB0\x50\xB0\x51"}}, kKorean);
    EXPECT_EQ(r.cells, 3);
    const Bytes first = entryBytes(1, GlyphFontSet::kKorean, 32 * (47 * 192 + 16), 32);
    EXPECT_EQ(cell(0), first);
    EXPECT_EQ(cell(1), first);
    EXPECT_EQ(cell(2), first);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Error: Font file not found!",
                                                         "Error: Font file not found!"}));
}

}  // namespace
}  // namespace varnel
