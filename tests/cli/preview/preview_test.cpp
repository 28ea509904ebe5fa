/*
 * Runs the built varnel-cli `preview` verb as a child process against documents saved into a
 * per-test temporary folder, and checks its stdout, stderr, exit status and written files. Text
 * mode is compared byte for byte with what the library decodes from the encoder's own image, so
 * preview must show what a send would write rather than the document's text. PNG mode is checked
 * through the image header's width and height. Other tests run `make` and then `preview --text`
 * and measure the printed grid to check glyph widths, blank characters and inter-letter gaps.
 * Refused documents and bad option sets must exit with status 2 and write nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/program_folder.h"
#include "common/whole_file.h"
#include "encoder/badge_encoder.h"
#include "files/document_file.h"
#include "language/language_id.h"
#include "preview/image_decoder.h"
#include "preview/preview_sheet.h"
#include "preview/strip_text.h"
#include "support/cli_run.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;
using testing::fileText;

// Each test gets its own TempFolder in dir_, and file() names paths inside it, so documents and
// PNGs from one test never reach another.
class CliPreviewTest : public ::testing::Test {
  protected:
    // Prepends the verb "preview" so tests pass only the document and options, then runs
    // varnel-cli from VARNEL_PROGRAM_DIR and returns its status, stdout and stderr.
    CliRun cli(const std::vector<std::string>& args) {
        std::vector<std::string> all{"preview"};
        all.insert(all.end(), args.begin(), args.end());
        return testing::runProgram(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli", all);
    }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // EXPECT rather than ASSERT: a failed save is reported but the path is still returned, and the
    // following cli run then fails on its own.
    std::string saveDocument(const std::string& name, const BadgeProject& project) {
        EXPECT_TRUE(saveDocFile(file(name), project).ok());
        return file(name);
    }

    testing::TempFolder dir_;
};

// Fills slots 1, 2, 4, 5 and 6 with text containing tilde sequences, leaves slot 3 empty, gives
// slot 7 a picture, sets a non-default speed on slot 2 and action on slot 4, and orders the slots
// with runSequence.
BadgeProject mixedProject() {
    BadgeProject p;
    p.text(1) = "Hi ~H~f!";
    p.text(2) = "\x93\xFA~B\x96\x7B ~R\x8C\xEA\xB1";  // Japanese
    p.text(4) = "\xC7\xD1\xB1\xB9 ~n";                // Korean
    p.text(6) = "~3\xD6\xD0\xCE\xC4~+";               // Chinese
    p.text(5) = "\xA4\xA4\xA4\xE5";                   // Traditional Chinese
    p.speed(2) = 0;
    p.action(4) = 3;
    SlotPicture picture(20, 16, SlotPicture::kOff);
    for (int x = 0; x < 20; ++x) {
        // x % 16 makes the diagonal wrap: columns 0 to 15 light rows 0 to 15, then column 16
        // lights row 0 again, through column 19 at row 3.
        picture.set(x, x % 16, SlotPicture::kLit);
    }
    p.setPicture(7, picture);
    p.runSequence = "7642513";
    return p;
}

TEST_F(CliPreviewTest, TextPrintsEveryMessageAsTheImageSendWritesShowsIt) {
    const std::string doc = saveDocument("mixed.bge", mixedProject());
    // The resident font is read from the program folder, the same one the CLI uses, so the
    // expected strips are drawn with identical glyphs.
    const ByteVector font =
        readWholeFile(programFile(VARNEL_PROGRAM_DIR,
                                  GlyphFontSet::entryName(1, GlyphFontSet::kResidentFont)))
            .value();
    // For every language, the CLI text must equal the concatenated stripText of what
    // decodeMessages reads back from the encoder's image and sequence.
    for (Language language : kAllLanguages) {
        const std::string suffix(languageInfo(language).suffix);
        const CliRun run = cli({doc, "--lang", suffix, "--text"});
        EXPECT_EQ(run.status, 0) << suffix << ": " << run.err;
        RecordingPrompt prompt;
        BadgeEncoder encoder(VARNEL_PROGRAM_DIR, prompt);
        // An in-process encoder built on the same program folder, with a RecordingPrompt in place
        // of user interaction, produces the image the CLI would send.
        const EncodedBadge encoded = encoder.encode(mixedProject(), language);
        std::string expected;
        for (const MessageStrip& strip :
             decodeMessages(encoder.image(), encoded.sequence, ResidentFont(font))) {
            expected += stripText(strip);
        }
        EXPECT_EQ(run.out, expected) << suffix;
    }
}

// A 3-column picture in slot 8 prints as 16 columns, with stored speed 1 shown as "speed 2" and
// stored action 4 shown as "E". It is "message 1" because it is the only filled slot.
TEST_F(CliPreviewTest, TextOfAPictureIsItsLitPixels) {
    BadgeProject p;
    SlotPicture picture(3, 16, SlotPicture::kOff);
    picture.set(0, 0, SlotPicture::kLit);
    picture.set(2, 15, SlotPicture::kLit);
    p.setPicture(8, picture);
    p.speed(8) = 1;
    p.action(8) = 4;
    const CliRun run = cli({saveDocument("picture.bge", p), "--lang", "en", "--text"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Row 0 has its only lit pixel at column 0, from picture.set(0, 0).
    std::string expected = "message 1 slot 8 speed 2 action E columns 16\n#...............\n";
    // Rows 1 to 14 are all dark; row 15 carries the pixel set at column 2.
    for (int row = 1; row < 15; ++row) {
        expected += "................\n";
    }
    expected += "..#.............\n";
    EXPECT_EQ(run.out, expected);
    // An empty stderr means a picture-only document raises no warning.
    EXPECT_EQ(run.err, "");
}

TEST_F(CliPreviewTest, DrawsAPngAsWideAsTheBadge) {
    const std::string doc = saveDocument("mixed.bge", mixedProject());
    // Reads width and height from the IHDR chunk. After the 8-byte signature come a 4-byte length
    // and a 4-byte type, so the width sits at byte 16 and the height at byte 20, both big-endian.
    auto pngSize = [](const std::string& path) {
        const std::string bytes = fileText(path);
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
        // Each char goes through uint8_t first so bytes above 0x7F do not sign-extend into the
        // upper bits.
        auto be32 = [&bytes](std::size_t at) {
            return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
                   (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
                   (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint8_t(bytes[at + 3]);
        };
        return std::make_pair(be32(16), be32(20));
    };
    // The draw run reports its target on stdout with "drawn to".
    CliRun run = cli({doc, "--lang", "jp", "--out", file("narrow.png"), "--width", "32"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("drawn to"), std::string::npos);
    run = cli({doc, "--lang", "jp", "--out", file("wide.png"), "--width", "96"});
    ASSERT_EQ(run.status, 0) << run.err;
    // No --width means the default, which the comparisons below place strictly between 32 and 96.
    run = cli({doc, "--lang", "jp", "--out", file("default.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto narrow = pngSize(file("narrow.png"));
    const auto wide = pngSize(file("wide.png"));
    const auto standard = pngSize(file("default.png"));
    // Narrower lines: more of them.
    EXPECT_GT(narrow.second, standard.second);
    // Fewer, wider lines make a shorter image than the default.
    EXPECT_GT(standard.second, wide.second);
    // At --width 96 the image is at least 480 pixels wide, at least five pixels per badge column.
    EXPECT_GE(wide.first, 96U * 5);
}

// A document refused for length must exit 2, leave an existing output file untouched and print
// nothing. Each usage error must also exit 2 without output or a file.
TEST_F(CliPreviewTest, RefusalsAndUsageErrorsWriteNothing) {
    BadgeProject p;
    p.text(1) = "ok";
    p.text(5) = std::string(255, '\xB1');  // 510 header bytes under Japanese
    const std::string doc = saveDocument("long.bge", p);
    // A pre-existing old.png holding "old" shows whether the refused run truncated or replaced it.
    std::ofstream(file("old.png")) << "old";

    CliRun run = cli({doc, "--lang", "jp", "--out", file("old.png")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Message 5 is too long for the badge."), std::string::npos) << run.err;
    EXPECT_EQ(fileText(file("old.png")), "old");
    // The same refusal in text mode must not print a partial listing.
    run = cli({doc, "--lang", "jp", "--text"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");

    // An empty document is valid, so only the options fail here: --text with --out, neither of
    // them, an unknown language, width 50, a width with a leading zero, --width with --text, and
    // no document at all.
    const std::string fine = saveDocument("fine.bge", BadgeProject());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{fine, "--lang", "jp", "--text", "--out", file("x.png")},
          {fine, "--lang", "jp"},
          {fine, "--lang", "xx", "--text"},
          {fine, "--lang", "jp", "--out", file("x.png"), "--width", "50"},
          {fine, "--lang", "jp", "--out", file("x.png"), "--width", "048"},
          {fine, "--lang", "jp", "--text", "--width", "48"},
          {"--lang", "jp", "--text"}}) {
        run = cli(args);
        // args.size() is streamed only to tell the failing case apart.
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.out, "");
        // x.png must never appear; a file left by one case would also fail every later case.
        EXPECT_FALSE(fs::exists(file("x.png")));
    }
}

TEST_F(CliPreviewTest, SaysWhereTheBadgeStopsShowingAMessage) {
    BadgeProject p;
    // The zero byte is at index 3, so the warning reports "text byte 4", counting from 1.
    p.text(3) = std::string("caf\0 au lait", 12);  // only a document brings a zero byte
    const std::string doc = saveDocument("cafe.bge", p);
    // Preview still succeeds and warns on stderr; the document's first filled slot is reported as
    // message 1 of slot 3.
    const CliRun run = cli({doc, "--lang", "en", "--text"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("message 1 (slot 3): the badge shows nothing from text byte 4 on"),
              std::string::npos)
        << run.err;
    // "caf" is three ASCII characters at 6 columns each, giving 18 columns, so nothing after the
    // zero byte is drawn. Unset speed and action print as 5 and B.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "message 1 slot 3 speed 5 action B columns 18");
}

// The lit columns of each glyph of the first message that `preview --text` prints, one count
// per glyph: ASCII characters 6 columns wide, half-width cells 8, double-byte cells 16.
std::vector<int> litColumnsPerGlyph(const std::string& out, const std::vector<int>& widths) {
    std::vector<std::string> rows;
    // Skips the header line, then collects the next 16 lines as the grid rows.
    std::size_t at = out.find('\n') + 1;
    for (int r = 0; r < 16; ++r) {
        const std::size_t end = out.find('\n', at);
        rows.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    std::vector<int> lit;
    // column advances across all glyphs, so glyph i covers the columns after the widths of glyphs
    // 0 to i-1.
    std::size_t column = 0;
    for (int width : widths) {
        int n = 0;
        for (int x = 0; x < width; ++x, ++column) {
            bool any = false;
            for (const std::string& row : rows) {
                // The bounds check counts columns beyond a short row as dark instead of reading
                // past it.
                any = any || (column < row.size() && row[column] == '#');
            }
            n += any ? 1 : 0;
        }
        lit.push_back(n);
    }
    return lit;
}

// From typing to what the badge shows: `make` then `preview --text`, in the editions that draw
// characters in cells of their own.  Every character beyond ASCII and every non-blank ASCII
// character shows ink; the strip is exactly as wide as the characters.
TEST_F(CliPreviewTest, WhatMakeTakesPreviewShowsCharacterForCharacter) {
    // A negative width marks a blank character whose columns must all be dark; std::abs gives its
    // width.
    struct Case {
        const char* language;
        const char* text;
        std::vector<int> widths;  // per character as the badge draws it; 0 for a blank one
    };
    const int A = 6;   // an ASCII character
    const int H = 8;   // a half-width cell
    const int D = 16;  // a double-byte cell
    // "€ 5" is a half-width cell of 8 plus a blank and a digit of 6 each, 20 columns in all. "50~
    // off" is seven ASCII characters, 42 columns.
    const Case cases[] = {
        {"jp", "彅ⅳ纊", {D, D, D}},
        {"kr", "갂쀍똠", {D, D, D}},
        {"cn", "€ 5", {H, -A, A}},
        {"en", "50~ off", {A, A, A, -A, A, A, A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One path is reused for each case and removed at the end, so each make writes a fresh
        // document.
        const std::string doc = file("typed.bge");
        // make writes message 1 from the UTF-8 argument in the chosen language's edition, exactly
        // as a person would type it.
        const CliRun made =
            testing::runProgram(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli",
                                {"make", doc, "--lang", c.language, "--text", "1", c.text});
        ASSERT_EQ(made.status, 0) << made.err;
        const CliRun shown = cli({doc, "--lang", c.language, "--text"});
        ASSERT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.err, "");
        std::vector<int> widths;
        int total = 0;
        // total is the sum of the absolute widths and must equal the "columns" figure in the
        // header.
        for (int w : c.widths) {
            widths.push_back(std::abs(w));
            total += std::abs(w);
        }
        EXPECT_EQ(shown.out.substr(0, shown.out.find('\n')),
                  "message 1 slot 1 speed 5 action B columns " + std::to_string(total));
        const std::vector<int> lit = litColumnsPerGlyph(shown.out, widths);
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            if (c.widths[i] > 0) {
                // More than one lit column is required, so a character counts as drawn only if it
                // shows more than a stray column.
                EXPECT_GT(lit[i], 1) << "character " << i;
            } else {
                EXPECT_EQ(lit[i], 0) << "character " << i << " is a space";
            }
        }
        fs::remove(doc);
    }
}

// The dark columns of the first message that `preview --text` prints, between lit columns.
std::vector<int> darkGaps(const std::string& out) {
    // Runs of dark columns that lie between two lit columns are returned in order. Leading and
    // trailing dark columns are not counted, because a gap is recorded only when a lit column
    // follows an earlier one. For example, "#..#" gives {2}.
    std::vector<std::string> rows;
    std::size_t at = out.find('\n') + 1;
    for (int r = 0; r < 16; ++r) {
        const std::size_t end = out.find('\n', at);
        rows.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    std::vector<int> gaps;
    int last = -1;
    // Every row is read at rows[0]'s width, so this relies on all 16 printed rows being equally
    // long.
    for (std::size_t column = 0; column < rows[0].size(); ++column) {
        bool lit = false;
        for (const std::string& row : rows) {
            lit = lit || row[column] == '#';
        }
        if (lit) {
            if (last >= 0 && static_cast<int>(column) > last + 1) {
                gaps.push_back(static_cast<int>(column) - last - 1);
            }
            last = static_cast<int>(column);
        }
    }
    return gaps;
}

// English and Russian names as the badge shows them: accented letters set beside their
// neighbours leave no gap wider than the same name without accents shows, and Cyrillic letters
// stand one dark column apart; a message of 250 bytes of Russian prose is taken and shown whole.
TEST_F(CliPreviewTest, AccentedAndCyrillicNamesAreSetWithoutGaps) {
    const fs::path program = fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli";
    // Runs make and then preview for a single message and returns its gaps. The document is
    // removed each time so the next call starts fresh.
    auto gapsOf = [&](const char* language, const std::string& text) {
        const std::string doc = file("name.bge");
        const CliRun made =
            testing::runProgram(program, {"make", doc, "--lang", language, "--text", "1", text});
        EXPECT_EQ(made.status, 0) << made.err;
        const CliRun shown = cli({doc, "--lang", language, "--text"});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.err, "");
        fs::remove(doc);
        return darkGaps(shown.out);
    };
    struct Pair {
        std::string accented, plain;
    };
    for (const Pair& p : {Pair{"Noë Muñoz", "Noe Munoz"}, Pair{"Hélène Noël", "Helene Noel"},
                          Pair{"François Müller", "Francois Muller"}}) {
        SCOPED_TRACE(p.accented);
        const std::vector<int> accented = gapsOf("en", p.accented);
        const std::vector<int> plain = gapsOf("en", p.plain);
        // The assertion comes before max_element, which would return end() on an empty vector.
        ASSERT_FALSE(accented.empty());
        EXPECT_LE(*std::max_element(accented.begin(), accented.end()),
                  *std::max_element(plain.begin(), plain.end()));
    }
    // Twelve letters, one space: one dark column between letters, the badge's space between
    // the words.
    const std::vector<int> russian = gapsOf("ru", "Анна Каренина");
    // "Анна" gives three gaps of 1, the space one gap of 7, and "Каренина" seven gaps of 1, eleven
    // in all.
    EXPECT_EQ(russian, (std::vector<int>{1, 1, 1, 7, 1, 1, 1, 1, 1, 1, 1}));

    std::string prose =
        "Все счастливые семьи похожи друг на друга, каждая несчастливая семья несчастлива "
        "по-своему. Всё смешалось в доме Облонских. Жена узнала, что муж был в связи с бывшею в "
        "их доме француженкою-гувернанткой, и объявила мужу, что не может жить с ним в одном";
    std::size_t letters = 0;
    std::string cut;
    // Takes the first 250 characters, treating a byte of 0x80 or above as the start of a two-byte
    // UTF-8 sequence. That holds for the Cyrillic and ASCII in this prose.
    for (std::size_t at = 0; at < prose.size() && letters < 250;) {
        const std::size_t length = static_cast<unsigned char>(prose[at]) >= 0x80 ? 2 : 1;
        cut += prose.substr(at, length);
        at += length;
        ++letters;
    }
    // The prose is longer than 250 characters, so the loop ends on the count rather than at the
    // end of the string.
    ASSERT_EQ(letters, 250U);
    const std::string doc = file("prose.bge");
    const CliRun made =
        testing::runProgram(program, {"make", doc, "--lang", "ru", "--text", "1", cut});
    ASSERT_EQ(made.status, 0) << made.err;
    const CliRun shown = cli({doc, "--lang", "ru", "--text"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // An empty stderr means no stop warning, so all 250 characters were taken and shown.
    EXPECT_EQ(shown.err, "") << "no stop, nothing cut";
}

// A document whose message would pass the header is refused whole by `encode` and `preview`,
// never cut: nothing is written.
TEST_F(CliPreviewTest, AMessagePastTheHeaderIsRefusedNotCut) {
    // Under Russian, 252 single-byte letters are 252 header bytes, beyond what one message may
    // hold.
    BadgeProject p;
    p.text(2) = std::string(252, 'A');  // 252 header bytes
    const std::string doc = saveDocument("long.bge", p);
    const CliRun shown = cli({doc, "--lang", "ru", "--text"});
    EXPECT_EQ(shown.status, 2);
    EXPECT_EQ(shown.out, "");
    EXPECT_NE(shown.err.find("Message 2 is too long for the badge."), std::string::npos);
    // encode must refuse with the same message and status, and create no image file.
    const CliRun encoded =
        testing::runProgram(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli",
                            {"encode", doc, "--lang", "ru", "--out", file("image.bin")});
    EXPECT_EQ(encoded.status, 2);
    EXPECT_NE(encoded.err.find("Message 2 is too long for the badge."), std::string::npos);
    EXPECT_FALSE(fs::exists(file("image.bin")));
}

}  // namespace
}  // namespace varnel
