#include "preview/preview_settings.h"

#include <gtest/gtest.h>

#include "files/parameter_file.h"
#include "preview/scroll_pace.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

using testing::TempFolder;

TEST(PreviewSettingsTest, TheWidthLivesInAFileOfItsOwnBesideTheParameterFile) {
    TempFolder folder;
    const std::filesystem::path file = previewSettingsPath(folder.path());
    EXPECT_EQ(file.parent_path(), ParameterFile(folder.path()).path().parent_path());
    EXPECT_NE(file.filename(), kParameterFileName);

    EXPECT_EQ(readBadgeWidth(file), 48);  // missing: the default
    for (int width : scroll::kBadgeWidths) {
        ASSERT_TRUE(saveBadgeWidth(file, width));
        EXPECT_EQ(readBadgeWidth(file), width);
    }
    EXPECT_EQ(testing::fileText(file), "BadgeWidth=96\n");
    EXPECT_FALSE(saveBadgeWidth(file, 50));
    EXPECT_EQ(readBadgeWidth(file), 96);
    EXPECT_FALSE(std::filesystem::exists(folder / kParameterFileName));
}

TEST(PreviewSettingsTest, AnythingButAnOfferedWidthReadsAsTheDefault) {
    TempFolder folder;
    const std::filesystem::path file = folder / "preview.ini";
    for (const char* content :
         {"", "BadgeWidth=", "BadgeWidth=50\n", "BadgeWidth=64x", "BadgeWidth=-64", "badgewidth=64",
          "BadgeWidth=64\nmore", "BadgeWidth=99999999999999999999"}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(readBadgeWidth(file), 48) << content;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "BadgeWidth=32\r\n";
    EXPECT_EQ(readBadgeWidth(file), 32);
    // A folder where the file should be reads as the default too.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(readBadgeWidth(file), 48);
    EXPECT_FALSE(saveBadgeWidth(file, 64));
}

}  // namespace
}  // namespace varnel
