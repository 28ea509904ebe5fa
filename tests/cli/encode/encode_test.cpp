/*
 * Runs the built varnel-cli "encode" verb as a child process on documents saved into a per-test
 * temporary folder, then checks its exit status, standard output, standard error and the bytes it
 * writes. The fixture's cli() puts "encode" in front of each test's arguments and file() maps
 * names into the folder. saveDocument() stores a BadgeProject there, and coreImage() loads that
 * same document in-process through loadDocFile and BadgeEncoder, so the program's image can be
 * compared byte for byte with the library's. Across the cases, status 0 is success, 2 is a refused
 * command line or over-long message, and 1 is an unreadable glyph file, a missing document or an
 * output that cannot be written. Every refusal is also checked to leave no output file behind.
 */
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "encoder/badge_encoder.h"
#include "files/document_file.h"
#include "language/language_id.h"
#include "support/cli_run.h"
#include "support/glyph_folder.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

using testing::CliRun;
using testing::fileText;

class CliEncodeTest : public ::testing::Test {
  protected:
    // The executable defaults to the one built in VARNEL_PROGRAM_DIR. Tests that spoil or remove
    // glyph files pass a copy placed in another folder instead, because the glyph folder is found
    // next to the executable that runs.
    CliRun cli(const std::vector<std::string>& args,
               const fs::path& exe = fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli") {
        std::vector<std::string> all{"encode"};
        all.insert(all.end(), args.begin(), args.end());
        return testing::runProgram(exe, all);
    }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // EXPECT_TRUE is used here rather than ASSERT_TRUE because gtest's ASSERT macros return void
    // and cannot be used in a function that returns a value. A failed save is reported and the
    // path is returned anyway.
    std::string saveDocument(const std::string& name, const BadgeProject& project) {
        EXPECT_TRUE(saveDocFile(file(name), project).ok());
        return file(name);
    }

    // The image the core makes from the same document with the same glyph files.
    std::string coreImage(const std::string& doc, Language language, const fs::path& folder,
                          EncodedBadge& encoded, std::vector<std::string>& messages) {
        // The recording prompt collects every message the loader and encoder would show, so the
        // test can require each one to appear in the program's standard error.
        RecordingPrompt prompt;
        BadgeProject project;
        loadDocFile(doc, project, prompt);
        BadgeEncoder encoder(folder, prompt);
        // encode() fills the sequence and cell count that the program's JSON summary must repeat.
        // image() is read only after this call.
        encoded = encoder.encode(project, language);
        messages = prompt.messages;
        // Exactly DeviceImage::kSize bytes are copied, which is the size the program's output file
        // must have, so the two can be compared as whole strings.
        const auto* data = reinterpret_cast<const char*>(encoder.image().data());
        return std::string(data, data + DeviceImage::kSize);
    }

    testing::TempFolder dir_;
};

// Builds a project that touches most fields. It has texts in slots 1, 2, 4 and 6 with tilde
// escapes, a changed speed for slot 2 and action for slot 4, pictures in both picture slots 7 and
// 8, and a run sequence containing a tilde.
BadgeProject mixedProject() {
    BadgeProject p;
    p.text(1) = "Hello ~H~f";
    p.text(2) = "\x93\xFA\x96\x7B ~B\x8C\xEA~R\x8C\xEA ~2\x82\xA0 \xB1\xB2";  // Japanese
    p.text(4) = "\xC7\xD1\xB1\xB9 ~n";                                        // Korean
    p.text(6) = "~3\xD6\xD0\xCE\xC4~+";                                       // Chinese
    p.speed(2) = 0;
    p.action(4) = 3;
    // A 40 x 16 picture with one lit pixel per column, on row x % 16. For example, x = 17 lights
    // row 1, so the diagonal starts over every 16 columns.
    SlotPicture picture(40, 16, SlotPicture::kOff);
    for (int x = 0; x < 40; ++x) {
        picture.set(x, x % 16, SlotPicture::kLit);
    }
    p.setPicture(7, picture);
    // A 5-column picture with every pixel lit.
    p.setPicture(8, SlotPicture(5, 16, SlotPicture::kLit));
    p.runSequence = "8642~17";
    return p;
}

