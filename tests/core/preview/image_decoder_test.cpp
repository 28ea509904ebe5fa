#include "preview/image_decoder.h"

#include <gtest/gtest.h>

#include <set>

#include "core/encoder/encoder_harness.h"
#include "core/preview/strip_expectation.h"
#include "encoder/run_letters_file.h"

namespace varnel {
namespace {

using testing::Bytes;

// One document per language that holds every kind of header entry the language can make.
struct LanguageDocument {
    Language language;
    std::vector<std::pair<int, std::string>> texts;
};

const std::vector<LanguageDocument>& documents() {
    static const std::vector<LanguageDocument> kDocuments = {
        {Language::Japanese,
         {{1, "Hi ~B\x93\xFA~R\x96\x7B~R ~2\x82\xA0 \xB1\xB2"},  // bold, rotate, set 2, half-width
          {3, "\x81\x40~f\x88\x9F~H\x80\xFD"},                   // flash, picture, odd half-width
          {5, "~R~S\xB1~B\x88\x9F"}}},                           // turned picture, bold kanji
        {Language::Korean,
         {{1, "A\xB0\xA1~B\xB0\xA2 \x8F\x41~R\xB0\xA3"},  // an extension syllable, lead 0x8F
          {2, "~3\xB0\xA4~f~+z\x80y"}}},                  // 0x80 alone: a blank half-width
        {Language::Chinese,
         {{1, "~2\xB0\xA1\xB0\xA2~B\x81\x40 x~S~f\x80\x41"},  // 0x80: the euro sign
          {4, "~R\xB0\xA5~R~o\xFF~"}}},                       // 0xFF alone, a last tilde
        {Language::TraditionalChinese,
         {{2, "\xA4\xA4\xA4\xA5 ~R\xA1\x40 \x90\x40~n"}, {6, "~B~3\xA4\xA6~f\xA4\xA7"}}},
        {Language::English,
         {{1, "Hello ~H~f world 50~ off"},
          {2, "caf\xE9 Zo\xEB \x81 a~~b"},  // an undefined byte: a blank half-width cell
          {3, "~B~Rbold?~0"},
          {4, std::string("stop\0here", 9)}}},  // the badge stops at the zero
        {Language::Russian,
         {{1, "\xCF\xF0\xE8\x98"},  // three letters and the undefined byte
          {4, "abc~M~x\xA8"}}},
    };
    return kDocuments;
}

BadgeProject projectOf(const LanguageDocument& document) {
    BadgeProject project;
    for (const auto& [slot, text] : document.texts) {
        project.text(slot) = text;
        project.speed(slot) = static_cast<std::uint8_t>(slot % 5);
        project.action(slot) = static_cast<std::uint8_t>((slot + 2) % 5);
    }
    SlotPicture wide(40, 16);
    for (int x = 0; x < 40; ++x) {
        wide.set(x, (x * 7) % 16, SlotPicture::kLit);
    }
    project.setPicture(7, wide);
    project.setPicture(8, SlotPicture(5, 16, SlotPicture::kLit));
    project.speed(8) = 0;
    project.action(8) = 4;
    project.runSequence = "86543217";
    return project;
}

class ImageDecoderTest : public testing::EncoderHarness {
  protected:
    Bytes residentFontBytes() const {
        return entryBytes(1, GlyphFontSet::kResidentFont, 0, ResidentFont::kFileSize);
    }
};

TEST_F(ImageDecoderTest, StripsAreTheCellsTheEncoderWroteColumnForColumn) {
    std::set<TextUnit::Kind> kinds;
    for (const LanguageDocument& document : documents()) {
        const BadgeProject p = projectOf(document);
        const EncodedBadge encoded = encoder.encode(p, document.language);
        ASSERT_EQ(encoded.refusal, "");
        const Bytes fontBytes = residentFontBytes();
        const std::vector<MessageStrip> strips =
            decodeMessages(encoder.image(), encoded.sequence, ResidentFont(fontBytes));
        testing::StripExpectation expectation(encoder.image(), fontBytes);
        const RunLetters letters =
            readRunLetters(GlyphFontSet(folder.path()), systemGlyphFiles(), document.language);
        const auto expected = expectation.of(p, encoded.sequence, document.language, letters);

        const std::string name(1, static_cast<char>('0' + languageIndex(document.language)));
        ASSERT_EQ(strips.size(), encoded.sequence.size()) << name;
        for (std::size_t k = 0; k < strips.size(); ++k) {
            const MessageStrip& strip = strips[k];
            const int slot = encoded.sequence[k] - '0';
            SCOPED_TRACE("language " + name + ", slot " + std::to_string(slot));
            EXPECT_EQ(strip.position, static_cast<int>(k));
            EXPECT_EQ(strip.slot, encoded.sequence[k]);
            EXPECT_EQ(strip.speed, '1' + p.speed(slot));
            EXPECT_EQ(strip.action, 'A' + p.action(slot));
            EXPECT_EQ(strip.columns, expected[k].columns);
            EXPECT_EQ(strip.flashing, expected[k].flashing);
        }
        for (const auto& [slot, text] : document.texts) {
            forEachTextUnit(text, document.language,
                            [&kinds](const TextUnit& unit) { kinds.insert(unit.kind); });
            forEachBadgeEntry(
                text, document.language, letters,
                [&kinds](const TextUnit& unit, const BadgeRun*) { kinds.insert(unit.kind); });
        }
        // Picture 7 comes last and names the last cell.
        EXPECT_EQ(cellsNamed(strips), encoded.cells) << name;
    }
    // Every kind of unit a text can hold took part somewhere.
    for (TextUnit::Kind kind :
         {TextUnit::Kind::kAscii, TextUnit::Kind::kDoubleByte, TextUnit::Kind::kHalfWidth,
          TextUnit::Kind::kPicture, TextUnit::Kind::kFlash, TextUnit::Kind::kFontSet,
          TextUnit::Kind::kBold, TextUnit::Kind::kRotate, TextUnit::Kind::kNothing,
          TextUnit::Kind::kRun}) {
        EXPECT_EQ(kinds.count(kind), 1U) << static_cast<int>(kind);
    }
}

// A header written by hand, entry by entry.
class HandMadeHeader : public ::testing::Test {
  protected:
    void put(std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) {
            image.header(0)[at++] = b;
        }
    }
    void fillCell(int c, std::uint8_t value) {
        std::fill_n(image.cell(c), DeviceImage::kCellSize, value);
    }
    MessageStrip decode() const { return decodeMessage(image, 0, '4', font); }

