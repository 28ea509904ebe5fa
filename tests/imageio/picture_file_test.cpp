#include "imageio/picture_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/cli_run.h"

namespace varnel {
namespace {

struct Rgb {
    int r, g, b;
};

// Pictures are written as plain PPM text and turned into other formats by ImageMagick, so the
// decoder is checked against files that an independent tool made.
class ImageioPictureFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty()) {
            GTEST_SKIP() << "ImageMagick convert is not installed";
        }
        ASSERT_TRUE(dir.isValid());
    }

    QString writePpm(const QString& name, int width, int height,
                     const std::function<Rgb(int, int)>& colourAt) {
        QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray text =
            "P3\n" + QByteArray::number(width) + " " + QByteArray::number(height) + "\n255\n";
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Rgb c = colourAt(x, y);
                text += QByteArray::number(c.r) + " " + QByteArray::number(c.g) + " " +
                        QByteArray::number(c.b) + "\n";
            }
        }
        f.write(text);
        return path;
    }

    // Runs convert with the given arguments; returns the output file.
    QString convert(const QStringList& args) {
        std::vector<std::string> arguments;
        for (const QString& a : args) {
            arguments.push_back(a.toStdString());
        }
        testing::CliOptions options;
        options.timeoutMs = 30000;
        const testing::CliRun run = testing::runProgram("convert", arguments, options);
        EXPECT_EQ(run.status, 0) << run.err;
        return args.last().section(QLatin1Char(':'), -1);
    }

    QTemporaryDir dir;
};

// Eight colour stripes of 4 columns each: black, 128/0/0, 254/0/0, 255/0/0, 127/0/0, green,
// 128/0/1, white.
const Rgb kStripes[8] = {{0, 0, 0},   {128, 0, 0}, {254, 0, 0}, {255, 0, 0},
                         {127, 0, 0}, {0, 255, 0}, {128, 0, 1}, {255, 255, 255}};
const bool kStripeLit[8] = {true, true, true, false, false, false, false, false};

TEST_F(ImageioPictureFileTest, LosslessFormatsFollowTheColourRule) {
    QString ppm =
        writePpm(QStringLiteral("stripes.ppm"), 32, 16, [](int x, int) { return kStripes[x / 4]; });
    for (const char* target : {"BMP3:", "PNG24:"}) {
        const QString format = QString::fromLatin1(target);
        const QString out = dir.filePath(QStringLiteral("stripes.") + format.chopped(1).toLower());
        convert({ppm, format + out});
        PictureLoadResult r = loadSlotPictureFile(out);
        ASSERT_EQ(r.error, "") << target;
        ASSERT_EQ(r.picture.width(), 32) << target;
        ASSERT_EQ(r.picture.height(), 16) << target;
        for (int x = 0; x < 32; ++x) {
            for (int y = 0; y < 16; ++y) {
                EXPECT_EQ(r.picture.at(x, y),
                          kStripeLit[x / 4] ? SlotPicture::kLit : SlotPicture::kOff)
                    << target << " x " << x << " y " << y;
            }
        }
    }
}

TEST_F(ImageioPictureFileTest, GifWithAFewDistinctColours) {
    // GIF writers merge near colours into one palette entry, so only distinct ones are used.
    const Rgb blocks[5] = {{0, 0, 0}, {192, 0, 0}, {255, 0, 0}, {0, 255, 0}, {255, 255, 255}};
    QString ppm =
        writePpm(QStringLiteral("few.ppm"), 40, 16, [&](int x, int) { return blocks[x / 8]; });
    QString gif = dir.filePath(QStringLiteral("few.gif"));
    convert({ppm, gif});
    PictureLoadResult r = loadSlotPictureFile(gif);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.picture.width(), 40);
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(r.picture.isLit(x, 9), x < 16) << x;
    }
}

