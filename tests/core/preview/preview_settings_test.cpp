/*
 * Checks that the preview's badge width is kept in a settings file of its own, apart from the
 * parameter file. Saving accepts only the widths in scroll::kBadgeWidths; any other value fails
 * and leaves the stored width alone. Reading gives 48 when the file is missing or is a folder, and
 * also when it holds anything but one exact BadgeWidth line with an offered width. A per-user
 * SettingsFolder reads the program folder's file as a default but writes only into the user
 * folder.
 */
#include "preview/preview_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "files/parameter_file.h"
#include "preview/scroll_pace.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

using testing::TempFolder;

TEST(PreviewSettingsTest, TheWidthLivesInAFileOfItsOwnBesideTheParameterFile) {
    TempFolder folder;
    const SettingsFolder settings = SettingsFolder::portable(folder.path());
    const std::filesystem::path file = folder / kPreviewSettingsFileName;

    EXPECT_EQ(readBadgeWidth(settings), 48);  // missing: the default
    // Each offered width must save and read back; the file ends holding the last of them, 96.
    for (int width : scroll::kBadgeWidths) {
        ASSERT_TRUE(saveBadgeWidth(settings, width));
        EXPECT_EQ(readBadgeWidth(settings), width);
    }
    EXPECT_EQ(testing::fileText(file), "BadgeWidth=96\n");
    // 50 is not an offered width, so the save fails and 96 stays.
    EXPECT_FALSE(saveBadgeWidth(settings, 50));
    EXPECT_EQ(readBadgeWidth(settings), 96);
    // Saving the width never creates the parameter file.
    EXPECT_FALSE(std::filesystem::exists(folder / kParameterFileName));
}

TEST(PreviewSettingsTest, AnInstalledProgramKeepsTheWidthInTheUsersFolder) {
    TempFolder program;
    TempFolder user;
    std::ofstream(program / kPreviewSettingsFileName) << "BadgeWidth=64\n";
    const SettingsFolder settings = SettingsFolder::perUser(program.path(), user.path());
    EXPECT_EQ(readBadgeWidth(settings), 64);  // the program folder's file serves as default
    ASSERT_TRUE(saveBadgeWidth(settings, 32));
    EXPECT_EQ(readBadgeWidth(settings), 32);
    EXPECT_EQ(testing::fileText(user / kPreviewSettingsFileName), "BadgeWidth=32\n");
    EXPECT_EQ(testing::fileText(program / kPreviewSettingsFileName), "BadgeWidth=64\n");
}

TEST(PreviewSettingsTest, AnythingButAnOfferedWidthReadsAsTheDefault) {
    TempFolder folder;
    const std::filesystem::path file = folder / "preview.ini";
    // Empty, blank, unoffered, trailing-text, signed, lower-case, extra-line and overflowing
    // values each read as 48.
    for (const char* content :
         {"", "BadgeWidth=", "BadgeWidth=50\n", "BadgeWidth=64x", "BadgeWidth=-64", "badgewidth=64",
          "BadgeWidth=64\nmore", "BadgeWidth=99999999999999999999"}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(readBadgeWidth(file), 48) << content;
    }
    // A CRLF line ending is accepted.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "BadgeWidth=32\r\n";
    EXPECT_EQ(readBadgeWidth(file), 32);
    // A folder where the file should be reads as the default too.
    std::filesystem::remove(file);
    // A folder at the file's path reads as the default, and saving onto it fails.
    std::filesystem::create_directory(file);
    EXPECT_EQ(readBadgeWidth(file), 48);
    EXPECT_FALSE(saveBadgeWidth(file, 64));
}

}  // namespace
}  // namespace varnel
