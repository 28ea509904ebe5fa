#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "common/program_folder.h"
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

class CliPreviewTest : public ::testing::Test {
  protected:
    CliRun cli(const std::vector<std::string>& args) {
        std::vector<std::string> all{"preview"};
        all.insert(all.end(), args.begin(), args.end());
        return testing::runProgram(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli", all);
    }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    std::string saveDocument(const std::string& name, const BadgeProject& project) {
        EXPECT_TRUE(saveDocFile(file(name), project).ok());
        return file(name);
    }

    testing::TempFolder dir_;
};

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
        picture.set(x, x % 16, SlotPicture::kLit);
    }
    p.setPicture(7, picture);
    p.runSequence = "7642513";
    return p;
}

TEST_F(CliPreviewTest, TextPrintsEveryMessageAsTheImageSendWritesShowsIt) {
    const std::string doc = saveDocument("mixed.bge", mixedProject());
    const ByteVector font =
        readWholeFile(programFile(VARNEL_PROGRAM_DIR,
                                  GlyphFontSet::entryName(1, GlyphFontSet::kResidentFont)))
            .value();
    for (Language language : kAllLanguages) {
        const std::string suffix(languageInfo(language).suffix);
        const CliRun run = cli({doc, "--lang", suffix, "--text"});
        EXPECT_EQ(run.status, 0) << suffix << ": " << run.err;
        RecordingPrompt prompt;
        BadgeEncoder encoder(VARNEL_PROGRAM_DIR, prompt);
        const EncodedBadge encoded = encoder.encode(mixedProject(), language);
        std::string expected;
        for (const MessageStrip& strip :
             decodeMessages(encoder.image(), encoded.sequence, ResidentFont(font))) {
            expected += stripText(strip);
        }
        EXPECT_EQ(run.out, expected) << suffix;
    }
}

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
    std::string expected = "message 1 slot 8 speed 2 action E columns 16\n#...............\n";
    for (int row = 1; row < 15; ++row) {
        expected += "................\n";
    }
    expected += "..#.............\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

TEST_F(CliPreviewTest, DrawsAPngAsWideAsTheBadge) {
    const std::string doc = saveDocument("mixed.bge", mixedProject());
    auto pngSize = [](const std::string& path) {
        const std::string bytes = fileText(path);
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
        auto be32 = [&bytes](std::size_t at) {
            return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
                   (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
                   (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint8_t(bytes[at + 3]);
        };
        return std::make_pair(be32(16), be32(20));
    };
    CliRun run = cli({doc, "--lang", "jp", "--out", file("narrow.png"), "--width", "32"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("drawn to"), std::string::npos);
    run = cli({doc, "--lang", "jp", "--out", file("wide.png"), "--width", "96"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = cli({doc, "--lang", "jp", "--out", file("default.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto narrow = pngSize(file("narrow.png"));
    const auto wide = pngSize(file("wide.png"));
    const auto standard = pngSize(file("default.png"));
    // Narrower lines: more of them.
    EXPECT_GT(narrow.second, standard.second);
    EXPECT_GT(standard.second, wide.second);
    EXPECT_GE(wide.first, 96U * 5);
}

TEST_F(CliPreviewTest, RefusalsAndUsageErrorsWriteNothing) {
    BadgeProject p;
    p.text(1) = "ok";
    p.text(5) = std::string(255, '\xB1');  // 510 header bytes under Japanese
    const std::string doc = saveDocument("long.bge", p);
    std::ofstream(file("old.png")) << "old";

    CliRun run = cli({doc, "--lang", "jp", "--out", file("old.png")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Message 5 is too long for the badge."), std::string::npos) << run.err;
    EXPECT_EQ(fileText(file("old.png")), "old");
    run = cli({doc, "--lang", "jp", "--text"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");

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
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(file("x.png")));
    }
}

TEST_F(CliPreviewTest, SaysWhereTheBadgeStopsShowingAMessage) {
    BadgeProject p;
    p.text(3) = "caf\xE9 au lait";
    const std::string doc = saveDocument("cafe.bge", p);
    const CliRun run = cli({doc, "--lang", "en", "--text"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("message 1 (slot 3): the badge shows nothing from text byte 4 on"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "message 1 slot 3 speed 5 action B columns 18");
}

}  // namespace
}  // namespace varnel