// For every language, the file the program writes must equal the core's image, its JSON line must
// carry the core's sequence and cell count, and every message the core raised must appear on
// standard error.
TEST_F(CliEncodeTest, WritesTheImageTheCoreMakes) {
    const std::string doc = saveDocument("mixed.bge", mixedProject());
    for (Language language : kAllLanguages) {
        const std::string suffix(languageInfo(language).suffix);
        const std::string out = file("image-" + suffix + ".bin");
        // The language suffix serves both as the --lang value and in the output name, so each
        // language gets its own image file.
        CliRun run = cli({doc, "--lang", suffix, "--out", out, "--json"});
        EXPECT_EQ(run.status, 0) << suffix << ": " << run.err;
        EncodedBadge encoded;
        std::vector<std::string> messages;
        // The core is pointed at VARNEL_PROGRAM_DIR as its glyph folder, the same folder the
        // default executable draws from, so both sides read the same glyph files.
        std::string expected = coreImage(doc, language, VARNEL_PROGRAM_DIR, encoded, messages);
        EXPECT_EQ(encoded.sequence, "864217");  // "~" counts as 1, already there
        // The summary must be exactly one line holding these two fields, with nothing else on
        // standard output.
        EXPECT_EQ(run.out, "{\"sequence\": \"" + encoded.sequence +
                               "\", \"cells\": " + std::to_string(encoded.cells) + "}\n")
            << suffix;
        const std::string image = fileText(out);
        EXPECT_EQ(image.size(), DeviceImage::kSize) << suffix;
        // EXPECT_TRUE on == is used instead of EXPECT_EQ so that a mismatch does not print two
        // whole binary images.
        EXPECT_TRUE(image == expected) << suffix << ": the images differ";
        // Only presence is checked: the order of the messages and any extra lines on standard
        // error are not compared.
        for (const std::string& m : messages) {
            EXPECT_NE(run.err.find(m), std::string::npos) << suffix << ": " << m;
        }
    }
}

