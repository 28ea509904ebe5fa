/*
 * Checks PreviewBuilder against the encoder: a preview must be built from the same device image
 * that the send path writes, decoded into one strip per shown message. A refused project still
 * shows the messages that fit on their own. Unreadable glyph files are named in glyphProblems
 * while the strips draw whatever the files give. The harness supplies the glyph folder, the
 * encoder and a project.
 */
#include "preview/project_preview.h"

#include <gtest/gtest.h>

#include "common/program_folder.h"
#include "core/encoder/encoder_harness.h"
#include "encoder/message_size.h"
#include "preview/image_decoder.h"

namespace varnel {
namespace {

using testing::Bytes;

class ProjectPreviewTest : public testing::EncoderHarness {
  protected:
    // The builder reads its glyph files from the harness's folder, the same folder the encoder
    // uses.
    PreviewBuilder builder{folder.path()};
};

TEST_F(ProjectPreviewTest, DecodesTheVeryImageSendWrites) {
    project.text(1) = "Hi ~H\x88\x9F~f\xB1";
    project.text(4) = "~B\x88\x9F~R\x88\xA0";
    project.setPicture(8, SlotPicture(20, 16, SlotPicture::kLit));
    project.runSequence = "841";
    // The builder keeps no state from one build to the next that would change the image.
    builder.build(BadgeProject(), Language::Korean);
    const ProjectPreview preview = builder.build(project, Language::Japanese);
    const EncodedBadge encoded = encoder.encode(project, Language::Japanese);

    ASSERT_EQ(encoded.refusal, "");
    EXPECT_EQ(preview.shownSequence, "841");
    EXPECT_EQ(preview.cells, encoded.cells);
    // Compares the whole image, all kSize bytes.
    EXPECT_TRUE(std::equal(builder.image().data(), builder.image().data() + DeviceImage::kSize,
                           encoder.image().data()));
    const Bytes font = entryBytes(1, GlyphFontSet::kResidentFont, 0, ResidentFont::kFileSize);
    const auto strips = decodeMessages(encoder.image(), "841", ResidentFont(font));
    ASSERT_EQ(preview.strips.size(), 3U);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(preview.strips[k].columns, strips[k].columns) << k;
    }
    EXPECT_TRUE(preview.glyphProblems.empty());
}

TEST_F(ProjectPreviewTest, ARefusedProjectStillShowsTheMessagesThatFitByThemselves) {
    project.text(1) = "first";
    project.text(2) = std::string(130, '\xB1');  // 260 header bytes
    project.text(3) = "third";
    ProjectPreview preview = builder.build(project, Language::Japanese);
    EXPECT_EQ(preview.capacity.refusal, messageTooLongText(2));
    EXPECT_EQ(preview.capacity.refusedSlot, 2);
    // Slot 2 alone is too long, so it drops out of the shown sequence while 1 and 3 stay.
    EXPECT_EQ(preview.shownSequence, "13");
    ASSERT_EQ(preview.strips.size(), 2U);
    EXPECT_EQ(preview.strips[1].slot, '3');
    // Five letters at 6 columns each give 30 columns.
    EXPECT_EQ(preview.strips[1].width(), 5 * 6);

    // Too many cells: the messages are taken in order as long as their cells fit.
    std::string kanji;
    for (int i = 0; i < 125; ++i) {
        kanji += "\x88\x9F";
    }
    project = BadgeProject();
    for (int slot = 1; slot <= 6; ++slot) {
        project.text(slot) = kanji;
    }
    // Each picture is 2000 columns wide, which is 125 cells of 16 columns.
    project.setPicture(7, SlotPicture(2000, 16));
    project.setPicture(8, SlotPicture(2000, 16));
    preview = builder.build(project, Language::Japanese);
    EXPECT_EQ(preview.capacity.refusal, kDoesNotFitText);
    EXPECT_EQ(preview.capacity.refusedSlot, 8);  // 6 x 125 + 125 = 875, then 1000
    // Messages are taken in order until one does not fit, so slot 8 is left out and the shown
    // cells stay at 875.
    EXPECT_EQ(preview.shownSequence, "1234567");
    EXPECT_EQ(preview.cells, 875);
}

TEST_F(ProjectPreviewTest, UnreadableGlyphFilesAreNamedOnceAndNothingIsShown) {
    // The Korean glyph file is removed and the resident font is cut to 100 bytes, giving one
    // missing file and one short file.
    std::filesystem::remove(
        programFile(folder.path(), GlyphFontSet::entryName(1, GlyphFontSet::kKorean)));
    std::filesystem::resize_file(
        programFile(folder.path(), GlyphFontSet::entryName(1, GlyphFontSet::kResidentFont)), 100);
    project.text(1) = "A\xB0\xA1\xB0\xA2";
    const ProjectPreview preview = builder.build(project, Language::Korean);
    // Each file is named once even though the text holds two Korean units; the missing file is
    // listed before the short one.
    ASSERT_EQ(preview.glyphProblems.size(), 2U);
    EXPECT_NE(preview.glyphProblems[0].find("gulrim.bin: missing"), std::string::npos);
    EXPECT_NE(preview.glyphProblems[1].find("efont12_thin.bin: too short"), std::string::npos);
    ASSERT_EQ(preview.strips.size(), 1U);
    // 'A' takes 6 columns and the two units after it take 16 each, 38 in all.
    EXPECT_EQ(preview.strips[0].width(), 6 + 32);
    // 'A' lies past the 100 bytes that are there: it shows dark.
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(preview.strips[0].columns[std::size_t(column)], 0);
    }
}

}  // namespace
}  // namespace varnel
