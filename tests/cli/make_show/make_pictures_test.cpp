// varnel-cli make --picture-text and --picture-file: pictures written from text in an installed
// font and imported from any image, and what is refused with nothing written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/document_file.h"
#include "support/cli_run.h"
#include "support/png_writer.h"
#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;

class MakePicturesTest : public ::testing::Test {
  protected:
    CliRun cli(const std::vector<std::string>& args) {
        return testing::runProgram(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli", args);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    BadgeProject read(const std::string& doc) {
        BadgeProject project;
        RecordingPrompt prompt;
        EXPECT_EQ(loadDocFile(doc, project, prompt), DocumentLoad::Complete);
        return project;
    }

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

TEST_F(MakePicturesTest, TextInAnyScriptBecomesAPicture) {
    const std::string doc = file("text.bge");
    CliRun made = cli({"make", doc, "--picture-text", "7", "Καλημέρα 🙂",
                       "--picture-text", "8", "שלום", "--font", "DejaVu Sans", "--rows", "12"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    const BadgeProject project = read(doc);
    EXPECT_EQ(project.pictureFlags, 0x06);
    for (int slot : {7, 8}) {
        const SlotPicture& picture = project.picture(slot);
        EXPECT_EQ(picture.height(), 16);
        EXPECT_GT(picture.width(), slot == 7 ? 60 : 20);
        // Inside the rows a 12-row badge shows.
        for (int x = 0; x < picture.width(); ++x) {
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
    testing::writeTallPng(image, 64, 32, testing::PngKind::Palette8,
                          [](int x, int) { return x < 32; });
    const std::string doc = file("image.bge");
    CliRun made = cli({"make", doc, "--picture-file", "8", image});
    ASSERT_EQ(made.status, 0) << made.err;
    SlotPicture picture = read(doc).picture(8);
    ASSERT_EQ(picture.width(), 32);
    EXPECT_EQ(litIn(picture, 0, 16), 16 * 16);
    EXPECT_EQ(litIn(picture, 16, 32), 0);

    CliRun inverted = cli({"make", doc, "--picture-file", "8", image, "--invert"});
    ASSERT_EQ(inverted.status, 0) << inverted.err;
    picture = read(doc).picture(8);
    EXPECT_EQ(litIn(picture, 0, 16), 0);
    EXPECT_EQ(litIn(picture, 16, 32), 16 * 16);
}

TEST_F(MakePicturesTest, RefusalsWriteNothing) {
    const std::string wide = file("wide.png");
    testing::writeTallPng(wide, 4001, 32, testing::PngKind::Palette8,
                          [](int, int) { return true; });
    const std::string small = file("small.png");
    testing::writeTallPng(small, 16, 16, testing::PngKind::Palette8,
                          [](int x, int) { return x < 4; });
    const std::string text = file("text.png");
    testing::writeFile(text, "not an image");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--picture-text", "7", "abc", "--font", "No Such Family Varnel"}, "not installed"},
        {{"--picture-text", "7", std::string(400, 'W')}, "2000"},
        {{"--picture-text", "6", "abc"}, "7 or 8"},
        {{"--picture-file", "8", wide}, "2001 columns"},
        {{"--picture-file", "8", text}, "text.png"},
        {{"--picture-file", "8", file("missing.png")}, "missing.png"},
        {{"--picture-file", "7", wide, "--threshold", "300"}, "--threshold"},
        {{"--picture-text", "7", "a", "--picture", "7", small}, "given twice"},
        {{"--dither"}, "--picture-file"},
        {{"--picture-text", "7", "abc", "--rows", "13"}, "--rows"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"make", file("out.bge")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = cli(args);
        EXPECT_EQ(run.status, 2) << c.says << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(file("out.bge"))) << c.says;
    }
}

}  // namespace
}  // namespace varnel
