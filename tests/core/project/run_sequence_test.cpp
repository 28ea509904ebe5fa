/*
 * Tests the run-sequence helpers: cleanRunSequence turns typed field text into the kept sequence,
 * sendSequence picks the slots a badge is sent in play order, and slotsLeftOutOfRun names slots
 * that would play but that the run never reaches. Projects are built directly, with runSequence
 * and enableMask set by hand to cover values a document can bring uncleaned.
 */
#include "project/run_sequence.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(CleanRunSequence, FollowsTheFieldRule) {
    struct Case {
        const char* typed;
        const char* cleaned;
    };
    // Going by these cases, each character outside 1 to 8 becomes 1 and later repeats are dropped:
    // "2~2" gives 2, then 1, then a repeated 2, so "21".
    for (Case c :
         {Case{"", "12345678"}, Case{"9a3", "13"}, Case{"11", "1"}, Case{"87654321", "87654321"},
          Case{"3321", "321"}, Case{"0", "1"}, Case{"2~2", "21"}, Case{"\xA1\x01", "1"}}) {
        EXPECT_EQ(cleanRunSequence(c.typed), c.cleaned) << c.typed;
    }
}

BadgeProject projectWithTexts(std::initializer_list<int> slots) {
    BadgeProject p;
    for (int s : slots) {
        p.text(s) = "x";
    }
    return p;
}

TEST(SendSequence, KeepsFilledEnabledSlotsInRunOrder) {
    BadgeProject p = projectWithTexts({1, 3});
    EXPECT_EQ(sendSequence(p), "13");
    // 0xFE clears bit 0, switching off slot 1; bit n-1 stands for slot n.
    p.enableMask = 0xFE;
    EXPECT_EQ(sendSequence(p), "3");
    p.runSequence = "31";
    p.enableMask = 0xFF;
    EXPECT_EQ(sendSequence(p), "31");
}

TEST(SendSequence, EmptySlotInRunSequenceGivesNothing) {
    BadgeProject p = projectWithTexts({1});
    // The run names only the empty slot 2, so the filled slot 1 is not sent either.
    p.runSequence = "2";
    EXPECT_EQ(sendSequence(p), "");
}

TEST(SendSequence, PictureSlotsNeedAFlaggedPictureWithColumns) {
    BadgeProject p;
    EXPECT_EQ(sendSequence(p), "");  // both picture slots on, neither holds a picture
    p.setPicture(8, SlotPicture(16, 16));
    EXPECT_EQ(sendSequence(p), "8");
    p.setPicture(7, SlotPicture(0, 16));  // a zero-wide load sets the flag but has no column
    EXPECT_EQ(sendSequence(p), "8");
    // 0x7F clears slot 8's bit, leaving no picture that can play.
    p.enableMask = 0x7F;
    EXPECT_EQ(sendSequence(p), "");
}

TEST(SendSequence, UncleanedRunSequenceStillGivesEachSlotOnce) {
    BadgeProject p = projectWithTexts({1, 2, 3});
    // 9 and a both count as 1; the second 3 and the second 2 are dropped, giving "132".
    p.runSequence = "9a3322";  // as a document can bring it
    EXPECT_EQ(sendSequence(p), "132");
}

}  // namespace
}  // namespace varnel

namespace varnel {
namespace {

// Slots that hold something and are on, but that the run sequence never reaches.
TEST(SlotsLeftOutOfRun, OnlySlotsABadgeWouldOtherwisePlay) {
    struct Case {
        const char* what;
        std::string run;
        std::uint8_t mask;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"every slot in the run", "12345678", 0xFF, {}},
        {"3 and the picture of 8 left out", "1", 0xFF, {3, 8}},
        {"left out but switched off", "1", 0x7B, {}},
        {"an empty slot left out is nothing", "138", 0xFF, {}},
        {"uncleaned: '9' counts as 1", "9a", 0xFF, {3, 8}},
        {"empty run plays all", "", 0xFF, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BadgeProject p;
        p.text(1) = "a";
        p.text(3) = "b";
        p.setPicture(7, SlotPicture(0, 16));  // flagged, but no column: nothing to play
        p.setPicture(8, SlotPicture(4, 16));
        p.runSequence = c.run;
        p.enableMask = c.mask;
        EXPECT_EQ(slotsLeftOutOfRun(p), c.left);
    }
}

}  // namespace
}  // namespace varnel
