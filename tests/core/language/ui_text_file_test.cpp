/*
 * Checks how the UI text file is split into numbered caption lines, which of those lines are put
 * onto controls, and where the file is read from. parseUiTexts turns one byte string into a
 * UiTexts indexed by line number. readUiTextFile finds the file under the program folder and
 * splits its bytes the same way. appliedUiTextLines and isAppliedUiTextLine describe the table
 * that maps line numbers to controls, and that table is checked here against builtInUiTexts.
 */
#include "language/ui_text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "language/language_id.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

using namespace std::string_literals;

TEST(UiTextFile, LinesEndOnlyAtCrLf) {
    UiTexts lf = parseUiTexts("Badge\nFile\nOpen");
    EXPECT_EQ(lf[0], "Badge\nFile\nOpen");
    EXPECT_EQ(lf[1], "");

    UiTexts t = parseUiTexts("Badge\r\n\r\nA\rB\r\nC\n\r\nlast");
    EXPECT_EQ(t[0], "Badge");
    EXPECT_EQ(t[1], "");
    EXPECT_EQ(t[2], "A\rB");
    EXPECT_EQ(t[3], "C\n");
    EXPECT_EQ(t[4], "last");
    EXPECT_EQ(t[5], "");

    // A CR LF split by a lone LF ("\r" ends a line only when LF follows it at once).
    UiTexts crcr = parseUiTexts("x\r\r\ny");
    EXPECT_EQ(crcr[0], "x\r");
    EXPECT_EQ(crcr[1], "y");

    // Empty input still yields a full UiTexts in which every line is empty.
    UiTexts empty = parseUiTexts("");
    for (const std::string& line : empty) {
        EXPECT_EQ(line, "");
    }
}

TEST(UiTextFile, LongLinesAreCutAndExtraLinesDropped) {
    std::string text;
    text += std::string(150, 'a') + "\r\n";
    text += std::string(99, 'b') + "\r\n";
    text += "zero\0hidden"s + "\r\n";
    for (int i = 3; i < 120; ++i) {
        text += "line" + std::to_string(i) + "\r\n";
    }
    UiTexts t = parseUiTexts(text);
    EXPECT_EQ(t[0], std::string(99, 'a'));
    EXPECT_EQ(t[1], std::string(99, 'b'));
    EXPECT_EQ(t[2], "zero");
    EXPECT_EQ(t[3], "line3");
    EXPECT_EQ(t[99], "line99");
}

TEST(UiTextFile, AppliedLinesGoToOneControlEach) {
    std::set<std::string_view> controls;
    int previous = -1;
    for (const UiTextLine& entry : appliedUiTextLines()) {
        EXPECT_GT(entry.line, previous);  // the captions are set in line order
        previous = entry.line;
        // Only the Title entry has no control name, and the last check below requires it to come
        // first.
        EXPECT_EQ(entry.control.empty(), entry.place == UiTextPlace::Title);
        EXPECT_TRUE(controls.insert(entry.control).second) << entry.control;
        // Each applied entry carries the built-in caption of its own line, so the two tables must
        // agree line by line.
        EXPECT_EQ(builtInUiTexts()[static_cast<std::size_t>(entry.line)], entry.builtInCaption);
    }
    EXPECT_EQ(appliedUiTextLines().front().place, UiTextPlace::Title);
}

TEST(UiTextFile, AppliedLines) {
    const int headings[] = {1, 8, 13, 15, 17, 30, 36, 43, 47, 49};
    int applied = 0;
    for (int line = -1; line < kUiTextLines; ++line) {
        applied += isAppliedUiTextLine(line) ? 1 : 0;
    }
    EXPECT_EQ(applied, 59 - 10);
    for (int line : headings) {
        EXPECT_FALSE(isAppliedUiTextLine(line)) << line;
    }
    EXPECT_TRUE(isAppliedUiTextLine(0));
    EXPECT_TRUE(isAppliedUiTextLine(58));
    EXPECT_FALSE(isAppliedUiTextLine(59));
}

TEST(UiTextFile, ReadsTheLanguagesFileFromTheProgramFolder) {
    testing::TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    std::filesystem::create_directories(folder / "system16" / "_config");
    // Before the file exists the result is nullopt, not an empty UiTexts.
    EXPECT_EQ(readUiTextFile(folder, Language::Russian), std::nullopt);
    // Binary mode lets the CR LF reach the file unchanged, so it splits as in parseUiTexts.
    std::ofstream(folder / "system16" / "_config" / "mru.dat", std::ios::binary) << "Badge\r\n\r\n";
    std::optional<UiTexts> t = readUiTextFile(folder, Language::Russian);
    ASSERT_TRUE(t);
    EXPECT_EQ((*t)[0], "Badge");
    EXPECT_EQ((*t)[1], "");
}

}  // namespace
}  // namespace varnel
