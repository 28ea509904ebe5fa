// varnel-cli make --picture-text and --picture-file: pictures written from text in an installed
// font and imported from any image, and what is refused with nothing written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/document_file.h"
#include "support/cli_run.h"
#include "support/hostile_pictures.h"
#include "support/png_writer.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;

// Unlike the encode fixture, cli() here adds no verb, so each test names "make" itself.
class MakePicturesTest : public ::testing::Test {
  protected:
    CliRun cli(const std::vector<std::string>& args) {
        return testing::runProgram(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli", args);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    // Loads a document and requires a complete load. EXPECT_EQ is used because an ASSERT macro
    // cannot be used in a function that returns a project.
    BadgeProject read(const std::string& doc) {
        BadgeProject project;
        RecordingPrompt prompt;
        EXPECT_EQ(loadDocFile(doc, project, prompt), DocumentLoad::Complete);
        return project;
    }

    // Counts lit pixels over every row in the half-open column range [x0, x1). For a 16-row
    // picture, litIn(p, 0, 16) can reach at most 16 * 16 = 256.
    static int litIn(const SlotPicture& picture, int x0, int x1) {
        int lit = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = x0; x < x1; ++x) {
                lit += picture.isLit(x, y) ? 1 : 0;
            }
        }
        return lit;
    }

    testing::TempFolder dir_;
};