TEST_F(ImageioPictureFileTest, JpegWithColoursFarFromTheThresholds) {
    // 16-pixel blocks of black, white, green and blue.
    const Rgb blocks[4] = {{0, 0, 0}, {255, 255, 255}, {0, 255, 0}, {0, 0, 255}};
    QString ppm =
        writePpm(QStringLiteral("blocks.ppm"), 64, 16, [&](int x, int) { return blocks[x / 16]; });
    QString jpg = convert({ppm, QStringLiteral("-quality"), QStringLiteral("100"),
                           QStringLiteral("-sampling-factor"), QStringLiteral("1x1"),
                           dir.filePath(QStringLiteral("blocks.jpg"))});
    PictureLoadResult r = loadSlotPictureFile(jpg);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.picture.width(), 64);
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 16; ++y) {
            EXPECT_EQ(r.picture.isLit(x, y), x < 16) << x << "," << y;
        }
    }
}

TEST_F(ImageioPictureFileTest, OnlyTheTop16RowsReachTheSlot) {
    // 30 rows: black at row 15 and from row 16 on; the rows below 15 must not show.
    QString tall = writePpm(QStringLiteral("tall.ppm"), 20, 30, [](int, int y) {
        return y >= 15 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    });
    QString png = convert({tall, dir.filePath(QStringLiteral("tall.png"))});
    PictureLoadResult r = loadSlotPictureFile(png);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.picture.width(), 20);
    EXPECT_EQ(r.picture.height(), 16);
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(r.picture.isLit(7, y), y == 15) << y;
    }

    // 10 rows, all black: rows 10 to 15 are off.
    QString low = writePpm(QStringLiteral("low.ppm"), 20, 10, [](int, int) {
        return Rgb{0, 0, 0};
    });
    QString bmp = convert({low, dir.filePath(QStringLiteral("low.bmp"))});
    r = loadSlotPictureFile(bmp);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.picture.height(), 16);
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(r.picture.isLit(19, y), y < 10) << y;
    }
}

TEST_F(ImageioPictureFileTest, TransparentPartsAreOff) {
    QString png =
        convert({QStringLiteral("-size"), QStringLiteral("8x16"), QStringLiteral("xc:none"),
                 QStringLiteral("-fill"), QStringLiteral("black"), QStringLiteral("-draw"),
                 QStringLiteral("rectangle 0,0 3,15"),
                 QStringLiteral("PNG32:") + dir.filePath(QStringLiteral("alpha.png"))});
    PictureLoadResult r = loadSlotPictureFile(png);
    ASSERT_EQ(r.error, "");
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(r.picture.isLit(x, 5), x < 4) << x;
    }
}

