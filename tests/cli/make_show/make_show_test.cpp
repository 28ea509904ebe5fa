/*
 * Runs varnel-cli "make" and "show", and where a document's edition matters also "encode",
 * "preview" and "send", on files in a per-test temporary folder. Tests check both what make
 * stores, read back in-process with loadDocFile, and what show prints in plain and JSON form. The
 * fixture's cli() passes arguments unchanged and file() maps names into the folder. Make must
 * write nothing when it refuses: status 2 for a command line it rejects, and status 1 for an input
 * it cannot read or an output it cannot write. Many tests round trip: make a document, load it,
 * then show it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/bmp_writer.h"
#include "files/document_file.h"
#include "support/cli_run.h"
#include "support/png_writer.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;
using testing::fileText;

class MakeShowTest : public ::testing::Test {
  protected:
    CliRun cli(const std::vector<std::string>& args) {
        return testing::runProgram(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli", args);
    }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    testing::TempFolder dir_;
};

TEST_F(MakeShowTest, MakeThenShowGivesEveryFieldBack) {
    std::string doc = file("greeting.bge");
    // Fills most fields in one call: Korean and ASCII texts, speed 3 given as old code 0, action 8
    // given as old digit 4, the enable mask in hex and a run sequence.
    CliRun made = cli({"make",   doc, "--lang",     "kr",      "--text", "1",  "안녕",
                       "--text", "6", "say \"hi\"", "--speed", "3",      "0",  "--action",
                       "8",      "4", "--enable",   "0x7F",    "--run",  "9a3"});
    ASSERT_EQ(made.status, 0) << made.err;

    // The file itself: code-page bytes and the fields as given.
    BadgeProject p;
    RecordingPrompt prompt;
    ASSERT_EQ(loadDocFile(doc, p, prompt), DocumentLoad::Complete);
    EXPECT_EQ(p.text(1), "\xbe\xc8\xb3\xe7");  // cp949
    EXPECT_EQ(p.text(6), "say \"hi\"");
    // Speed "0" is stored as code 0, the same code speed button 1 gives.
    EXPECT_EQ(p.speed(3), 0);
    EXPECT_EQ(p.action(8), 4);
    EXPECT_EQ(p.enableMask, 0x7F);
    EXPECT_EQ(p.runSequence, "9a3");

    // Without --json, show prints plain lines; with it, it prints both the window's values and the
    // stored codes.
    CliRun shown = cli({"show", doc, "--lang", "kr", "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // As the window shows them, and as the codes the document holds.
    EXPECT_NE(shown.out.find("\"speeds\": [5, 5, 1, 5, 5, 5, 5, 5]"), std::string::npos);
    // Shown action is the letter 'A' + code: the default code 1 shows as "B", and slot 8's code 4
    // shows as "E".
    EXPECT_NE(
        shown.out.find("\"actions\": [\"B\", \"B\", \"B\", \"B\", \"B\", \"B\", \"B\", \"E\"]"),
        std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("\"speedCodes\": [4, 4, 0, 4, 4, 4, 4, 4]"), std::string::npos);
    EXPECT_NE(shown.out.find("\"actionCodes\": [1, 1, 1, 1, 1, 1, 1, 4]"), std::string::npos);
    EXPECT_NE(shown.out.find("\"enableMask\": 127"), std::string::npos);
    EXPECT_NE(shown.out.find("\"runSequence\": \"9a3\""), std::string::npos);
    // Six texts are listed, for slots 1 to 6, decoded from the Korean code page and with quotes
    // escaped for JSON.
    EXPECT_NE(shown.out.find("\"texts\": [\"안녕\", \"\", \"\", \"\", \"\", \"say \\\"hi\\\"\"]"),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("\"pictures\": {\"7\": null, \"8\": null}"), std::string::npos);

    CliRun plain = cli({"show", doc, "--lang", "kr"});
    ASSERT_EQ(plain.status, 0);
    // The byte count is of the stored code-page text: two Korean characters at two bytes each make
    // 4.
    EXPECT_NE(plain.out.find("text 1 (4 bytes): 안녕\n"), std::string::npos) << plain.out;
    // Bit n - 1 enables slot n: 0x7F sets bits 0 to 6, so slots 1 to 7 are on and slot 8 is off.
    EXPECT_NE(plain.out.find("enable: 0x7F (on: 1 2 3 4 5 6 7)\n"), std::string::npos);
}

// make --lang records the edition; every verb that reads a document reads its texts in that
// edition unless --lang says otherwise.
TEST_F(MakeShowTest, VerbsReadTheTextsInTheEditionTheDocumentRecords) {
    const std::string doc = file("hello.bge");
    // --lang at make time both chooses the code page and records it as the document's edition.
    ASSERT_EQ(cli({"make", doc, "--lang", "jp", "--text", "1", "こんにちは"}).status, 0);

    const CliRun shown = cli({"show", doc});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("language: jp\nedition: jp\n"), std::string::npos) << shown.out;
    // Five kana at two bytes each make 10 bytes.
    EXPECT_NE(shown.out.find("text 1 (10 bytes): こんにちは\n"), std::string::npos);
    const CliRun json = cli({"show", doc, "--json"});
    EXPECT_NE(json.out.find("\"edition\": \"jp\""), std::string::npos) << json.out;
    // --lang still decides how the texts are read; the record is only told.
    const CliRun asEnglish = cli({"show", doc, "--lang", "en"});
    EXPECT_NE(asEnglish.out.find("language: en\nedition: jp\n"), std::string::npos);

    // Without --lang, preview follows the recorded jp edition, so its output matches an explicit
    // --lang jp and differs from --lang en.
    const CliRun kana = cli({"preview", doc, "--text"});
    ASSERT_EQ(kana.status, 0) << kana.err;
    EXPECT_EQ(kana.out, cli({"preview", doc, "--lang", "jp", "--text"}).out);
    EXPECT_NE(kana.out, cli({"preview", doc, "--lang", "en", "--text"}).out);

    // Encoding with no --lang must give the same bytes as --lang jp, and different bytes under kr.
    ASSERT_EQ(cli({"encode", doc, "--out", file("a.bin")}).status, 0);
    ASSERT_EQ(cli({"encode", doc, "--lang", "jp", "--out", file("b.bin")}).status, 0);
    ASSERT_EQ(cli({"encode", doc, "--lang", "kr", "--out", file("c.bin")}).status, 0);
    EXPECT_EQ(fileText(file("a.bin")), fileText(file("b.bin")));
    EXPECT_NE(fileText(file("a.bin")), fileText(file("c.bin")));
}

TEST_F(MakeShowTest, ADocumentWithoutItsEditionNeedsLang) {
    // Plain ASCII made without --lang records none: it reads the same in every edition.
    const std::string plain = file("plain.bge");
    // A document of plain ASCII made without --lang records no edition: show reads it as en and
    // reports the edition as none.
    ASSERT_EQ(cli({"make", plain, "--text", "1", "Hello"}).status, 0);
    EXPECT_NE(cli({"show", plain}).out.find("language: en\nedition: none\n"), std::string::npos);
    // Each verb that needs an edition refuses with status 2 and one exact line. send's port does
    // not exist, yet the refusal names only the missing edition.
    for (const std::vector<std::string>& verb :
         {std::vector<std::string>{"encode", plain, "--out", file("x.bin")},
          {"preview", plain, "--text"},
          {"send", plain, "--port", file("no-such-device")}}) {
        SCOPED_TRACE(verb[0]);
        const CliRun run = cli(verb);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "varnel-cli " + verb[0] + ": " + plain +
                               " does not record its edition; give --lang jp|kr|cn|tr|en|ru\n");
    }
    EXPECT_FALSE(fs::exists(file("x.bin")));
    // Giving --lang is enough to read the same document.
    EXPECT_EQ(cli({"preview", plain, "--lang", "en", "--text"}).status, 0);

    // Texts beyond ASCII made without --lang are in the English code page and say so.
    const std::string accented = file("cafe.bge");
    // A character beyond ASCII forces the English code page, and that becomes the recorded
    // edition.
    ASSERT_EQ(cli({"make", accented, "--text", "1", "Café"}).status, 0);
    EXPECT_NE(cli({"show", accented}).out.find("edition: en\n"), std::string::npos);
}

TEST_F(MakeShowTest, PicturesFollowTheLoadColourRule) {
    // 20 x 18 pixels: black and dark red light up, pure red and grey do not; rows 16 and 17
    // never reach the slot.
    std::vector<std::uint32_t> rgb(20 * 18, 0xFFFFFF);
    rgb[0] = 0x000000;             // (0, 0) black
    rgb[1] = 0x800000;             // (1, 0) dark red
    rgb[2] = 0xFF0000;             // (2, 0) pure red
    rgb[3] = 0x808080;             // (3, 0) grey
    // The test expects this near-pure red to light, on the last row a slot shows, while exact
    // 0xFF0000 stays off.
    rgb[15 * 20 + 19] = 0xFE0000;  // (19, 15)
    rgb[16 * 20 + 5] = 0x000000;   // (5, 16)
    // Written as a 24-bit BMP, so the colours arrive exactly as given.
    ByteVector bmp = writeBmp24(20, 18, rgb);
    std::ofstream(file("pic.bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));

    std::string doc = file("pic.bge");
    CliRun made = cli({"make", doc, "--picture", "8", file("pic.bmp")});
    ASSERT_EQ(made.status, 0) << made.err;
    BadgeProject p;
    RecordingPrompt prompt;
    ASSERT_EQ(loadDocFile(doc, p, prompt), DocumentLoad::Complete);
    // 0x04 is the flag for slot 8 holding a picture.
    EXPECT_EQ(p.pictureFlags, 0x04);
    ASSERT_EQ(p.picture(8).width(), 20);
    ASSERT_EQ(p.picture(8).height(), 16);
    int lit = 0;
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 16; ++y) {
            lit += p.picture(8).isLit(x, y) ? 1 : 0;
        }
    }
    // The three lit pixels are (0, 0), (1, 0) and (19, 15). Black at (5, 16) falls below row 15
    // and is cut off with rows 16 and 17.
    EXPECT_EQ(lit, 3);
    EXPECT_TRUE(p.picture(8).isLit(0, 0));
    EXPECT_TRUE(p.picture(8).isLit(1, 0));
    EXPECT_TRUE(p.picture(8).isLit(19, 15));
    EXPECT_EQ(p.picture(8).at(2, 0), SlotPicture::kOff);

    CliRun shown = cli({"show", doc, "--json"});
    EXPECT_NE(shown.out.find("\"pictures\": {\"7\": null, \"8\": {\"width\": 20, \"height\": 16}}"),
              std::string::npos)
        << shown.out;

    // A text file named like a PNG is refused with status 1, as an unreadable input, and no
    // document is created.
    std::ofstream(file("notapicture.png")) << "plain text";
    CliRun broken = cli({"make", file("bad.bge"), "--picture", "7", file("notapicture.png")});
    EXPECT_EQ(broken.status, 1);  // an input that cannot be read, as a document
    EXPECT_NE(broken.err.find("notapicture.png"), std::string::npos) << broken.err;
    EXPECT_FALSE(fs::exists(file("bad.bge")));
}

// A document's texts and run sequence are shown, never obeyed: what would act on a terminal
// (retitle it, clear it, turn the text around) is printed as an escape.
TEST_F(MakeShowTest, ShowPrintsControlCharactersEscaped) {
    // Text 1 holds terminal escape sequences, text 2 a tab and a DEL byte, and the run sequence an
    // escape sequence.
    BadgeProject p;
    p.text(1) = "\x1b]0;owned\x07\x1b[2J";
    p.text(2) = "tab\there\x7f";
    p.runSequence = "1\x1b[H";
    const std::string doc = file("crafted.bge");
    ASSERT_TRUE(saveDocFile(doc, p).ok());
    CliRun plain = cli({"show", doc});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // No raw ESC byte may reach the terminal in any line.
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("run: 1\\x1b[H\n"), std::string::npos) << plain.out;
    // The byte count, 14, is of the raw text: ESC ] 0 ; o w n e d BEL ESC [ 2 J. Each control byte
    // is then printed as a four-character \xNN escape.
    EXPECT_NE(plain.out.find("text 1 (14 bytes): \\x1b]0;owned\\x07\\x1b[2J\n"), std::string::npos)
        << plain.out;
    // Even a tab is escaped, so every control byte shows; the 9 raw bytes are t a b TAB h e r e
    // DEL.
    EXPECT_NE(plain.out.find("text 2 (9 bytes): tab\\x09here\\x7f\n"), std::string::npos)
        << plain.out;
    CliRun json = cli({"show", doc, "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.find('\x1b'), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"runSequence\": \"1\\u001b[H\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"tab\\u0009here\\u007f\""), std::string::npos) << json.out;
}

// A picture of any height is read by the 16 rows a slot shows: a few kilobytes that stand for
// 2000 x 16000 pixels never take the memory of the whole picture.  What cannot be read in part
// and would not fit is refused with why, also without taking it.
TEST_F(MakeShowTest, TallPicturesAreReadByTheirTopRows) {
    // Every picture has a 10 x 10 dark square at the top-left corner on a light background, so
    // exactly 100 pixels should light.
    auto corner = [](int x, int y) { return x < 10 && y < 10; };
    // Three PNG pixel kinds at 2000 x 16000 pixels, written in a few kilobytes.
    testing::writeTallPng(file("rgb.png"), 2000, 16000, testing::PngKind::Rgb8, corner);
    testing::writeTallPng(file("palette.png"), 2000, 16000, testing::PngKind::Palette8, corner);
    testing::writeTallPng(file("grey16.png"), 2000, 16000, testing::PngKind::Grey16, corner);
    // The interlaced PNG, the JPEG and the GIF are made by the external convert program at 2000 x
    // 4000. The drawn rectangle from 0,0 to 9,9 covers 10 x 10 pixels inclusive.
    for (const char* made : {"interlaced.png", "tall.jpg", "tall.gif"}) {
        std::vector<std::string> args = {"-size", "2000x4000", "xc:white",         "-fill",
                                         "black", "-draw",     "rectangle 0,0 9,9"};
        if (std::string(made) == "interlaced.png") {
            args.insert(args.end(), {"-interlace", "PNG"});
        }
        args.push_back(file(made));
        testing::CliOptions slow;
        // Making a 2000 x 4000 image can be slow, so this one run gets a 60-second limit.
        slow.timeoutMs = 60000;
        ASSERT_EQ(testing::runProgram("convert", args, slow).status, 0) << made;
    }
    struct Case {
        const char* picture;
        bool loads;
    };
    for (const Case& c :
         {Case{"rgb.png", true}, Case{"palette.png", true}, Case{"grey16.png", true},
          Case{"interlaced.png", true}, Case{"tall.jpg", true}, Case{"tall.gif", false}}) {
        const std::string doc = file(std::string(c.picture) + ".bge");
        CliRun made = cli({"make", doc, "--picture", "7", file(c.picture)});
#if !defined(__SANITIZE_ADDRESS__)
        // Peak resident memory must stay under 64 * 1024 KB, that is 64 MiB. The check is skipped
        // under AddressSanitizer, whose own bookkeeping inflates the figure.
        EXPECT_LT(made.maxRssKb, 64 * 1024) << c.picture;
#endif
        if (!c.loads) {
            EXPECT_EQ(made.status, 1) << c.picture;
            // 2000 x 4000 = 8,000,000 pixels, above the 4,194,304 (2048 x 2048) limit for formats
            // that cannot be read by their top rows, so the GIF is refused with this exact advice.
            EXPECT_EQ(made.err, "varnel-cli make: --picture 7: The file \"" + file(c.picture) +
                                    "\" cannot be loaded as a picture: it has 2000 x 4000 pixels; "
                                    "a picture of more than 4194304 pixels is read only from PNG "
                                    "or JPEG (the badge shows its top 16 rows: cut the picture to "
                                    "those, or save it as PNG).\n");
            EXPECT_FALSE(fs::exists(doc));
            continue;
        }
        ASSERT_EQ(made.status, 0) << c.picture << "\n" << made.err;
        BadgeProject p;
        RecordingPrompt prompt;
        ASSERT_EQ(loadDocFile(doc, p, prompt), DocumentLoad::Complete) << c.picture;
        ASSERT_EQ(p.picture(7).width(), 2000) << c.picture;
        ASSERT_EQ(p.picture(7).height(), 16) << c.picture;
        int lit = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 2000; ++x) {
                lit += p.picture(7).isLit(x, y) ? 1 : 0;
            }
        }
        // The black square in the corner, exactly; JPEG blurs its edge a little.
        const bool lossy = std::string(c.picture).ends_with(".jpg");
        // 10 x 10 = 100 lit pixels exactly for lossless formats. JPEG may blur one pixel outward,
        // so 81 to 121 (up to 11 x 11) is accepted.
        EXPECT_TRUE(lossy ? lit > 80 && lit <= 121 : lit == 100) << c.picture << ": " << lit;
        EXPECT_TRUE(p.picture(7).isLit(0, 0) && p.picture(7).isLit(8, 8)) << c.picture;
        for (int y = 0; y < 16; ++y) {
            // Nothing may light from column 11 on, which leaves one column of slack past the
            // square for JPEG's blur.
            for (int x = 11; x < 2000; ++x) {
                ASSERT_FALSE(p.picture(7).isLit(x, y)) << c.picture << " " << x << "," << y;
            }
        }
    }
}

TEST_F(MakeShowTest, DefaultsMakeTheNewProjectDocument) {
    ASSERT_EQ(cli({"make", file("empty.bge")}).status, 0);
    std::string bytes = fileText(file("empty.bge"));
    // With no options, make must produce byte for byte the document of a default BadgeProject.
    auto expected = documentBytes(BadgeProject());
    EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
}

TEST_F(MakeShowTest, DashWritesTheDocumentToStandardOutput) {
    // "-" sends the document's bytes to standard output instead of a file.
    CliRun made = cli({"make", "-", "--text", "1", "Hi"});
    ASSERT_EQ(made.status, 0) << made.err;
    BadgeProject project;
    project.text(1) = "Hi";
    auto expected = documentBytes(project);
    EXPECT_EQ(made.out, std::string(expected.begin(), expected.end()));
}

TEST_F(MakeShowTest, CharacterOutsideTheCodePageIsNamed) {
    // The English code page has no 日, so make refuses and names both the character and its code
    // point, U+65E5.
    CliRun r = cli({"make", file("x.bge"), "--lang", "en", "--text", "2", "ab日c"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("'日'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("U+65E5"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(file("x.bge")));

    // The same character is fine where the code page has it.
    EXPECT_EQ(cli({"make", file("x.bge"), "--lang", "jp", "--text", "2", "ab日c"}).status, 0);
}

TEST_F(MakeShowTest, CharactersTheBadgeCannotShowAreRefused) {
    struct Case {
        const char* language;
        const char* text;
        const char* named;  // how the error names the character
    };
    const Case refused[] = {
        {"jp", "日本\uE000", "'\uE000' (U+E000)"},  // user-defined: F0 40, a blank cell
        {"tr", "中\uE000", "'\uE000' (U+E000)"},    // user-defined: 81 40, a blank cell
        {"en", "caf\u0081", "'\u0081' (U+0081)"},   // a byte 1252 leaves undefined
    };
    for (const Case& c : refused) {
        CliRun r = cli({"make", file("x.bge"), "--lang", c.language, "--text", "3", c.text});
        EXPECT_EQ(r.status, 2) << c.language;
        EXPECT_NE(
            r.err.find("--text 3: the badge cannot show the character " + std::string(c.named)),
            std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(file("x.bge")));
    }
    // The same CJK character with a tilde escape is accepted in each of the four double-byte
    // editions.
    for (const char* language : {"jp", "kr", "cn", "tr"}) {
        EXPECT_EQ(cli({"make", file("x.bge"), "--lang", language, "--text", "3", "中 ~H"}).status,
                  0)
            << language;
    }
}

// Every character a person types goes in, and the message is refused only where its 250 text
// bytes or the badge's header are full: 250 Cyrillic letters fit (a run of them takes fewer
// header bytes than text bytes), the 251st does not; 125 Japanese half-width letters fit the
// header, the 126th does not.
TEST_F(MakeShowTest, EveryEditionTakesItsScriptUpToTheHeaderBound) {
    struct Case {
        const char* language;
        std::string text;
        std::string bytes;
    };
    // Each case pairs typed text with the exact code-page bytes expected in the document.
    const Case taken[] = {
        {"ru", "Анна Каренина", "\xC0\xED\xED\xE0 \xCA\xE0\xF0\xE5\xED\xE8\xED\xE0"},
        {"en", "Zoë Brontë", "Zo\xEB Bront\xEB"},
        {"jp", "草彅ⅳ", "\x91\x90\xFA\x67\xFA\x43"},
        {"kr", "갂똠", "\x81\x41\x8C\x63"},
        {"cn", "€5",
         "\x80"
         "5"},
        {"en", "50~ off", "50~ off"},
    };
    for (const Case& c : taken) {
        CliRun r = cli({"make", file("x.bge"), "--lang", c.language, "--text", "2", c.text});
        ASSERT_EQ(r.status, 0) << c.text << ": " << r.err;
        BadgeProject p;
        RecordingPrompt prompt;
        ASSERT_EQ(loadDocFile(file("x.bge"), p, prompt), DocumentLoad::Complete);
        EXPECT_EQ(p.text(2), c.bytes) << c.text;
        fs::remove(file("x.bge"));
    }

    std::string letters;
    // 250 Cyrillic letters are one byte each in their code page, exactly filling the 250-byte text
    // limit; the 251st is refused by the byte count.
    for (int i = 0; i < 250; ++i) {
        letters += "ж";
    }
    EXPECT_EQ(cli({"make", file("x.bge"), "--lang", "ru", "--text", "1", letters}).status, 0);
    fs::remove(file("x.bge"));
    const CliRun full = cli({"make", file("x.bge"), "--lang", "ru", "--text", "1", letters + "ж"});
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("--text 1: 251 bytes; a message holds at most 250"), std::string::npos)
        << full.err;
    EXPECT_FALSE(fs::exists(file("x.bge")));

    std::string katakana;
    // Half-width katakana take one text byte but two header bytes each. 125 of them need 250
    // header bytes and fit in 251; 126 need 252 and are refused.
    for (int i = 0; i < 125; ++i) {
        katakana += "ｱ";
    }
    EXPECT_EQ(cli({"make", file("x.bge"), "--lang", "jp", "--text", "1", katakana}).status, 0);
    fs::remove(file("x.bge"));
    const CliRun over = cli({"make", file("x.bge"), "--lang", "jp", "--text", "1", katakana + "ｲ"});
    EXPECT_EQ(over.status, 2);
    EXPECT_NE(over.err.find("--text 1: too long for the badge: the message needs 252 header bytes "
                            "and a message holds 251"),
              std::string::npos)
        << over.err;
    EXPECT_FALSE(fs::exists(file("x.bge")));
}

// Speeds and actions go in and come out as the window shows them (speed buttons 1 to 5, action
// letters A to E); the old numbers are taken where they cannot be mistaken for the window's.
TEST_F(MakeShowTest, SpeedsAndActionsAreNumberedAsTheWindowShowsThem) {
    struct Case {
        const char* option;
        const char* given;
        // The code expected in the document; -1 means make must refuse the value.
        int code;  // what the document holds; -1: refused
        const char* shown;
    };
    // Speed buttons 1 to 5 store codes 0 to 4, and the old "0" is taken as code 0. Action letters
    // A to E store 0 to 4 in either case, and an old digit such as "2" is taken as that code.
    // Values 6, "A", "F" and "5" are refused.
    const std::vector<Case> cases = {
        {"--speed", "1", 0, "1"},  {"--speed", "3", 2, "3"},  {"--speed", "5", 4, "5"},
        {"--speed", "0", 0, "1"},  {"--speed", "6", -1, ""},  {"--speed", "A", -1, ""},
        {"--action", "A", 0, "A"}, {"--action", "c", 2, "C"}, {"--action", "E", 4, "E"},
        {"--action", "2", 2, "C"}, {"--action", "F", -1, ""}, {"--action", "5", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.given);
        const std::string doc = file("values.bge");
        // The document is removed before each case so that a refused case proves nothing was
        // written.
        fs::remove(doc);
        // Every case sets slot 2, so the value shows second on its line.
        const CliRun made = cli({"make", doc, c.option, "2", c.given});
        if (c.code < 0) {
            EXPECT_EQ(made.status, 2);
            EXPECT_NE(made.err.find("as the window shows them"), std::string::npos) << made.err;
            EXPECT_FALSE(fs::exists(doc));
            continue;
        }
        ASSERT_EQ(made.status, 0) << made.err;
        BadgeProject p;
        RecordingPrompt prompt;
        ASSERT_EQ(loadDocFile(doc, p, prompt), DocumentLoad::Complete);
        const bool speed = std::string(c.option) == "--speed";
        EXPECT_EQ(speed ? p.speed(2) : p.action(2), c.code);
        const CliRun shown = cli({"show", doc});
        // Slot 1 keeps its default, shown as speed 5 or action B, so slot 2's value follows it on
        // the line.
        const std::string line = std::string(speed ? "speeds: 5 " : "actions: B ") + c.shown + " ";
        EXPECT_NE(shown.out.find(line), std::string::npos) << shown.out;
    }
}

TEST_F(MakeShowTest, BadArgumentsAreRefused) {
    // The cases are: no document, text slot 7, text with no value, speed 6, action slot 9, an
    // enable mask over 0xFF, a 9-character run, an unknown language, 251 text bytes, an unknown
    // option, and show with no document.
    const std::vector<std::vector<std::string>> cases = {
        {"make"},
        {"make", file("a.bge"), "--text", "7", "x"},
        {"make", file("a.bge"), "--text", "1"},
        {"make", file("a.bge"), "--speed", "1", "6"},
        {"make", file("a.bge"), "--action", "9", "1"},
        {"make", file("a.bge"), "--enable", "256"},
        {"make", file("a.bge"), "--run", "123456789"},
        {"make", file("a.bge"), "--lang", "xx"},
        {"make", file("a.bge"), "--text", "1", std::string(251, 'x')},
        {"make", file("a.bge"), "--bogus"},
        {"show"},
    };
    for (const auto& args : cases) {
        CliRun r = cli(args);
        // The last argument is printed to tell the cases apart.
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_FALSE(r.err.empty());
    }
    EXPECT_FALSE(fs::exists(file("a.bge")));
}

TEST_F(MakeShowTest, ShowReportsDamagedDocuments) {
    CliRun missing = cli({"show", file("none.bge")});
    EXPECT_EQ(missing.status, 1);
    // The message is matched as the program prints it.
    EXPECT_NE(missing.err.find("File No Found !"), std::string::npos);

    ASSERT_EQ(cli({"make", file("cut.bge"), "--text", "1", "kept"}).status, 0);
    std::string bytes = fileText(file("cut.bge"));
    // The last three bytes are cut off, so the document no longer ends as written.
    std::ofstream(file("cut.bge"), std::ios::binary) << bytes.substr(0, bytes.size() - 3);
    CliRun cut = cli({"show", file("cut.bge")});
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("End of File not found!"), std::string::npos);
    // A damaged document must be refused outright, with nothing shown from what could be read.
    EXPECT_EQ(cut.out, "") << "a document not read as written is not shown";
}

// A rename needs only the folder's permission; make still honours the file's own.
TEST_F(MakeShowTest, MakeRefusesAReadOnlyDocument) {
    const std::string doc = file("locked.bge");
    ASSERT_EQ(cli({"make", doc, "--text", "1", "before"}).status, 0);
    const std::string before = fileText(doc);
    // Read-only for everyone, including the owner running the test.
    fs::permissions(doc, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    CliRun refused = cli({"make", doc, "--text", "1", "after"});
    EXPECT_EQ(refused.status, 1);
    // The file must be left exactly as it was before the refused write.
    EXPECT_EQ(refused.err, "varnel-cli make: cannot write " + doc + ": the file is read-only\n");
    EXPECT_EQ(fileText(doc), before);

    // Someone else's file that only its owner may write, in a folder everyone may write to.
    if (::geteuid() == 0) {
        const std::string shared = file("shared.bge");
        ASSERT_EQ(cli({"make", shared}).status, 0);
        // The file is left writable only by its owner, root.
        fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::others_read);
        // The folder is made writable by everyone, so folder permission alone would allow
        // replacing the file; make must still refuse because the file itself is not writable by
        // nobody.
        fs::permissions(dir_.path(), fs::perms::all);
        const std::string nobody = std::to_string(testing::kNobody);
        // setpriv runs varnel-cli with the nobody user and group IDs and no supplementary groups.
        CliRun asNobody = testing::runProgram(
            "setpriv", {"--reuid=" + nobody, "--regid=" + nobody, "--clear-groups",
                        (fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli").string(), "make", shared,
                        "--text", "1", "theirs"});
        EXPECT_EQ(asNobody.status, 1) << asNobody.err;
        EXPECT_NE(asNobody.err.find("is read-only"), std::string::npos) << asNobody.err;
        // The refused text must not appear in the file.
        EXPECT_EQ(fileText(shared).find("theirs"), std::string::npos);
    }
}

}  // namespace
}  // namespace varnel