    DeviceImage image;
    std::size_t at = 0;
    ResidentFont font;  // blank: every character draws six dark columns
};

TEST_F(HandMadeHeader, ReadsEachEntryKindUpToTheFirstZeroWhateverTheLengthByteSays) {
    fillCell(1, 0xFF);
    fillCell(2, 0xF0);
    fillCell(3, 0x80);
    fillCell(4, 0x01);
    put({'3', '1', 'C', 2});  // the length byte says 2; the entries go on much further
    put({'A', 0x80, 0x01, 0xE0, 0x02, 0xFF, 0x8F, 0xC0, 0x03, 0x00, 'Z'});
    const MessageStrip strip = decode();
    EXPECT_EQ(strip.speed, '3');
    EXPECT_EQ(strip.action, 'C');
    EXPECT_EQ(strip.lengthByte, 2);
    ASSERT_EQ(strip.width(), 6 + 16 + 8 + 32);
    EXPECT_EQ(strip.columns[5], 0);       // the blank resident character
    EXPECT_EQ(strip.columns[6], 0xFFFF);  // cell 1
    EXPECT_EQ(strip.columns[21], 0xFFFF);
    EXPECT_EQ(strip.columns[22], 0xFFFF);  // cell 2, left half only: 0xF0 lights columns 0..3
    EXPECT_EQ(strip.columns[26], 0);
    EXPECT_EQ(strip.columns[30], 0xFFFF);  // cell 3, column 0
    EXPECT_EQ(strip.columns[31], 0);
    EXPECT_EQ(strip.columns[45], 0);  // cell 4 lights its columns 7 and 15
    EXPECT_EQ(strip.columns[46 + 7], 0xFFFF);
    EXPECT_EQ(strip.columns[61], 0xFFFF);
    EXPECT_EQ(strip.cellStarts, (std::vector<int>{0, 6, 22, 30, 46}));
    for (int column = 0; column < strip.width(); ++column) {
        EXPECT_EQ(strip.flashes(column), column >= 30) << column;
    }
    EXPECT_EQ(strip.entryBytes, 9);
    EXPECT_EQ(strip.hiddenBytes, 1);  // the 'Z' behind the end
    EXPECT_EQ(strip.highestCell, 4);
}

TEST_F(HandMadeHeader, AFullHeaderEndsAtByte255) {
    put({'5', '1', 'B', 251});
    for (int i = 0; i < 251; ++i) {
        put({'x'});
    }
    put({'y'});  // byte 255 is no entry, whatever it holds
    const MessageStrip strip = decode();
    EXPECT_EQ(strip.width(), 251 * 6);
    EXPECT_EQ(strip.entryBytes, 251);
    EXPECT_EQ(strip.hiddenBytes, 0);
}

TEST_F(HandMadeHeader, BytesThatStartNoEntryAndCellsPastTheImageDrawNothing) {
    fillCell(911, 0xFF);
    put({'5', '1', 'B', 0});
    put({0x90, 0xFF, 0x41, 0x83, 0x8F, 0x83, 0xFF, 0xC3, 0x8F, 0x00});
    const MessageStrip strip = decode();
    // 0x90 and a lone 0xFF are passed over; 0x41 is 'A'; cell 911 is lit, cell 1023 lies past
    // the image; the picture takes cell 911 and the missing cell 912.
    ASSERT_EQ(strip.width(), 6 + 16 + 16 + 32);
    EXPECT_EQ(strip.columns[6], 0xFFFF);
    EXPECT_EQ(strip.columns[22], 0);
    EXPECT_EQ(strip.columns[38], 0xFFFF);
    EXPECT_EQ(strip.columns[54], 0);
    EXPECT_EQ(strip.highestCell, 1023);
    EXPECT_EQ(strip.entryBytes, 9);
}

TEST(ResidentFontTest, ACharacterIsSixColumnsOfItsTwelveRowsFromStripRowTwo) {
    Bytes file(ResidentFont::kFileSize, 0);
    file[std::size_t('T') * 12 + 0] = 0xFC;   // top row across all six columns, and beyond
    file[std::size_t('T') * 12 + 11] = 0x20;  // bottom row, column 2
    file[std::size_t('T') * 12 + 5] = 0x03;   // columns 6 and 7 are not drawn
    const ResidentFont font(file);
    const auto columns = font.columns('T');
    EXPECT_EQ(columns[0], 1 << 2);
    EXPECT_EQ(columns[2], (1 << 2) | (1 << 13));
    EXPECT_EQ(columns[5], 1 << 2);
    EXPECT_EQ(font.columns('U'), (std::array<std::uint16_t, 6>{}));
    // A short file leaves the characters it lacks blank.
    EXPECT_EQ(ResidentFont(std::span<const std::uint8_t>(file.data(), 12 * 'T')).columns('T'),
              (std::array<std::uint16_t, 6>{}));
}

}  // namespace
}  // namespace varnel
