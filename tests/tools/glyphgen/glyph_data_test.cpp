// Checks the glyph files that the build draws into the program folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/icu_converter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Cell = std::array<std::uint8_t, 32>;

// Reads a file whole from the build's program folder; a file that is missing or unreadable gives
// an empty vector, so the size checks below fail on it instead of throwing.
Bytes readProgramFile(const std::string& name) {
    std::ifstream in(std::string(VARNEL_PROGRAM_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the 32 bytes of one glyph cell starting at offset; bytes past the file's end stay zero,
// so an offset beyond the file yields a blank cell rather than a read out of range.
Cell cellAt(const Bytes& file, std::size_t offset) {
    Cell cell{};
    for (std::size_t i = 0; i < cell.size() && offset + i < file.size(); ++i) {
        cell[i] = file[offset + i];
    }
    return cell;
}

// A cell counts as blank only when all 32 of its bytes are zero.
bool blank(const Cell& cell) {
    for (std::uint8_t b : cell) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

// Each lead byte owns a row of 192 cells, one per trail byte 0x40 to 0xFF, at 32 bytes a cell, so
// a lead row is 6144 bytes; for example lead 0x82, trail 0x41 gives (1 * 192 + 1) * 32 = 6176.
std::size_t pairOffset(int lead, int trail) {
    return static_cast<std::size_t>((lead - 0x81) * 192 + (trail - 0x40)) * 32;
}

// A cell is 16 rows of two bytes, the first byte holding columns 0 to 7 with the high bit as
// column 0; for example row 3, column 9 tests byte 7 against mask 0x40.
bool lit(const Cell& cell, int row, int column) {
    return (cell[static_cast<std::size_t>(row * 2 + column / 8)] & (0x80 >> (column % 8))) != 0;
}

// Which character a byte sequence stands for in a Windows code page, as ICU's table says.
using Decoder = varnel::IcuConverter;

// The Unicode Private Use Area of the Basic Multilingual Plane.
bool privateUse(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}
// Space and filler characters that a code page maps but whose glyph is meant to stay empty, so
// they count neither as drawn nor as missing.
bool blankByDesign(char32_t c) {
    return c == 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x3000 || c == 0x3164;
}

// One double-byte glyph file: its path under the program folder, the ICU converter name that
// decodes its pairs, and its expected byte count, from which the last lead row follows.
struct DoubleByteFile {
    const char* name;
    const char* codePage;
    std::size_t size;
    std::vector<std::pair<int, int>> drawnLeads;  // ranges of lead bytes the encoder reads
};

// Inclusive ranges of lead bytes; pairs under leads outside them are only checked for staying
// blank when unmapped.
const std::vector<std::pair<int, int>> kJapaneseLeads = {
    {0x81, 0x84}, {0x87, 0x9F}, {0xE0, 0xEA}, {0xED, 0xEE}, {0xFA, 0xFC}};
const std::vector<std::pair<int, int>> kChineseLeads = {{0x81, 0xFE}};
const std::vector<std::pair<int, int>> kHighLeads = {{0xA1, 0xFE}};

// The Japanese files end with the row of lead 0xFC: 124 rows.
constexpr std::size_t kJapaneseSize = (0xFC - 0x81 + 1) * 6144;

// The order is load-bearing: three files per script, Japanese, Chinese, Traditional and Korean in
// turn, because later tests index this table as script * 3 + set or take i / 3 as the script.
// 774144 is 126 rows of 6144 bytes, leads 0x81 to 0xFE.
const DoubleByteFile kDoubleByteFiles[] = {
    {"system16/_system/JAPANESE/ms1.bin", "windows-932", kJapaneseSize, kJapaneseLeads},
    {"system16/_system/JAPANESE/ms mingchao.bin", "windows-932", kJapaneseSize, kJapaneseLeads},
    {"system16/_system/JAPANESE/MS UI Gothic.bin", "windows-932", kJapaneseSize, kJapaneseLeads},
    {"system16/_system/CHINESE/CHN16ST.bin", "windows-936", 774144, kChineseLeads},
    {"system16/_system/CHINESE/CHN16KT.bin", "windows-936", 774144, kChineseLeads},
    {"system16/_system/CHINESE/CHN16CY.bin", "windows-936", 774144, kChineseLeads},
    {"system16/_system/TRADITIONAL/newximingti.bin", "windows-950", 774144, kHighLeads},
    {"system16/_system/TRADITIONAL/newximing_w.bin", "windows-950", 774144, kHighLeads},
    {"system16/_system/TRADITIONAL/huakang.bin", "windows-950", 774144, kHighLeads},
    {"system16/_system/KOREAN/gulrim.bin", "windows-949", 774144, kChineseLeads},
    {"system16/_system/KOREAN/dodum.bin", "windows-949", 774144, kChineseLeads},
    {"system16/_system/KOREAN/patang.bin", "windows-949", 774144, kChineseLeads},
};

// The single-byte sizes follow from their layouts: 12 pictures of 64 bytes, 128 cells of 32 bytes,
// 256 glyphs of 12 bytes.
TEST(GlyphFiles, EveryFileHasItsSize) {
    const std::pair<const char*, std::size_t> sizes[] = {
        {"system16/_system/12 PICTURE.bin", 768},
        {"system16/_system/JAPANESE/ASCII.bin", 4096},
        {"system16/_system/ENGLISH/CP1252.bin", 4096},
        {"system16/_system/RUSSIAN/CP1251.bin", 4096},
        {"system16/_system/efont12_thin.bin", 3072},
    };
    for (const auto& [name, size] : sizes) {
        EXPECT_EQ(readProgramFile(name).size(), size) << name;
    }
    for (const DoubleByteFile& file : kDoubleByteFiles) {
        EXPECT_EQ(readProgramFile(file.name).size(), file.size) << file.name;
    }
    // The notice beside the glyph files has to name these sources and files.
    const Bytes notice = readProgramFile("system16/_system/FONTS-NOTICE.txt");
    const std::string text(notice.begin(), notice.end());
    EXPECT_NE(text.find("Debian package: xfonts-shinonome"), std::string::npos);
    EXPECT_NE(text.find("efont12_thin.bin"), std::string::npos);
    EXPECT_NE(text.find("RUSSIAN/CP1251.bin"), std::string::npos);
    EXPECT_NE(text.find("misc-fixed 7x14"), std::string::npos);
}

// Runs once for each entry of kDoubleByteFiles.
class DoubleByteCoverage : public testing::TestWithParam<DoubleByteFile> {};

// Every character that the encoder can meet has a glyph, and pairs that stand for no character
// (or a private-use one) stay blank in every row of the file.
TEST_P(DoubleByteCoverage, MappedPairsDrawnAndUnmappedBlank) {
    const DoubleByteFile& expected = GetParam();
    const Bytes file = readProgramFile(expected.name);
    ASSERT_EQ(file.size(), expected.size);
    Decoder decoder(expected.codePage);
    // The last lead follows from the size: 124 rows give 0x81 + 123 = 0xFC for the Japanese files,
    // 126 rows give 0xFE for the others.
    const int lastLead = 0x81 + static_cast<int>(expected.size / 6144) - 1;
    int drawn = 0;
    std::vector<std::string> missing;
    std::vector<std::string> stray;
    for (int lead = 0x81; lead <= lastLead; ++lead) {
        // True when this lead falls inside any of the file's drawn ranges.
        bool read = false;
        for (const auto& [first, last] : expected.drawnLeads) {
            read = read || (lead >= first && lead <= last);
        }
        // Every trail up to 0xFF is decoded on its own; the decoder gives no value for a pair that
        // stands for no character.
        for (int trail = 0x40; trail <= 0xFF; ++trail) {
            const std::optional<char32_t> c =
                decoder.decodeOne(std::string{static_cast<char>(lead), static_cast<char>(trail)});
            const bool empty = blank(cellAt(file, pairOffset(lead, trail)));
            const std::string where = std::to_string(lead) + "/" + std::to_string(trail);
            // Unmapped and private-use pairs must be blank under every lead; mapped pairs under
            // leads outside the drawn ranges, and blank-by-design characters, are neither counted
            // nor checked.
            if (!c || privateUse(*c)) {
                if (!empty) {
                    stray.push_back(where);
                }
            } else if (read && !blankByDesign(*c)) {
                ++drawn;
                if (empty) {
                    missing.push_back(where);
                }
            }
        }
    }
    // A floor on the checked glyphs, so a decoder that mapped almost nothing could not let the
    // test pass with nothing checked.
    EXPECT_GT(drawn, 6000);
    EXPECT_TRUE(missing.empty()) << missing.size() << " blank, first " << missing.front();
    EXPECT_TRUE(stray.empty()) << stray.size() << " drawn without a character, first "
                               << stray.front();
}

// Test names may hold only letters, digits and underscores: the last path component is kept and
// every other character becomes '_', so "ms mingchao.bin" becomes "ms_mingchao_bin".
INSTANTIATE_TEST_SUITE_P(AllDoubleByteFiles, DoubleByteCoverage,
                         testing::ValuesIn(kDoubleByteFiles),
                         [](const testing::TestParamInfo<DoubleByteFile>& test) {
                             std::string name = test.param.name;
                             name = name.substr(name.rfind('/') + 1);
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The three fonts of a script are different typefaces: any two files differ in at least a
// quarter of the glyphs they draw.
TEST(GlyphFiles, ThreeTypefacesPerScriptDiffer) {
    // Four scripts of three files each, compared in the pairs (0, 1), (0, 2) and (1, 2).
    for (std::size_t script = 0; script < 4; ++script) {
        std::vector<Bytes> files;
        for (std::size_t set = 0; set < 3; ++set) {
            files.push_back(readProgramFile(kDoubleByteFiles[script * 3 + set].name));
        }
        for (std::size_t a = 0; a < 3; ++a) {
            for (std::size_t b = a + 1; b < 3; ++b) {
                ASSERT_EQ(files[a].size(), files[b].size());
                int drawn = 0;
                int different = 0;
                // Cells blank in both files are skipped, so unused pairs do not dilute the share
                // of differing glyphs.
                for (std::size_t at = 0; at < files[a].size(); at += 32) {
                    const Cell x = cellAt(files[a], at);
                    const Cell y = cellAt(files[b], at);
                    if (blank(x) && blank(y)) {
                        continue;
                    }
                    ++drawn;
                    different += x == y ? 0 : 1;
                }
                // The integer form of "at least a quarter": with 1000 drawn cells, at least 250
                // must differ.
                EXPECT_GE(different * 4, drawn) << kDoubleByteFiles[script * 3 + a].name << " and "
                                                << kDoubleByteFiles[script * 3 + b].name << ": "
                                                << different << " of " << drawn;
            }
        }
    }
}

TEST(GlyphFiles, KnownGlyphsByContent) {
    for (const char* name :
         {"system16/_system/JAPANESE/ms1.bin", "system16/_system/JAPANESE/ms mingchao.bin",
          "system16/_system/JAPANESE/MS UI Gothic.bin"}) {
        const Bytes file = readProgramFile(name);
        // Requiring the sun to be drawn and unlike the moon catches a file whose cells are empty
        // or all alike.
        const Cell sun = cellAt(file, pairOffset(0x93, 0xFA));   // 日
        const Cell moon = cellAt(file, pairOffset(0x8C, 0x8E));  // 月
        EXPECT_FALSE(blank(sun)) << name;
        EXPECT_NE(sun, moon) << name;
    }
    // One pair looked up in each of the three Korean files; the three glyphs must differ pairwise.
    const Cell ga[3] = {
        cellAt(readProgramFile("system16/_system/KOREAN/gulrim.bin"), pairOffset(0xB0, 0xA1)),
        cellAt(readProgramFile("system16/_system/KOREAN/dodum.bin"), pairOffset(0xB0, 0xA1)),
        cellAt(readProgramFile("system16/_system/KOREAN/patang.bin"), pairOffset(0xB0, 0xA1)),
    };
    EXPECT_FALSE(blank(ga[0]));
    EXPECT_NE(ga[0], ga[1]);
    EXPECT_NE(ga[0], ga[2]);
    EXPECT_NE(ga[1], ga[2]);
}

// Glyphs sit in the cell as text is set: a comma low and left (the ideographic one; Korean
// fonts set that one high, so there the full-width comma), the ideograph "one" across the
// middle rows, the box "mouth" centred left to right.
TEST(GlyphFiles, GlyphsArePlacedInTheCell) {
    // Lead and trail bytes of the three characters, one row per code page in the script order of
    // kDoubleByteFiles.
    struct Codes {
        int comma[2];
        int one[2];
        int mouth[2];
    };
    const Codes codes[4] = {
        {{0x81, 0x41}, {0x88, 0xEA}, {0x8C, 0xFB}},  // windows-932
        {{0xA1, 0xA2}, {0xD2, 0xBB}, {0xBF, 0xDA}},  // windows-936
        {{0xA1, 0x42}, {0xA4, 0x40}, {0xA4, 0x66}},  // windows-950
        {{0xA3, 0xAC}, {0xEC, 0xE9}, {0xCF, 0xA2}},  // windows-949
    };
    for (std::size_t i = 0; i < std::size(kDoubleByteFiles); ++i) {
        const DoubleByteFile& expected = kDoubleByteFiles[i];
        // i / 3 picks the script of the file, matching the table's groups of three.
        const Codes& c = codes[i / 3];
        const Bytes file = readProgramFile(expected.name);
        Decoder decoder(expected.codePage);
        // The code table itself is asserted first, so a wrong pair stops the test before any
        // placement is judged on the wrong glyph.
        ASSERT_EQ(decoder.decodeOne(
                      std::string{static_cast<char>(c.one[0]), static_cast<char>(c.one[1])}),
                  U'\u4E00');
        ASSERT_EQ(decoder.decodeOne(
                      std::string{static_cast<char>(c.mouth[0]), static_cast<char>(c.mouth[1])}),
                  U'\u53E3');

        const Cell comma = cellAt(file, pairOffset(c.comma[0], c.comma[1]));
        const Cell one = cellAt(file, pairOffset(c.one[0], c.one[1]));
        const Cell mouth = cellAt(file, pairOffset(c.mouth[0], c.mouth[1]));
        // The starting values lie outside the cell; for the comma they make an empty glyph fail
        // both of its expectations.
        int commaRow = -1, commaColumn = 16, oneTop = 16, oneBottom = -1;
        int mouthLeft = 16, mouthRight = -1;
        for (int r = 0; r < 16; ++r) {
            for (int col = 0; col < 16; ++col) {
                if (lit(comma, r, col)) {
                    // The comma's lowest inked row and its leftmost inked column.
                    commaRow = std::max(commaRow, r);
                    commaColumn = std::min(commaColumn, col);
                }
                if (lit(one, r, col)) {
                    oneTop = std::min(oneTop, r);
                    oneBottom = std::max(oneBottom, r);
                }
                if (lit(mouth, r, col)) {
                    mouthLeft = std::min(mouthLeft, col);
                    mouthRight = std::max(mouthRight, col);
                }
            }
        }
        EXPECT_GE(commaRow, 9) << expected.name;
        EXPECT_LE(commaColumn, 7) << expected.name;
        EXPECT_GE(oneTop, 5) << expected.name;
        EXPECT_LE(oneBottom, 10) << expected.name;
        // The left margin is mouthLeft and the right margin 15 - mouthRight; for example ink from
        // column 2 to 12 gives margins 2 and 3, a difference of 1.
        EXPECT_LE(std::abs(mouthLeft - (15 - mouthRight)), 3) << expected.name;
    }
}

// The ideographs and Hangul syllables of a double-byte file, as the code page reads them.
std::vector<Cell> ideographCells(const DoubleByteFile& file, const Bytes& bytes) {
    // Only pairs under the drawn lead ranges are read, and only those decoding into the CJK
    // Unified Ideographs, Extension A, the Compatibility Ideographs or the Hangul Syllables blocks
    // are kept.
    Decoder decoder(file.codePage);
    std::vector<Cell> cells;
    for (const auto& [first, last] : file.drawnLeads) {
        for (int lead = first; lead <= last; ++lead) {
            for (int trail = 0x40; trail <= 0xFF; ++trail) {
                const std::optional<char32_t> c = decoder.decodeOne(
                    std::string{static_cast<char>(lead), static_cast<char>(trail)});
                const bool ideograph =
                    c && ((*c >= 0x4E00 && *c <= 0x9FFF) || (*c >= 0x3400 && *c <= 0x4DBF) ||
                          (*c >= 0xF900 && *c <= 0xFAFF) || (*c >= 0xAC00 && *c <= 0xD7A3));
                if (ideograph) {
                    cells.push_back(cellAt(bytes, pairOffset(lead, trail)));
                }
            }
        }
    }
    return cells;
}

// nth_element partly reorders the copy; for an even count this takes the upper of the two middle
// values.
int medianOf(std::vector<int> values) {
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// Set side by side, two ideographs or Hangul syllables keep at least one dark column between
// them: fewer than 1 % of all pairs of them have ink in the first one's last column and in the
// second one's first column.
TEST(GlyphFiles, NeighbouringIdeographsKeepADarkColumnBetweenThem) {
    for (const DoubleByteFile& file : kDoubleByteFiles) {
        const std::vector<Cell> cells = ideographCells(file, readProgramFile(file.name));
        ASSERT_GT(cells.size(), 4000U) << file.name;
        // Counts of cells with any ink in column 0 and in column 15.
        double left = 0;
        double right = 0;
        for (const Cell& cell : cells) {
            bool first = false;
            bool last = false;
            for (int row = 0; row < 16; ++row) {
                first = first || lit(cell, row, 0);
                last = last || lit(cell, row, 15);
            }
            left += first ? 1 : 0;
            right += last ? 1 : 0;
        }
        const double n = static_cast<double>(cells.size());
        // Taking any cell as the neighbour of any other, left * right / n² is the share of ordered
        // pairs where ink would touch across the boundary; for example 500 and 400 of 5000 cells
        // give 0.008, which passes.
        EXPECT_LT(left * right / (n * n), 0.01)
            << file.name << ": " << left << " reach column 0, " << right << " column 15, of " << n;
    }
}

// The three typefaces of a script stand on one baseline: the medians of the ideographs' top
// and bottom ink rows differ by at most one row between the sets.
TEST(GlyphFiles, TheSetsOfAScriptShareTheirInkRows) {
    // For each script, one median top row and one median bottom row per set.
    for (std::size_t script = 0; script < 4; ++script) {
        std::vector<int> tops;
        std::vector<int> bottoms;
        for (std::size_t set = 0; set < 3; ++set) {
            const DoubleByteFile& file = kDoubleByteFiles[script * 3 + set];
            std::vector<int> top;
            std::vector<int> bottom;
            for (const Cell& cell : ideographCells(file, readProgramFile(file.name))) {
                int first = 16;
                int last = -1;
                for (int row = 0; row < 16; ++row) {
                    for (int column = 0; column < 16; ++column) {
                        if (lit(cell, row, column)) {
                            first = std::min(first, row);
                            last = std::max(last, row);
                        }
                    }
                }
                // Cells with no ink at all have no top or bottom and are left out of the medians.
                if (last >= 0) {
                    top.push_back(first);
                    bottom.push_back(last);
                }
            }
            tops.push_back(medianOf(top));
            bottoms.push_back(medianOf(bottom));
        }
        // The spread between the highest and lowest median across the three sets may be at most
        // one row.
        const auto [lowTop, highTop] = std::minmax_element(tops.begin(), tops.end());
        const auto [lowBottom, highBottom] = std::minmax_element(bottoms.begin(), bottoms.end());
        EXPECT_LE(*highTop - *lowTop, 1) << kDoubleByteFiles[script * 3].name << ": tops "
                                         << tops[0] << " " << tops[1] << " " << tops[2];
        EXPECT_LE(*highBottom - *lowBottom, 1)
            << kDoubleByteFiles[script * 3].name << ": bottoms " << bottoms[0] << " " << bottoms[1]
            << " " << bottoms[2];
    }
}

TEST(GlyphFiles, PicturesInFileOrder) {
    const Bytes pictures = readProgramFile("system16/_system/12 PICTURE.bin");
    ASSERT_EQ(pictures.size(), 768u);
    // Each picture is 64 bytes: two 16 by 16 cells side by side.
    auto picture = [&](int number) {
        return Bytes(pictures.begin() + number * 64, pictures.begin() + number * 64 + 64);
    };
    // The twelfth picture lights all pixels; 11 * 64 puts it at offset 704.
    EXPECT_EQ(picture(11), Bytes(64, 0xFF)) << "Full lights every pixel, at offset 704";
    // The other eleven must each be neither empty nor full and must differ pairwise.
    for (int a = 0; a < 11; ++a) {
        const Bytes p = picture(a);
        EXPECT_NE(p, Bytes(64, 0x00)) << a;
        EXPECT_NE(p, Bytes(64, 0xFF)) << a;
        for (int b = a + 1; b < 11; ++b) {
            EXPECT_NE(p, picture(b)) << a << " " << b;
        }
    }
    // The left arrow is the right arrow mirrored, which pins the left cell before the right.
    auto pixel = [&](int number, int row, int column) {
        // Columns 0 to 31 span both cells: the first cell's bytes come first, the second's start
        // 32 bytes later.
        const int cell = column / 16;
        const int x = column % 16;
        return (pictures[static_cast<std::size_t>(number * 64 + cell * 32 + row * 2 + x / 8)] &
                (0x80 >> (x % 8))) != 0;
    };
    int rightArrowInk = 0;
    for (int r = 0; r < 16; ++r) {
        for (int col = 0; col < 32; ++col) {
            // Picture 2 read right to left must equal picture 3, pixel for pixel.
            EXPECT_EQ(pixel(2, r, col), pixel(3, r, 31 - col)) << r << "," << col;
            // Ink in columns 24 to 31 of picture 2 puts its head in the right cell; through the
            // mirror check, picture 3's head lies in the left cell.
            rightArrowInk += pixel(2, r, col) && col >= 24 ? 1 : 0;
        }
    }
    EXPECT_GT(rightArrowInk, 0) << "the right arrow's head lies in the right cell";
}

TEST(GlyphFiles, HalfWidthKatakana) {
    // The file holds 128 cells of 32 bytes, for bytes 0x80 to 0xFF in order.
    const Bytes file = readProgramFile("system16/_system/JAPANESE/ASCII.bin");
    ASSERT_EQ(file.size(), 4096u);
    std::vector<Cell> seen;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const Cell cell = cellAt(file, static_cast<std::size_t>(byte - 0x80) * 32);
        // A badge that shows a half-width entry 8 columns wide shows the whole glyph, and the
        // last of the 8 stays dark before the next character.
        for (int row = 0; row < 16; ++row) {
            // Every upper-half glyph keeps columns 7 to 15 dark.
            for (int column = 7; column < 16; ++column) {
                EXPECT_FALSE(lit(cell, row, column))
                    << byte << " row " << row << " column " << column;
            }
        }
        // 0xA1 to 0xDF is code page 932's half-width katakana: each must be drawn and unlike every
        // earlier one; all other upper bytes must stay blank.
        if (byte >= 0xA1 && byte <= 0xDF) {
            EXPECT_FALSE(blank(cell)) << byte;
            for (const Cell& other : seen) {
                EXPECT_NE(cell, other) << byte;
            }
            seen.push_back(cell);
        } else {
            EXPECT_TRUE(blank(cell)) << byte;
        }
    }
}

// The upper halves of code pages 1252 and 1251: a glyph for every byte the code page defines
// (the no-break space blank by design), ink in columns 0 to 6 only, undefined bytes blank, and
// no two different characters in one cell but the few whose designs are one shape.
TEST(GlyphFiles, SingleByteFilesOfCodePages1252And1251) {
    // One single-byte file, its converter name, and the upper-half bytes its code page leaves
    // unassigned.
    struct File {
        const char* name;
        const char* codePage;
        std::vector<int> undefined;
    };
    const File files[] = {
        {"system16/_system/ENGLISH/CP1252.bin", "windows-1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
        {"system16/_system/RUSSIAN/CP1251.bin", "windows-1251", {0x98}},
    };
    for (const File& f : files) {
        const Bytes file = readProgramFile(f.name);
        ASSERT_EQ(file.size(), 4096u) << f.name;
        Decoder decoder(f.codePage);
        std::vector<std::pair<char32_t, Cell>> seen;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const Cell cell = cellAt(file, static_cast<std::size_t>(byte - 0x80) * 32);
            // Whether this byte is one of the file's unassigned ones.
            const bool undefined = std::count(f.undefined.begin(), f.undefined.end(), byte) > 0;
            for (int row = 0; row < 16; ++row) {
                for (int column = 7; column < 16; ++column) {
                    EXPECT_FALSE(lit(cell, row, column)) << f.name << " " << byte;
                }
            }
            // Each byte is decoded alone to learn which character its cell must show.
            const std::optional<char32_t> c = decoder.decodeOne(std::string(1, char(byte)));
            if (undefined || *c == 0xA0) {
                EXPECT_TRUE(blank(cell)) << f.name << " " << byte;
                continue;
            }
            EXPECT_FALSE(blank(cell)) << f.name << " " << byte;
            // Every drawn glyph is compared with each earlier drawn one, with the earlier
            // character named in the failure message.
            for (const auto& [other, otherCell] : seen) {
                EXPECT_NE(cell, otherCell) << f.name << " " << byte << " and U+" << std::hex
                                           << static_cast<unsigned>(other);
            }
            seen.push_back({*c, cell});
        }
    }
}

// The resident font: 256 characters of 12 one-byte rows in code page 1252 order, glyphs 6
// pixels wide in columns 0..5, descenders in rows 10 and 11.
TEST(GlyphFiles, ResidentFontLayout) {
    // 256 glyphs of 12 bytes make 3072 bytes, glyph c starting at c * 12.
    const Bytes file = readProgramFile("system16/_system/efont12_thin.bin");
    ASSERT_EQ(file.size(), 3072u);
    auto glyph = [&](int c) { return Bytes(file.begin() + c * 12, file.begin() + c * 12 + 12); };
    for (int c = 0; c < 256; ++c) {
        for (std::uint8_t row : glyph(c)) {
            // One byte per row with the high bit as column 0; the two lowest bits, columns 6 and
            // 7, must stay clear.
            EXPECT_EQ(row & 0x03, 0) << c;
        }
        // Printable ASCII, 0x21 to 0x7E, is also checked for distinct glyphs below.
        const bool printable = (c > 0x20 && c < 0x7F);
        // Controls, space, DEL, the five bytes code page 1252 leaves unassigned and the no-break
        // space must be empty; bytes 0x82 to 0x9F outside this list are not checked here.
        if (c < 0x20 || c == 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F ||
            c == 0x90 || c == 0x9D || c == 0xA0) {
            EXPECT_EQ(glyph(c), Bytes(12, 0)) << c;
        } else if (printable || c >= 0xA1) {
            EXPECT_NE(glyph(c), Bytes(12, 0)) << c;
        }
        // Each printable glyph is compared only with the printable ones before it, from 0x21 on.
        for (int other = 0x21; printable && other < c; ++other) {
            EXPECT_NE(glyph(c), glyph(other)) << c << " " << other;
        }
    }
    const Bytes g = glyph('g');
    const Bytes capitalA = glyph('A');
    // Rows 10 and 11 lie below the baseline: 'g' must reach them and 'A' must not.
    EXPECT_NE(g[10] | g[11], 0) << "descender below the baseline";
    EXPECT_EQ(capitalA[10] | capitalA[11], 0) << "capitals stand on the baseline";
    EXPECT_NE(glyph(0x80), Bytes(12, 0)) << "the euro sign";
}

}  // namespace
