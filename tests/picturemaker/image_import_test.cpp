#include "picturemaker/image_import.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <functional>

#include "picture/picture_tools.h"
#include "support/png_writer.h"
#include "support/temp_folder.h"

namespace varnel::picture {
namespace {

QImage greyImage(int width, int height, const std::function<int(int x, int y)>& level) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int v = level(x, y);
            image.setPixel(x, y, qRgb(v, v, v));
        }
    }
    return image;
}

int litInColumn(const SlotPicture& picture, int x) {
    int lit = 0;
    for (int y = 0; y < kRows; ++y) {
        lit += picture.isLit(x, y) ? 1 : 0;
    }
    return lit;
}

SlotPicture imported(const QImage& image, ImportSettings settings) {
    const ScaledImage scaled = scaleImageForImport(image, QStringLiteral("test"));
    EXPECT_EQ(scaled.error, "");
    return importPicture(scaled.grey, settings);
}

TEST(ImageImport, ScalesToSixteenRowsKeepingProportions) {
    struct Case {
        QSize size;
        int columns;
    };
    for (const Case& c :
         {Case{{32, 32}, 16}, Case{{100, 8}, 200}, Case{{3, 300}, 1}, Case{{4000, 32}, 2000}}) {
        const ScaledImage scaled = scaleImageForImport(
            greyImage(c.size.width(), c.size.height(), [](int, int) { return 0; }),
            QStringLiteral("test"));
        EXPECT_EQ(scaled.grey.height(), kRows) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(scaled.grey.width(), c.columns) << c.size.width() << "x" << c.size.height();
    }
    const ScaledImage tooWide =
        scaleImageForImport(greyImage(2001, 16, [](int, int) { return 0; }), "wide.png");
    EXPECT_TRUE(tooWide.grey.isNull());
    EXPECT_NE(tooWide.error.find("2001 columns"), std::string::npos) << tooWide.error;
    EXPECT_NE(tooWide.error.find("wide.png"), std::string::npos) << tooWide.error;
}

TEST(ImageImport, ThresholdAndInvertChooseWhatLights) {
    // A left-to-right ramp: column x of the 16-column result has grey level 16 x + 8.
    const QImage ramp = greyImage(16, 16, [](int x, int) { return 16 * x + 8; });
    struct Case {
        ImportSettings settings;
        int firstLit;  // columns from here on lit, all rows
        int lastLit;
    };
    const Case cases[] = {
        {{128, false, false}, 0, 7},   // 8 .. 120 are below 128
        {{64, false, false}, 0, 3},    // 8 .. 56
        {{255, false, false}, 0, 15},  // everything but white
        {{1, false, false}, -1, -1},   // nothing is darker than 1
        {{128, true, false}, 8, 15},   // inverted: the light half lights
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.threshold);
        const SlotPicture picture = imported(ramp, c.settings);
        for (int x = 0; x < 16; ++x) {
            const bool lit = x >= c.firstLit && x <= c.lastLit && c.firstLit >= 0;
            EXPECT_EQ(litInColumn(picture, x), lit ? kRows : 0) << "column " << x;
        }
    }
}

TEST(ImageImport, DitheringTurnsGreyIntoItsShareOfDots) {
    // Flat grey: a threshold lights all or nothing; dithering lights about the share of dark.
    struct Case {
        int grey;
        double darkShare;
    };
    for (const Case& c : {Case{128, 0.5}, Case{64, 0.75}, Case{192, 0.25}}) {
        SCOPED_TRACE(c.grey);
        const QImage flat = greyImage(64, 16, [&](int, int) { return c.grey; });
        const int plain = litCount(imported(flat, {128, false, false}));
        EXPECT_TRUE(plain == 0 || plain == 64 * kRows) << plain;
        const double share =
            litCount(imported(flat, {128, false, true})) / static_cast<double>(64 * kRows);
        EXPECT_NEAR(share, c.darkShare, 0.08);
    }
    // Black stays black and white stays white when dithered.
    EXPECT_EQ(litCount(imported(greyImage(8, 16, [](int, int) { return 0; }), {128, false, true})),
              8 * kRows);
    EXPECT_EQ(
        litCount(imported(greyImage(8, 16, [](int, int) { return 255; }), {128, false, true})), 0);
}