// Two pictures are made in one call, from Greek with an emoji and from Hebrew, in a named font
// limited to 12 rows.
TEST_F(MakePicturesTest, TextInAnyScriptBecomesAPicture) {
    const std::string doc = file("text.bge");
    CliRun made = cli({"make", doc, "--picture-text", "7", "Καλημέρα 🙂",
                       "--picture-text", "8", "שלום", "--font", "DejaVu Sans", "--rows", "12"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    const BadgeProject project = read(doc);
    // Slot 8 alone gives 0x04 in another test, so 0x06 here means that both slot 7 and slot 8 hold
    // a picture.
    EXPECT_EQ(project.pictureFlags, 0x06);
    for (int slot : {7, 8}) {
        const SlotPicture& picture = project.picture(slot);
        // The picture is always 16 rows tall; --rows only limits where ink may go.
        EXPECT_EQ(picture.height(), 16);
        EXPECT_GT(picture.width(), slot == 7 ? 60 : 20);
        // Inside the rows a 12-row badge shows.
        for (int x = 0; x < picture.width(); ++x) {
            // Twelve rows centred in 16 leave (16 - 12) / 2 = 2 rows dark at the top and 2 at the
            // bottom, so rows 0, 1, 14 and 15 must have no ink.
            for (int y : {0, 1, 14, 15}) {
                EXPECT_FALSE(picture.isLit(x, y)) << slot << ": " << x << "," << y;
            }
        }
        // Ink at both ends: the text is cut to what it draws.
        EXPECT_GT(litIn(picture, 0, 2), 0) << slot;
        EXPECT_GT(litIn(picture, picture.width() - 2, picture.width()), 0) << slot;
    }
}

TEST_F(MakePicturesTest, ImagesAreImportedByThreshold) {
    // 64 x 32: a dark left half, a mid-grey right half.
    const std::string image = file("halves.png");
    // The image is 64 x 32, with pixels for x < 32 dark and the rest mid-grey.
    testing::writeTallPng(image, 64, 32, testing::PngKind::Palette8,
                          [](int x, int) { return x < 32; });
    const std::string doc = file("image.bge");
    CliRun made = cli({"make", doc, "--picture-file", "8", image});
    ASSERT_EQ(made.status, 0) << made.err;
    SlotPicture picture = read(doc).picture(8);
    // The picture is scaled to 16 rows tall, halving 32 rows and so also halving 64 columns to 32.
    ASSERT_EQ(picture.width(), 32);
    // All 16 x 16 = 256 pixels of the left half light, and the grey half stays dark at the default
    // threshold.
    EXPECT_EQ(litIn(picture, 0, 16), 16 * 16);
    EXPECT_EQ(litIn(picture, 16, 32), 0);

    // --invert swaps the halves: the dark half is now off and the grey half fully lit.
    CliRun inverted = cli({"make", doc, "--picture-file", "8", image, "--invert"});
    ASSERT_EQ(inverted.status, 0) << inverted.err;
    picture = read(doc).picture(8);
    EXPECT_EQ(litIn(picture, 0, 16), 0);
    EXPECT_EQ(litIn(picture, 16, 32), 16 * 16);
}

TEST_F(MakePicturesTest, RefusalsWriteNothing) {
    const std::string wide = file("wide.png");
    // 4001 columns at 32 rows, scaled to 16 rows, comes to 4001 * 16 / 32 = 2000.5, that is 2001
    // columns. This is one column more than the 2000 that the long-text case names as the limit.
    testing::writeTallPng(wide, 4001, 32, testing::PngKind::Palette8,
                          [](int, int) { return true; });
    const std::string small = file("small.png");
    testing::writeTallPng(small, 16, 16, testing::PngKind::Palette8,
                          [](int x, int) { return x < 4; });
    const std::string text = file("text.png");
    testing::writeFile(text, "not an image");
    // A picture file that cannot be read is an input not read as written (1); the rest is the
    // command line's (2).
    struct Case {
        std::vector<std::string> args;
        std::string says;
        int status;
    };
    // Each case gives the extra arguments, a piece of text the error must contain, and the
    // expected status.
    const std::vector<Case> cases = {
        {{"--picture-text", "7", "abc", "--font", "No Such Family Varnel"}, "not installed", 2},
        {{"--picture-text", "7", std::string(400, 'W')}, "2000", 2},
        {{"--picture-text", "6", "abc"}, "7 or 8", 2},
        {{"--picture-file", "8", wide}, "2001 columns", 1},
        {{"--picture-file", "8", text}, "text.png", 1},
        {{"--picture-file", "8", file("missing.png")}, "missing.png", 1},
        {{"--picture-file", "9", small}, "7 or 8", 2},
        {{"--picture-file", "7", wide, "--threshold", "300"}, "--threshold", 2},
        {{"--picture-text", "7", "a", "--picture", "7", small}, "given twice", 2},
        {{"--dither"}, "--picture-file", 2},
        {{"--picture-text", "7", "abc", "--rows", "13"}, "--rows", 2},
    };
    for (const Case& c : cases) {
        // Every case writes to the same document, and out.bge must never be created.
        std::vector<std::string> args = {"make", file("out.bge")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = cli(args);
        EXPECT_EQ(run.status, c.status) << c.says << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(file("out.bge"))) << c.says;
    }
}

// Files made to hurt: sizes claimed over a few hundred bytes, files cut short, drawings that
// reach for other files or expand without end.  Each is refused before it is decoded, through
// either option, as an input not read as written, with the file named; nothing is written.
TEST_F(MakePicturesTest, HostilePicturesAreRefusedAsInputsNotRead) {
    // A 300 x 200 pattern is encoded as a baseline JPEG, a progressive JPEG and a BMP; whole
    // copies of each must load later in the test.
    const QImage photo = testing::patternImage(300, 200);
    const QByteArray jpeg = testing::encodedPicture(photo, "jpg");
    const QByteArray progressive = testing::encodedPicture(photo, "jpg", true);
    const QByteArray gif = testing::gifPicture(300, 50, [](int x, int y) { return x == y; });
    const QByteArray bmp = testing::encodedPicture(photo, "bmp");
    // A FIFO named like a PNG. An SVG that refers to it must be refused without opening it, since
    // opening it would block.
    ASSERT_EQ(::mkfifo(file("fifo.png").c_str(), 0600), 0);
    // A real, readable PNG, so that an SVG referring to it is refused for the reference itself and
    // not because the target fails to decode.
    testing::writeFile(file("secret.png"), testing::encodedPicture(photo, "png").toStdString());
    // Builds an SVG image element whose href is the given path or data URI.
    auto image = [](const std::string& path) {
        return QByteArray::fromStdString("<image width='64' height='32' xlink:href='" + path +
                                         "'/>");
    };
    struct Case {
        std::string name;
        QByteArray bytes;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"claims-30000.jpg", testing::withJpegSize(progressive, 30000, 30000), "progressive JPEG"},
        {"claims-2000x60000.jpg", testing::withJpegSize(progressive, 2000, 60000),
         "progressive JPEG"},
        {"half.jpg", jpeg.left(jpeg.size() / 2), "ends before"},
        {"tenth.jpg", jpeg.left(jpeg.size() / 10), "ends before"},
        {"half-progressive.jpg", progressive.left(progressive.size() / 2), "ends before"},
        {"half.gif", gif.left(gif.size() / 2), "ends before"},
        {"half.bmp", bmp.left(bmp.size() / 2), "ends before"},
        {"file.svg", testing::svgDrawing(image(file("secret.png"))), "refers to another file"},
        {"fifo.svg", testing::svgDrawing(image(file("fifo.png"))), "refers to another file"},
        {"relative.svg", testing::svgDrawing(image("secret.png")), "refers to another file"},
        {"entities.svg", testing::svgEntityBomb(), "entities"},
        {"entity-uses.svg", testing::svgManyEntityUses(), "entities"},
        {"bomb.svgz",
         testing::gzipped(testing::svgDrawing("<!--" + QByteArray(16 << 20, ' ') + "-->")),
         "uncompressed"},
        {"embedded.svg",
         testing::svgDrawing(image("data:image/png;base64," +
                                   testing::pngHeaderBomb(7000, 7000).toBase64().toStdString())),
         "embedded"},
    };
    for (const Case& c : cases) {
        testing::writeFile(file(c.name), c.bytes.toStdString());
        // Both option spellings must refuse the file the same way, with status 1.
        for (const char* option : {"--picture", "--picture-file"}) {
            const CliRun run = cli({"make", file("out.bge"), option, "8", file(c.name)});
            EXPECT_EQ(run.status, 1) << c.name << " " << option << ": " << run.err;
            // The path must appear in double quotes in the error.
            EXPECT_NE(run.err.find("\"" + file(c.name) + "\""), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
            EXPECT_FALSE(fs::exists(file("out.bge"))) << c.name << " " << option;
        }
    }

    // What they were made from reads, and so does a drawing with text, its own parts and an
    // embedded picture.
    const QByteArray blackSquare = testing::encodedPicture(testing::patternImage(8, 8), "png");
    // The same sources, left whole, must load. The says field is left empty because it is not
    // checked here.
    const std::vector<Case> valid = {
        {"whole.jpg", jpeg, ""},
        {"whole-progressive.jpg", progressive, ""},
        {"whole.gif", gif, ""},
        {"whole.bmp", bmp, ""},
        {"text.svg", testing::svgDrawing("<text x='36' y='24' font-size='20'>Hi</text>"), ""},
        {"parts.svg",
         testing::svgDrawing(
             "<defs><rect id='r' width='4' height='4'/></defs>"
             "<use xlink:href='#r' x='40'/>" +
             image("data:image/png;base64," + blackSquare.toBase64().toStdString())),
         ""},
        {"small.svgz", testing::gzipped(testing::svgDrawing("")), ""},
    };
    for (const Case& c : valid) {
        testing::writeFile(file(c.name), c.bytes.toStdString());
        for (const char* option : {"--picture", "--picture-file"}) {
            const CliRun run = cli({"make", file("out.bge"), option, "8", file(c.name)});
            EXPECT_EQ(run.status, 0) << c.name << " " << option << ": " << run.err;
            EXPECT_TRUE(read(file("out.bge")).holdsPicture(8)) << c.name << " " << option;
            // The document is removed between rounds so that holdsPicture reflects only this
            // round's import.
            fs::remove(file("out.bge"));
        }
    }
}

}  // namespace
}  // namespace varnel