TEST_F(CliEncodeTest, RefusesAnOverLongMessageAndWritesNothing) {
    BadgeProject p;
    p.text(1) = "ok";
    // At 2 header bytes per half-width character this comes to 510 bytes, so slot 5 cannot fit
    // even though slot 1 is tiny.
    p.text(5) = std::string(255, '\xB1');  // 255 half-width characters take 510 header bytes
    const std::string doc = saveDocument("long.bge", p);

    CliRun run = cli({doc, "--lang", "jp", "--out", file("long.bin"), "--json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Message 5 is too long for the badge."), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // The refusal must come before the output is created, not after a partial write.
    EXPECT_FALSE(fs::exists(file("long.bin")));

    // An image already there stays as it was.
    std::ofstream(file("old.bin")) << "old image";
    // The same refusal without --json must not truncate or replace a file already at the output
    // path.
    run = cli({doc, "--lang", "jp", "--out", file("old.bin")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(fileText(file("old.bin")), "old image");

    // Under English 255 ASCII characters are one header byte each, and do not fit either.
    p.text(5) = std::string(255, 'A');
    const std::string ascii = saveDocument("ascii.bge", p);
    // long.bin is still absent here, so a status of 2 alone does not show that nothing was
    // written. The test only checks the status and the message for this case.
    run = cli({ascii, "--lang", "en", "--out", file("long.bin")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Message 5 is too long for the badge."), std::string::npos);
}

// The glyph files a document needs are looked at before anything is written: each that cannot
// be read is named once, with why, and nothing is written (a FIFO is refused at once, not waited
// on).  A file the messages do not need may be missing.
TEST_F(CliEncodeTest, GlyphFilesTheMessagesNeedAreCheckedFirst) {
    using testing::GlyphFileFault;
    // A case spoils one glyph file in one way for one text. The refused flag says whether the text
    // needs that file, and therefore whether the encode must stop with status 1.
    struct Case {
        const char* language;
        const char* text;
        const char* file;
        GlyphFileFault fault;
        bool refused;
    };
    const Case cases[] = {
        // A kanji (ms1.bin, set 1) and a picture, four times each.
        {"jp", "\x88\x9F~+\x88\x9F~+\x88\x9F~+\x88\x9F~+", "JAPANESE/ms1.bin",
         GlyphFileFault::Missing, true},
        {"jp", "\x88\x9F~+", "12 PICTURE.bin", GlyphFileFault::Fifo, true},
        {"jp", "\x88\x9F~+", "JAPANESE/ms1.bin", GlyphFileFault::Folder, true},
        // "~2" switches to set 2: its double-byte file is needed, set 1's is not.
        {"jp", "~2\x88\x9F", "JAPANESE/ms mingchao.bin", GlyphFileFault::Fifo, true},
        {"jp", "~2\x88\x9F", "JAPANESE/ms1.bin", GlyphFileFault::Missing, false},
        // Half-width katakana come from ASCII.bin.
        {"jp", "\xB1\xB2", "JAPANESE/ASCII.bin", GlyphFileFault::Missing, true},
        // Korean's file is no Japanese text's business.
        {"jp", "A\x88\x9F", "KOREAN/gulrim.bin", GlyphFileFault::Missing, false},
        // Accented letters and Cyrillic come from the single-byte files of their code pages.
        {"en", "caf\xE9", "ENGLISH/CP1252.bin", GlyphFileFault::Missing, true},
        {"ru", "\xCF\xF0\xE8", "RUSSIAN/CP1251.bin", GlyphFileFault::Fifo, true},
        {"en", "plain", "ENGLISH/CP1252.bin", GlyphFileFault::Missing, false},
    };
    // A counter gives each case its own program folder and output name, so a file left by one case
    // can never satisfy another.
    int n = 0;
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.language) + " " + c.file + " " + glyphFileFaultName(c.fault);
        testing::GlyphProgramFolder program(dir_ / ("program" + std::to_string(++n)));
        // Only the named file is damaged; every other glyph file in this program folder stays
        // readable.
        program.spoil(c.file, c.fault);
        BadgeProject p;
        p.text(1) = c.text;
        // The same document name is reused in each round; saveDocument overwrites it with this
        // case's text.
        const std::string doc = saveDocument("glyphs.bge", p);
        const std::string out = file("image" + std::to_string(n) + ".bin");
        CliRun run = cli({doc, "--lang", c.language, "--out", out}, program.cli());
        // A FIFO would block a reader that opened it and waited, so a timeout here means the FIFO
        // was opened instead of being refused.
        EXPECT_FALSE(run.timedOut) << what;
        if (!c.refused) {
            EXPECT_EQ(run.status, 0) << what << "\n" << run.err;
            // A file the text does not need must not even produce a warning.
            EXPECT_EQ(run.err, "") << what;
            continue;
        }
        EXPECT_EQ(run.status, 1) << what;
        // The error has three lines: a generic heading, then the spoiled path with the fault's
        // reason, then a closing line in the singular because exactly one file is named.
        EXPECT_EQ(run.err,
                  "varnel-cli encode: Error: Font file not found!\n"
                  "varnel-cli encode: " +
                      program.glyphFile(c.file).string() + ": " +
                      testing::glyphFileFaultReason(c.fault) +
                      "\n"
                      "varnel-cli encode: the messages need this glyph file; nothing "
                      "was written\n")
            << what;
        EXPECT_FALSE(fs::exists(out)) << what;
    }
}

// Every file that cannot be read is named, once, in the order the messages need them.
TEST_F(CliEncodeTest, EachUnreadableGlyphFileIsNamedOnce) {
    // Only the executable is copied, so the glyph folder it looks for next to itself does not
    // exist and every glyph file is missing.
    fs::create_directories(dir_ / "bare");
    fs::copy_file(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli", dir_ / "bare" / "varnel-cli");
    BadgeProject p;
    // The messages need the kanji file and the picture file in slot 1, then the picture file again
    // and the half-width file in slot 2. The expected error names ms1.bin, then the picture file,
    // then ASCII.bin, with the picture file named only once although both messages use it.
    p.text(1) = "A\x88\x9F~+\x88\x9F";
    p.text(2) = "~+\xB1";
    const std::string doc = saveDocument("glyphs.bge", p);
    CliRun run =
        cli({doc, "--lang", "jp", "--out", file("bare.bin")}, dir_ / "bare" / "varnel-cli");
    EXPECT_EQ(run.status, 1);
    // This is where the glyph files are looked for, relative to the executable's folder.
    const fs::path glyphs = dir_ / "bare/system16/_system";
    // With more than one file named, the closing line switches to the plural wording.
    EXPECT_EQ(run.err,
              "varnel-cli encode: Error: Font file not found!\n"
              "varnel-cli encode: " +
                  (glyphs / "JAPANESE/ms1.bin").string() +
                  ": No such file or directory\n"
                  "varnel-cli encode: " +
                  (glyphs / "12 PICTURE.bin").string() +
                  ": No such file or directory\n"
                  "varnel-cli encode: " +
                  (glyphs / "JAPANESE/ASCII.bin").string() +
                  ": No such file or directory\n"
                  "varnel-cli encode: the messages need these glyph files; nothing was "
                  "written\n");
    EXPECT_FALSE(fs::exists(file("bare.bin")));
}

// Encodes with the glyph files shipped beside the real executable and spot-checks that both the
// picture and the character put ink into the image.
TEST_F(CliEncodeTest, DrawsFromTheShippedGlyphFiles) {
    BadgeProject p;
    p.text(1) = "~n\x93\xFA";  // the all-lit picture, then a Japanese character
    const std::string doc = saveDocument("shipped.bge", p);
    CliRun run = cli({doc, "--lang", "jp", "--out", file("shipped.bin")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string image = fileText(file("shipped.bin"));
    ASSERT_EQ(image.size(), DeviceImage::kSize);
    // The test expects the 64 bytes from offset 0xE00 to be all set, which comes from the all-lit
    // picture.
    EXPECT_EQ(image.substr(0xE00, 64), std::string(64, '\xFF'));
    // The 32 bytes that follow must not be all clear, so the Japanese character was drawn from a
    // real glyph and not left blank.
    EXPECT_NE(image.substr(0xE00 + 64, 32), std::string(32, '\0'));
}

TEST_F(CliEncodeTest, ChecksItsArguments) {
    // The document holds a default project saved without an edition, which is why leaving out
    // --lang below is a refusal.
    const std::string doc = saveDocument("plain.bge", BadgeProject());
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // These cases are, in order: no --lang, no --out, an unknown language, an unknown option (all
    // status 2), and a document that does not exist (status 1, an input that cannot be read).
    for (const Case& c : std::vector<Case>{
             {{doc, "--out", file("x.bin")}, 2},
             {{doc, "--lang", "jp"}, 2},
             {{doc, "--lang", "xx", "--out", file("x.bin")}, 2},
             {{doc, "--lang", "jp", "--out", file("x.bin"), "--colour"}, 2},
             {{file("missing.bge"), "--lang", "jp", "--out", file("x.bin")}, 1},
         }) {
        CliRun run = cli(c.args);
        // The argument count is printed to tell the cases apart, since they share one output name.
        EXPECT_EQ(run.status, c.status) << c.args.size() << " " << run.err;
        EXPECT_NE(run.err, "");
        EXPECT_FALSE(fs::exists(file("x.bin")));
    }
    // An empty project is a valid, empty image.
    CliRun run = cli({doc, "--lang", "en", "--out", file("empty.bin"), "--json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "{\"sequence\": \"\", \"cells\": 0}\n");
    EXPECT_EQ(fileText(file("empty.bin")), std::string(DeviceImage::kSize, '\0'));
}

TEST_F(CliEncodeTest, OutputsThatAreNoFilesAreWrittenWhereTheyAre) {
    const std::string doc = saveDocument("out.bge", mixedProject());
    CliRun run = cli({doc, "--lang", "jp", "--out", file("image.bin"), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string image = fileText(file("image.bin"));
    ASSERT_EQ(image.size(), DeviceImage::kSize);
    // This first run to a regular file gives the reference image and JSON line for the runs that
    // follow.
    const std::string summary = run.out;

    // "-" is standard output, which then holds the image alone; the summary goes to stderr.
    run = cli({doc, "--lang", "jp", "--out", "-", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == image) << "standard output holds " << run.out.size() << " bytes";
    // The JSON summary moves to standard error unchanged, so it stays out of the binary stream.
    EXPECT_EQ(run.err, summary);
    // /dev/stdout names the same file: the image stays alone there as well.
    run = cli({doc, "--lang", "jp", "--out", "/dev/stdout", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == image) << "standard output holds " << run.out.size() << " bytes";
    EXPECT_EQ(run.err, summary);

    // A FIFO gets the image and stays a FIFO.
    const fs::path fifo = dir_ / "pipe";
    // Opening a FIFO for writing blocks until a reader opens it, so a reader thread is started
    // before the program runs.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = fileText(fifo); });
    run = cli({doc, "--lang", "jp", "--out", fifo.string()});
    // The join comes after the program exits; by then the reader has seen end-of-file and holds
    // everything written.
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(piped == image);
    // The FIFO must still be a FIFO and not have been replaced by a regular file at the same path.
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A character device node, also through a link, is written and stays a node.
    const fs::path node = dir_ / "null-device";
    // mknod needs privilege; when it fails, the whole device part is skipped instead of failing
    // the test.
    if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        fs::create_symlink(node, dir_ / "device-link");
        // The node is written once directly and once through the symbolic link. Each time it must
        // remain a character device, and the link must remain a link.
        for (const fs::path& out : {node, dir_ / "device-link"}) {
            run = cli({doc, "--lang", "jp", "--out", out.string()});
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(fs::is_character_file(node));
        }
        EXPECT_TRUE(fs::is_symlink(dir_ / "device-link"));
    }

    // A failure names the path and the reason.
    run = cli({doc, "--lang", "jp", "--out", file("missing/image.bin")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "varnel-cli encode: cannot write " + file("missing/image.bin") +
                           ": No such file or directory\n");
}

}  // namespace
}  // namespace varnel