TEST_F(ImageioPictureFileTest, RefusesWhatCannotGoIntoASlot) {
    QString wide = convert({QStringLiteral("-size"), QStringLiteral("2001x16"),
                            QStringLiteral("xc:black"), dir.filePath(QStringLiteral("wide.png"))});
    PictureLoadResult r = loadSlotPictureFile(wide);
    EXPECT_NE(r.error, "");
    EXPECT_NE(r.error.find("2001"), std::string::npos) << r.error;

    QFile notAPicture(dir.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("these are words, not pixels");
    notAPicture.close();
    r = loadSlotPictureFile(notAPicture.fileName());
    EXPECT_NE(r.error, "");
    EXPECT_NE(r.error.find("notes.png"), std::string::npos) << r.error;
    EXPECT_NE(loadSlotPictureFile(dir.filePath(QStringLiteral("missing.bmp"))).error, "");
}

// A PNG too large to read whole is read row by row; the rows come out exactly as the whole
// read gives them, whatever the PNG stores: a palette with or without transparency, grey, 16 bits
// a channel, alpha, interlacing.
TEST_F(ImageioPictureFileTest, PngReadRowByRowGivesWhatTheWholeReadGives) {
    // 40 x 20: the colour stripes on the top rows, grey and colour steps below, row 16 on black.
    const QString ppm = writePpm(QStringLiteral("source.ppm"), 40, 20, [](int x, int y) {
        if (y >= 16) {
            return Rgb{0, 0, 0};
        }
        if (y < 8) {
            return kStripes[x % 32 / 4];
        }
        return Rgb{(x * 37 + y * 11) % 256, (x * 13) % 256, (y * 29) % 256};
    });
    struct Variant {
        const char* name;
        QStringList options;
    };
    const Variant variants[] = {
        {"palette", {QStringLiteral("PNG8:")}},
        {"palette-transparent",
         {QStringLiteral("-transparent"), QStringLiteral("white"), QStringLiteral("PNG8:")}},
        {"rgb", {QStringLiteral("PNG24:")}},
        {"rgba",
         {QStringLiteral("-transparent"), QStringLiteral("black"), QStringLiteral("PNG32:")}},
        {"rgb16", {QStringLiteral("PNG48:")}},
        {"rgba16",
         {QStringLiteral("-transparent"), QStringLiteral("black"), QStringLiteral("PNG64:")}},
        {"grey", {QStringLiteral("-colorspace"), QStringLiteral("Gray"), QStringLiteral("PNG:")}},
        {"grey16",
         {QStringLiteral("-colorspace"), QStringLiteral("Gray"), QStringLiteral("-depth"),
          QStringLiteral("16"), QStringLiteral("PNG:")}},
        {"interlaced",
         {QStringLiteral("-interlace"), QStringLiteral("PNG"), QStringLiteral("PNG24:")}},
    };
    for (const Variant& v : variants) {
        QStringList args{ppm};
        args += v.options.mid(0, v.options.size() - 1);
        const QString out = dir.filePath(QString::fromLatin1(v.name) + QStringLiteral(".png"));
        args.append(v.options.last() + out);
        convert(args);
        QFile whole(out);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly)) << v.name;
        const DecodedPicture byQt = decodePicture(whole, out);
        QFile rows(out);
        ASSERT_TRUE(rows.open(QIODevice::ReadOnly)) << v.name;
        const DecodedPicture byRows = decodePicture(rows, out, PictureReadLimits{1});
        ASSERT_EQ(byQt.error, "") << v.name;
        ASSERT_EQ(byRows.error, "") << v.name;
        EXPECT_EQ(byQt.picture.width, 40) << v.name;
        EXPECT_EQ(byQt.picture.height, 16) << v.name;
        EXPECT_EQ(byRows.picture.width, byQt.picture.width) << v.name;
        EXPECT_EQ(byRows.picture.height, byQt.picture.height) << v.name;
        EXPECT_EQ(byRows.picture.rgb, byQt.picture.rgb) << v.name;
    }
}

// The width is known from the header: a picture too wide for a slot is refused before a pixel
// of it is decoded, and so is one too large to read whole in a format that cannot be read in
// part.
TEST_F(ImageioPictureFileTest, SizesAreLookedAtBeforeTheDecoding) {
    const QString ppm = writePpm(QStringLiteral("small.ppm"), 40, 40, [](int, int) {
        return Rgb{0, 0, 0};
    });
    const QString gif = convert({ppm, dir.filePath(QStringLiteral("small.gif"))});
    QFile file(gif);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 40 x 40 pixels take 6400 bytes whole.
    EXPECT_EQ(decodePicture(file, gif, PictureReadLimits{6400}).error, "");
    file.seek(0);
    const std::string refused = decodePicture(file, gif, PictureReadLimits{6399}).error;
    EXPECT_NE(refused.find("it has 40 x 40 pixels; a picture of more than 1599 pixels is read "
                           "only from PNG or JPEG"),
              std::string::npos)
        << refused;
    // A JPEG is read by its top rows, whatever its size.
    const QString jpg = convert({ppm, dir.filePath(QStringLiteral("small.jpg"))});
    QFile jpeg(jpg);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    const DecodedPicture top = decodePicture(jpeg, jpg, PictureReadLimits{4});
    EXPECT_EQ(top.error, "");
    EXPECT_EQ(top.picture.height, 16);
}

TEST(ImageioFormats, OffersTheCommonFormats) {
    QStringList suffixes = readablePictureSuffixes();
    for (const char* s : {"bmp", "png", "gif", "jpg", "jpeg"}) {
        EXPECT_TRUE(suffixes.contains(QLatin1String(s))) << s;
    }
    QString filter = pictureFileDialogFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("All pictures (")));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.jpg")));
    EXPECT_TRUE(filter.contains(QStringLiteral("JPEG Image File (*.jpg *.jpeg)")));
    EXPECT_TRUE(filter.endsWith(QStringLiteral("All files (*)")));
}

}  // namespace
}  // namespace varnel