TEST(ImageImport, APhotoLikeShapeKeepsItsSilhouette) {
    // A dark disc on a light, noisy background, four times the badge's height.
    const QImage photo = greyImage(128, 64, [](int x, int y) {
        const int dx = x - 64;
        const int dy = y - 32;
        const int noise = (x * 7 + y * 13) % 40;
        return dx * dx + dy * dy < 24 * 24 ? 30 + noise : 200 + noise / 2;
    });
    const SlotPicture picture = imported(photo, {128, false, false});
    ASSERT_EQ(picture.width(), 32);
    // The disc's middle column is lit through most of its height, the edges are dark.
    EXPECT_GE(litInColumn(picture, 16), 10);
    EXPECT_EQ(litInColumn(picture, 2), 0);
    EXPECT_EQ(litInColumn(picture, 29), 0);
}

TEST(ImageImport, TransparentPartsAreWhitePaper) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(3, 3, qRgba(0, 0, 0, 255));
    const SlotPicture picture = imported(image, {128, false, false});
    EXPECT_EQ(litCount(picture), 1);
    EXPECT_TRUE(picture.isLit(3, 3));
}

TEST(ImageImport, BadFilesAreRefusedQuicklyWithTheirName) {
    testing::TempFolder folder;
    // A PNG whose header claims 30000 x 30000 pixels over a few bytes of data: a bomb.
    const std::string bomb = (folder.path() / "bomb.png").string();
    {
        std::ofstream out(bomb, std::ios::binary);
        out.write("\x89PNG\r\n\x1a\n", 8);
        std::vector<std::uint8_t> header;
        testing::png_writer_detail::put32(header, 30000);
        testing::png_writer_detail::put32(header, 30000);
        header.insert(header.end(), {8, 0, 0, 0, 0});
        testing::png_writer_detail::chunk(out, "IHDR", header);
        testing::png_writer_detail::chunk(out, "IDAT", {0x78, 0x9C, 0x01, 0x00});
        testing::png_writer_detail::chunk(out, "IEND", {});
    }
    // A real picture cut short after its header.
    const std::string whole = (folder.path() / "whole.png").string();
    greyImage(64, 32, [](int x, int) { return x * 4; }).save(QString::fromStdString(whole));
    const std::string cut = (folder.path() / "cut.png").string();
    {
        QFile in(QString::fromStdString(whole));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        testing::writeFile(cut, in.read(40).toStdString());
    }
    testing::writeFile(folder.path() / "text.png", "not a picture at all");

    for (const char* name : {"bomb.png", "cut.png", "text.png", "missing.png"}) {
        SCOPED_TRACE(name);
        const ScaledImage result =
            readImageForImport(QString::fromStdString((folder.path() / name).string()));
        EXPECT_TRUE(result.grey.isNull());
        EXPECT_NE(result.error.find(name), std::string::npos) << result.error;
    }
    const ScaledImage good = readImageForImport(QString::fromStdString(whole));
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.grey.size(), QSize(32, 16));
}

TEST(ImageImport, SvgIsDrawnAtTheSizeItNeeds) {
    testing::TempFolder folder;
    // A drawing that claims 30000 x 15000 pixels is drawn straight at a size that can be read.
    const std::string svg = (folder.path() / "halves.svg").string();
    testing::writeFile(svg,
                       "<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='15000' "
                       "viewBox='0 0 64 32'><rect width='64' height='32' fill='white'/>"
                       "<rect width='32' height='32' fill='black'/></svg>");
    const ScaledImage scaled = readImageForImport(QString::fromStdString(svg));
    ASSERT_EQ(scaled.error, "");
    ASSERT_EQ(scaled.grey.size(), QSize(32, 16));
    const SlotPicture picture = importPicture(scaled.grey, {});
    EXPECT_EQ(litInColumn(picture, 2), kRows);
    EXPECT_EQ(litInColumn(picture, 29), 0);
}

}  // namespace
}  // namespace varnel::picture
