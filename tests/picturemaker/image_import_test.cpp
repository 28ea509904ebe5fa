#include "picturemaker/image_import.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <functional>

#include "picture/picture_tools.h"
#include "support/cli_run.h"
#include "support/hostile_pictures.h"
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

// Past what is read whole, an image is brought down to 16 rows without being held at its size:
// a PNG averaged as its rows come, a JPEG decoded at an eighth, another format averaged a row
// at a time.  A half black, half white image keeps its edge where it was.
TEST(ImageImport, LargeImagesAreBroughtDownWithoutBeingHeldWhole) {
    testing::TempFolder folder;
    const std::string png = (folder.path() / "wide.png").string();
    testing::writeTallPng(png, 6000, 600, testing::PngKind::Palette8,
                          [](int x, int) { return x < 3000; });
    const std::string gif = (folder.path() / "wide.gif").string();
    testing::writeFile(
        gif, testing::gifPicture(3000, 2000, [](int x, int) { return x < 1500; }).toStdString());
    const std::string jpeg = (folder.path() / "wide.jpg").string();
    QImage halves(4000, 3000, QImage::Format_RGB32);
    halves.fill(Qt::white);
    {
        QPainter painter(&halves);
        painter.fillRect(0, 0, 2000, 3000, Qt::black);
    }
    testing::writeFile(jpeg, testing::encodedPicture(halves, "jpg").toStdString());
    // An interlaced PNG, averaged from the odd rows its last pass holds (written by ImageMagick,
    // where it is installed).
    const std::string interlaced = (folder.path() / "interlaced.png").string();
    testing::CliOptions slow;
    slow.timeoutMs = 60000;
    const bool haveInterlaced =
        testing::runProgram("convert",
                            {"-size", "6000x600", "xc:white", "-fill", "black", "-draw",
                             "rectangle 0,0 2999,599", "-interlace", "PNG", interlaced},
                            slow)
            .status == 0;
    struct Case {
        std::string file;
        int columns;
        bool exact;  // lossless: every column all black or all white
    };
    std::vector<Case> cases = {{png, 160, true}, {gif, 24, true}, {jpeg, 21, false}};
    if (haveInterlaced) {
        cases.push_back({interlaced, 160, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ScaledImage scaled = readImageForImport(QString::fromStdString(c.file));
        ASSERT_EQ(scaled.error, "");
        ASSERT_EQ(scaled.grey.size(), QSize(c.columns, kRows));
        const int edge = c.columns / 2;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < c.columns; ++x) {
                const int level = scaled.grey.constScanLine(y)[x];
                if (c.exact || std::abs(2 * x + 1 - c.columns) > 2) {
                    EXPECT_EQ(level < 128, x < edge) << x << "," << y << ": " << level;
                }
                if (c.exact && x != edge) {
                    EXPECT_TRUE(level == 0 || level == 255) << x << "," << y << ": " << level;
                }
            }
        }
    }
}

TEST(ImageImport, WhatCannotBeReadWithinItsMemoryIsRefusedFromItsHeader) {
    testing::TempFolder folder;
    // 12 million pixels of GIF: read whole only up to 32 MiB, and GIF cannot be read smaller.
    testing::writeFile(folder.path() / "huge.gif", testing::gifPicture(6000, 2000, [](int x, int) {
                                                       return x < 10;
                                                   }).toStdString());
    // A baseline JPEG of 30000 x 30000 pixels (its data long enough for them): even an eighth
    // of it is 3750 x 3750 pixels.
    QByteArray jpeg = testing::withJpegSize(
        testing::encodedPicture(testing::patternImage(16, 16), "jpg"), 30000, 30000);
    jpeg.insert(jpeg.size() - 2, QByteArray(6 << 20, '\0'));
    testing::writeFile(folder.path() / "huge.jpg", jpeg.toStdString());
    // 900 million pixels of PNG over a few bytes.
    testing::writeFile(folder.path() / "huge.png",
                       testing::pngHeaderBomb(30000, 30000).toStdString());
    struct Case {
        const char* name;
        const char* says;
    };
    for (const Case& c : {Case{"huge.gif",
                               "it has 6000 x 2000 pixels; pictures of more than "
                               "8388608 pixels are imported only from PNG or JPEG"},
                          Case{"huge.jpg",
                               "it has 30000 x 30000 pixels, too many to read even "
                               "at an eighth of its size"},
                          Case{"huge.png",
                               "it has 30000 x 30000 pixels; at most 67108864 are "
                               "read from a PNG"}}) {
        const std::string path = (folder.path() / c.name).string();
        const ScaledImage result = readImageForImport(QString::fromStdString(path));
        EXPECT_TRUE(result.grey.isNull()) << c.name;
        EXPECT_EQ(result.error, "The image \"" + path + "\" cannot be imported: " + c.says + ".");
    }
}

TEST(ImageImport, TextInADrawingIsDrawn) {
    testing::TempFolder folder;
    const std::string svg = (folder.path() / "text.svg").string();
    testing::writeFile(svg, testing::svgDrawing("<text x='36' y='28' font-size='28' "
                                                "font-weight='bold'>HI</text>")
                                .toStdString());
    const ScaledImage scaled = readImageForImport(QString::fromStdString(svg));
    ASSERT_EQ(scaled.error, "");
    const SlotPicture picture = importPicture(scaled.grey, {});
    int litRight = 0;
    for (int x = 18; x < 32; ++x) {
        litRight += litInColumn(picture, x);
    }
    EXPECT_GT(litRight, 10);
}

}  // namespace
}  // namespace varnel::picture
