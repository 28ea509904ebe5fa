/*
 * Checks the display-font record that serialize and parse share: one length byte, that many
 * face-name bytes, a little-endian 32-bit height and one character-set byte. The tests build
 * expected bytes by hand, cut them short or overlong, and feed them back through parseDisplayFont,
 * which keeps what it could read and leaves later fields at zero. displayFontFor and faceNameText
 * convert between UTF-16 face names and a language's code page, and the file helpers place the
 * record under system16/_config in a program folder.
 */
#include "language/display_font.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <limits>

#include "codec/code_page_codec.h"
#include "language/language_id.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

// Each int keeps only its low 8 bits, so tests can write bytes such as 0xF4 without casts.
ByteVector bytesOf(std::initializer_list<int> values) {
    ByteVector out;
    for (int v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

TEST(DisplayFont, RecordLayout) {
    DisplayFont font{"Noto Sans CJK JP", -12, 128};
    ByteVector expected = bytesOf({16});
    for (char c : std::string("Noto Sans CJK JP")) {
        expected.push_back(static_cast<std::uint8_t>(c));
    }
    // -12 is 0xFFFFFFF4, stored low byte first as F4 FF FF FF, then the character set 128.
    for (int b : {0xF4, 0xFF, 0xFF, 0xFF, 128}) {
        expected.push_back(static_cast<std::uint8_t>(b));
    }
    EXPECT_EQ(serializeDisplayFont(font), expected);
    EXPECT_EQ(parseDisplayFont(expected), font);

    // parseDisplayFont stops after the character-set byte, so bytes past the end of the record are
    // ignored.
    ByteVector trailing = expected;
    trailing.push_back(0x55);
    EXPECT_EQ(parseDisplayFont(trailing), font);

    DisplayFont empty{"", 0x01020304, 0};
    // 0x01020304 is written low byte first as 4 3 2 1 between the zero length byte and the zero
    // character set.
    EXPECT_EQ(serializeDisplayFont(empty), bytesOf({0, 4, 3, 2, 1, 0}));
    EXPECT_EQ(parseDisplayFont(bytesOf({0, 4, 3, 2, 1, 0})), empty);
}

TEST(DisplayFont, FaceNamesAbove31BytesAreCut) {
    std::string longName(40, 'F');
    ByteVector written = serializeDisplayFont({longName, 20, 204});
    // The length byte becomes 31 rather than 40, so the record is 1 + 31 + 4 + 1 = 37 bytes.
    EXPECT_EQ(written.size(), 6u + 31u);
    EXPECT_EQ(written[0], 31);
    EXPECT_EQ(parseDisplayFont(written), (DisplayFont{std::string(31, 'F'), 20, 204}));

    // A record from elsewhere with a 40-byte name: the fields behind the name still count.
    ByteVector foreign = bytesOf({40});
    foreign.insert(foreign.end(), 40, 'G');
    for (int b : {0xF0, 0xFF, 0xFF, 0xFF, 136}) {
        foreign.push_back(static_cast<std::uint8_t>(b));
    }
    // The parser steps over all 40 name bytes given by the length byte before it reads the height,
    // so F0 FF FF FF still reads as -16.
    EXPECT_EQ(parseDisplayFont(foreign), (DisplayFont{std::string(31, 'G'), -16, 136}));
}

TEST(DisplayFont, ShortRecordsKeepWhatTheyHold) {
    EXPECT_EQ(parseDisplayFont({}), DisplayFont{});
    // The length byte promises 5 bytes but only 2 follow; the name keeps those 2 and the other
    // fields stay 0.
    EXPECT_EQ(parseDisplayFont(bytesOf({5, 'A', 'r'})), (DisplayFont{"Ar", 0, 0}));
    // Two of the four height bytes are present, which is not enough for a height, so it stays 0.
    EXPECT_EQ(parseDisplayFont(bytesOf({1, 'A', 0xF4, 0xFF})), (DisplayFont{"A", 0, 0}));
    EXPECT_EQ(parseDisplayFont(bytesOf({1, 'A', 0xF4, 0xFF, 0xFF, 0xFF})),
              (DisplayFont{"A", -12, 0}));
}

TEST(DisplayFont, ChosenFontIsStoredInTheLanguagesCodePage) {
    struct Case {
        std::u16string face;
        int pixels;
        Language language;
        std::optional<DisplayFont> stored;
    };
    const std::string gothic =
        "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
    const Case cases[] = {
        {u"Noto Sans CJK JP", 12, Language::Japanese, DisplayFont{"Noto Sans CJK JP", -12, 128}},
        {u"ＭＳ ゴシック", 16, Language::Japanese, DisplayFont{gothic, -16, 128}},
        {u"DejaVu Sans", 13, Language::English, DisplayFont{"DejaVu Sans", -13, 0}},
        {u"Шрифт", 20, Language::Russian, DisplayFont{"\xD8\xF0\xE8\xF4\xF2", -20, 204}},
        // A name the code page cannot hold is not stored, not written in another encoding.
        {u"Шрифт", 20, Language::English, std::nullopt},
        {u"ゴシック", 20, Language::Korean,
         DisplayFont{"\xAB\xB4\xAB\xB7\xAB\xC3\xAB\xAF", -20, 129}},
    };
    for (const Case& c : cases) {
        // The stored height is the pixel size negated, and the character set follows the language:
        // 128 for Japanese, 0 for English, 204 for Russian and 129 for Korean.
        EXPECT_EQ(displayFontFor(c.face, c.pixels, c.language), c.stored);
        if (c.stored) {
            EXPECT_EQ(faceNameText(*c.stored, c.language), c.face);
        }
    }
}

TEST(DisplayFont, LongNamesAreCutWhereACharacterBegins) {
    // 16 double-byte characters are 32 bytes: the last one does not fit whole and goes.
    const std::u16string kanji(16, u'日');
    std::optional<DisplayFont> font = displayFontFor(kanji, 12, Language::Japanese);
    ASSERT_TRUE(font);
    // 16 characters of 2 bytes are 32 bytes; 31 would split the 16th, so the cut falls at 30 and
    // leaves 15 whole characters.
    EXPECT_EQ(font->faceName.size(), 30u);
    EXPECT_EQ(faceNameText(*font, Language::Japanese), std::u16string(15, u'日'));
    // One ASCII letter first: 31 bytes, all whole characters.
    font = displayFontFor(u"A" + kanji, 12, Language::Japanese);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->faceName.size(), 31u);
    // The 31-byte name fits the limit exactly, so the record is 6 + 31 = 37 bytes.
    EXPECT_EQ(serializeDisplayFont(*font).size(), 6u + 31u);
}

TEST(DisplayFont, FaceNameIsReadInTheCodePageOfItsCharacterSet) {
    // A Shift-JIS name stored under the Korean language still reads as Japanese.
    const DisplayFont japanese{"\x93\xFA\x96\x7B", -12, 128};
    // Character set 128 decides the decoding, so the language passed in is not used here.
    EXPECT_EQ(faceNameText(japanese, Language::Korean), u"日本");
    // A character set outside the six reads in the language's code page.
    const DisplayFont greek{"\xCF\xF0", -12, 161};
    EXPECT_EQ(faceNameText(greek, Language::Russian), u"Пр");
}

TEST(DisplayFont, AsciiNameReadsAsEveryCodePageReadsIt) {
    // An ASCII name is read without the code page's tables; it must read as they would.
    std::string ascii;
    // Byte 0 is left out of the name; the loop covers 1 through 0x7F.
    for (int b = 1; b < 0x80; ++b) {
        ascii.push_back(static_cast<char>(b));
    }
    for (Language language : kAllLanguages) {
        const DisplayFont font{ascii, -12, 0};
        EXPECT_EQ(faceNameText(font, language), CodePageCodec::forLanguage(language).toUtf16(ascii))
            << codePageOf(language);
    }
}

TEST(DisplayFont, RecordCutAtEveryPlaceKeepsWhatWasRead) {
    DisplayFont full{"Noto Sans", std::numeric_limits<std::int32_t>::min(), 134};
    const ByteVector bytes = serializeDisplayFont(full);
    struct Cut {
        std::size_t size;
        DisplayFont font;
    };
    // The full record is 1 + 9 + 4 + 1 = 15 bytes. A cut at 5 keeps "Noto", a cut at 13 leaves 3
    // of 4 height bytes so the height is 0, and a cut at 14 keeps the height but not the character
    // set.
    for (const Cut& cut :
         {Cut{0, {}}, Cut{1, {}}, Cut{5, {"Noto", 0, 0}}, Cut{10, {"Noto Sans", 0, 0}},
          Cut{13, {"Noto Sans", 0, 0}}, Cut{bytes.size() - 1, {"Noto Sans", full.height, 0}},
          Cut{bytes.size(), full}}) {
        SCOPED_TRACE(cut.size);
        EXPECT_EQ(parseDisplayFont(ByteVector(
                      bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut.size))),
                  cut.font);
    }
    // The longest name a length byte allows: cut to 31 bytes, the fields behind it still read.
    ByteVector longest = bytesOf({255});
    longest.insert(longest.end(), 255, 'G');
    for (int b : {0xF7, 0xFF, 0xFF, 0xFF, 129}) {
        longest.push_back(static_cast<std::uint8_t>(b));
    }
    // 255 name bytes are skipped, then F7 FF FF FF reads as -9 and 129 as the character set.
    EXPECT_EQ(parseDisplayFont(longest), (DisplayFont{std::string(31, 'G'), -9, 129}));
}

