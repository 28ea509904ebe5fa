#include "imageio/picture_refusals.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "imageio/picture_file.h"

namespace varnel {
namespace {

// Every reason is found again from its English sentence with its own arguments, also where a
// shorter wording would fit too ("… more than %1" against "… more than %1 elements") and where
// an argument holds the words of another wording.
TEST(PictureRefusalsTest, EveryReasonIsFoundAgainWithItsArguments) {
    for (const std::string& key : pictureRefusalKeys()) {
        const std::vector<std::string> args = {"12 MiB", "a b: c", "7", "40"};
        const std::string english = pictureRefusal(key, args);
        const std::optional<MatchedRefusal> found = matchPictureRefusal(english);
        ASSERT_TRUE(found) << english;
        EXPECT_EQ(found->key, key) << english;
        // Made again from what was found, the sentence is the same.
        EXPECT_EQ(pictureRefusal(found->key, found->args), english) << key;
    }
    const std::optional<MatchedRefusal> elements =
        matchPictureRefusal(pictureRefusal("drawing.elements", {"100000"}));
    ASSERT_TRUE(elements);
    EXPECT_EQ(elements->key, "drawing.elements");
    EXPECT_EQ(elements->args, std::vector<std::string>{"100000"});
    EXPECT_FALSE(matchPictureRefusal("Permission denied"));
    EXPECT_FALSE(matchPictureRefusal(""));
}

// A refused file's message is one wording around another, and both are found.
TEST(PictureRefusalsTest, AFileMessageHoldsItsReason) {
    QByteArray svg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                   R"(<image href="data:image/png;base64,iVBORw0KGgo=" width="8" height="8"/>)"
                   R"(</svg>)");
    QBuffer device(&svg);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    const DecodedPicture decoded = decodePicture(device, QStringLiteral("/x/cut \"a\".svg"));
    const std::optional<MatchedRefusal> outer = matchPictureRefusal(decoded.error);
    ASSERT_TRUE(outer) << decoded.error;
    EXPECT_EQ(outer->key, "file");
    EXPECT_EQ(outer->args[0], "/x/cut \"a\".svg");
    const std::optional<MatchedRefusal> inner = matchPictureRefusal(outer->args[1]);
    ASSERT_TRUE(inner) << outer->args[1];
    EXPECT_EQ(inner->key, "drawing.embedded-unreadable");
    const std::optional<MatchedRefusal> innermost = matchPictureRefusal(inner->args[0]);
    ASSERT_TRUE(innermost) << inner->args[0];
    EXPECT_EQ(innermost->key, "cut");
}

}  // namespace
}  // namespace varnel
