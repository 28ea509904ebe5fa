/*
 * Checks that measureCapacity predicts exactly what the encoder produces for a table of projects:
 * the same send sequence and refusal text and, for projects that fit, the same cell count. Each
 * case builds a BadgeProject from slot texts and blank 16-row pictures, measures it with the run
 * letters read from the harness's glyph folder, then encodes the same project with the harness
 * encoder. For fitting projects the image is decoded with the resident font, and every message the
 * report says is read to its end must decode to the measured entry byte count. A second test
 * measures one slot that the sequence leaves out.
 */
#include "preview/capacity.h"

#include <gtest/gtest.h>

#include "core/encoder/encoder_harness.h"
#include "encoder/message_size.h"
#include "encoder/run_letters_file.h"
#include "preview/image_decoder.h"

namespace varnel {
namespace {

// One table row: slot texts, picture widths by slot, and the slot the report must refuse, 0 where
// the project fits; a stopsAt of -1 means the badge reads that message to its end.
struct CapacityCase {
    const char* name;
    Language language;
    std::vector<std::pair<int, std::string>> texts;
    // Pairs of slot and column width; every picture is built 16 rows tall and left blank.
    std::vector<std::pair<int, int>> pictureWidths;
    int refusedSlot;
    std::vector<int> stopsAt;  // per message of the send sequence
};

// Repeats one two-byte sequence n times, so kanji(125) is 250 bytes; the cases use it to fill
// whole slots.
std::string kanji(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += "\x88\x9F";
    }
    return text;
}

const std::vector<CapacityCase>& cases() {
    // Limits are tested from both sides: 125 half-width units fit slot 3 where 126 are refused, a
    // 2000-column picture fits where 2001 is refused, and 125 Cyrillic letters with a last tilde
    // fit where one word of 250 is refused. In the zero-byte case the badge stops at byte 2 of
    // "ab\0cd", so stopsAt is 2.
    static const std::vector<CapacityCase> kCases = {
        {"empty", Language::Japanese, {}, {}, 0, {}},
        {"mixed",
         Language::Japanese,
         {{1, "ab~H~f\xB1"}, {2, kanji(3) + "~B~R"}},
         {{7, 33}},
         0,
         {-1, -1, -1}},
        {"half-width takes two header bytes",
         Language::Japanese,
         {{3, std::string(126, '\xB1')}},
         {},
         3,
         {-1}},
        {"125 half-width fit", Language::Japanese, {{3, std::string(125, '\xB1')}}, {}, 0, {-1}},
        {"too wide a picture",
         Language::Korean,
         {{1, "x"}},
         {{7, 2000}, {8, 2001}},
         8,
         {-1, -1, -1}},
        {"too many cells",
         Language::Japanese,
         {{1, kanji(125)},
          {2, kanji(125)},
          {3, kanji(125)},
          {4, kanji(125)},
          {5, kanji(125)},
          {6, kanji(125)}},
         {{7, 2000}, {8, 2000}},
         8,
         {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"a too long message is named before the cells",
         Language::Japanese,
         {{1, kanji(125)},
          {2, kanji(125)},
          {3, kanji(125)},
          {4, kanji(125)},
          {5, kanji(125)},
          {6, std::string(200, '\xB1')}},
         {{7, 2000}},
         6,
         {-1, -1, -1, -1, -1, -1, -1}},
        {"English shows its accented letters",
         Language::English,
         {{1, "caf\xE9!"}, {2, "\xE9\x81"}},
         {},
         0,
         {-1, -1}},
        {"Russian", Language::Russian, {{1, "~B~f\xCF"}}, {}, 0, {-1}},
        // The fixture's letters are 8 columns wide: one word of 250 needs 141 cells.
        {"a word of 250 wide Cyrillic letters",
         Language::Russian,
         {{2, std::string(250, '\xCF')}},
         {},
         2,
         {-1}},
        {"125 Cyrillic letters and a tilde",
         Language::Russian,
         {{2, std::string(125, '\xCF') + "~"}},
         {},
         0,
         {-1}},
        {"a zero byte in the text", Language::Chinese, {{1, std::string("ab\0cd", 5)}}, {}, 0, {2}},
        {"Traditional blank cells do not stop",
         Language::TraditionalChinese,
         {{1, "\x8F\x41z"}},
         {},
         0,
         {-1}},
    };
    return kCases;
}

class CapacityTest : public testing::EncoderHarness {};

TEST_F(CapacityTest, FiguresAreWhatTheEncoderMakesAndTheRefusalIsSends) {
    for (const CapacityCase& c : cases()) {
        // Names the failing case in every message from this iteration.
        SCOPED_TRACE(c.name);
        BadgeProject p;
        for (const auto& [slot, text] : c.texts) {
            p.text(slot) = text;
        }
        for (const auto& [slot, width] : c.pictureWidths) {
            p.setPicture(slot, SlotPicture(width, 16));
        }
        // Run letters are read for each case's own language, from the same glyph folder the
        // harness encoder uses.
        const CapacityReport report = measureCapacity(
            p, c.language,
            readRunLetters(GlyphFontSet(folder.path()), systemGlyphFiles(), c.language));
        const EncodedBadge encoded = encoder.encode(p, c.language);
        EXPECT_EQ(report.sequence, encoded.sequence);
        EXPECT_EQ(report.refusal, encoded.refusal);
        // fits() must agree with the encoder's refusal being empty.
        EXPECT_EQ(report.fits(), encoded.refusal.empty());
        EXPECT_EQ(report.refusedSlot, c.refusedSlot);
        // An assert rather than an expect, since the loop below indexes both vectors by k.
        ASSERT_EQ(report.messages.size(), c.stopsAt.size());
        for (std::size_t k = 0; k < report.messages.size(); ++k) {
            EXPECT_EQ(report.messages[k].stopsAt, c.stopsAt[k]) << k;
            // Each message's slot is the digit at its place in the sequence, so '7' gives slot 7.
            EXPECT_EQ(report.messages[k].slot, report.sequence[k] - '0');
        }
        // For a refused project only the report fields above are compared; its cells and image are
        // not.
        if (!report.fits()) {
            continue;
        }
        EXPECT_EQ(report.cells, encoded.cells);
        const auto strips = decodeMessages(encoder.image(), encoded.sequence, ResidentFont());
        for (std::size_t k = 0; k < strips.size(); ++k) {
            // Where the badge reads a message to its end, it reads the bytes measured.
            if (report.messages[k].stopsAt < 0) {
                EXPECT_EQ(strips[k].entryBytes, report.messages[k].entryBytes) << k;
            }
        }
    }
}

TEST(CapacityOfOneSlot, MeasuresASlotTheSequenceLeavesOut) {
    BadgeProject p;
    p.text(2) = "~H~H";
    // A zero mask leaves every slot out of the sequence, so the report has no messages, yet
    // measureSlot still measures slot 2: "~H~H" counts as 4 cells and 4 entry bytes with empty run
    // letters.
    p.enableMask = 0;
    EXPECT_EQ(measureCapacity(p, Language::English, RunLetters{}).messages.size(), 0U);
    const MessageCapacity m = measureSlot(p, 2, Language::English, RunLetters{});
    EXPECT_EQ(m.slot, 2);
    EXPECT_EQ(m.cells, 4);
    EXPECT_EQ(m.entryBytes, 4);
    EXPECT_FALSE(m.tooLong);
    EXPECT_EQ(measureSlot(p, 7, Language::English, RunLetters{}).cells, 0);  // no picture
}

}  // namespace
}  // namespace varnel