TEST(DisplayFont, LaunchersShippedFontIsDejaVuSans) {
    const std::optional<DisplayFont> font =
        readDisplayFontRecord(std::string(VARNEL_SOURCE_DIR) + "/data/program/system/Font.ini");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->faceName, "DejaVu Sans");
    EXPECT_LT(font->height, 0);
    EXPECT_EQ(font->charSet, 0);
    // A folder path instead of a file path gives no record.
    EXPECT_EQ(readDisplayFontRecord(std::string(VARNEL_SOURCE_DIR) + "/data/program/system"),
              std::nullopt);
}

TEST(DisplayFont, HeightsAreKeptWithinTheSizesAFontCanHave) {
    struct Case {
        std::int32_t height;
        bool fits;
        int pixels;
    };
    // Heights from -1000 to 1000 fit. The pixel size is the absolute value, capped at 1000 for
    // anything larger, including INT32_MIN.
    const Case cases[] = {{0, true, 0},
                          {-1, true, 1},
                          {1, true, 1},
                          {-20, true, 20},
                          {1000, true, 1000},
                          {-1000, true, 1000},
                          {1001, false, 1000},
                          {-1001, false, 1000},
                          {INT32_MAX, false, 1000},
                          {INT32_MIN, false, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(displayFontHeightFits(c.height), c.fits);
        EXPECT_EQ(displayFontPixels(c.height), c.pixels);
    }
}

TEST(DisplayFont, FileRoundTrip) {
    testing::TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    std::filesystem::create_directories(folder / "system16" / "_config");
    EXPECT_EQ(readDisplayFontFile(folder, Language::Korean), std::nullopt);
    DisplayFont font{"Noto Sans CJK KR", -13, 129};
    ASSERT_TRUE(writeDisplayFontFile(folder, Language::Korean, font).ok());
    EXPECT_TRUE(std::filesystem::exists(folder / "system16" / "_config" / "fontkr.dat"));
    // 22 bytes is 6 + 16, for the 16-byte name "Noto Sans CJK KR".
    EXPECT_EQ(std::filesystem::file_size(folder / "system16" / "_config" / "fontkr.dat"), 22u);
    EXPECT_EQ(readDisplayFontFile(folder, Language::Korean), font);
}

}  // namespace
}  // namespace varnel
