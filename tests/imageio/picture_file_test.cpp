#include "imageio/picture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/cli_run.h"
#include "support/hostile_pictures.h"
#include "support/png_writer.h"
#include "support/temp_folder.h"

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

// An interlaced PNG read row by row goes through all its passes to reach its top rows: it may
// have only so many pixels.
TEST_F(ImageioPictureFileTest, AnInterlacedPngReadByRowsIsBoundedByItsPixels) {
    const QString png =
        convert({QStringLiteral("-size"), QStringLiteral("40x20"), QStringLiteral("xc:black"),
                 QStringLiteral("-interlace"), QStringLiteral("PNG"),
                 QStringLiteral("PNG24:") + dir.filePath(QStringLiteral("interlaced.png"))});
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PictureReadLimits limits{1};
    limits.rowPixels = 800;
    EXPECT_EQ(decodePicture(file, png, limits).error, "");
    limits.rowPixels = 799;
    file.seek(0);
    EXPECT_NE(decodePicture(file, png, limits).error.find("it is an interlaced PNG of 40 x 20"),
              std::string::npos);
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

// The structure of a file is looked at before a pixel of it is decoded: what is cut short or
// damaged, what its decoder would need more memory for than it may take, and what would make
// the reader fetch or expand more than the file holds is refused, with the reason.
class ImageioHostileTest : public ::testing::Test {
  protected:
    std::string refusal(const QByteArray& bytes, const PictureReadLimits& limits = {}) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        const DecodedPicture decoded = decodePicture(buffer, QStringLiteral("hostile"), limits);
        EXPECT_EQ(decoded.error.empty(), decoded.picture.height > 0);
        return decoded.error;
    }

    // A chunk put into a PNG after its header.
    static QByteArray withPngChunk(QByteArray png, const char* type, const QByteArray& data) {
        QByteArray chunk;
        for (int shift = 24; shift >= 0; shift -= 8) {
            chunk.append(static_cast<char>((data.size() >> shift) & 0xFF));
        }
        const QByteArray typed = QByteArray(type) + data;
        chunk.append(typed);
        const auto crc = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(typed.constData()), static_cast<uInt>(typed.size())));
        for (int shift = 24; shift >= 0; shift -= 8) {
            chunk.append(static_cast<char>((crc >> shift) & 0xFF));
        }
        return png.insert(8 + 25, chunk);
    }

    static QByteArray compressed(const QByteArray& data) { return qCompress(data).mid(4); }
};

TEST_F(ImageioHostileTest, FilesCutShortAreRefusedWhereverTheyEnd) {
    const QImage photo = testing::patternImage(120, 40);
    const QByteArray ascii = "P2\n3 2\n255\n0 128 255\n255 128 0\n";
    struct Case {
        const char* what;
        QByteArray whole;
    };
    const Case cases[] = {
        {"jpeg", testing::encodedPicture(photo, "jpg")},
        {"progressive jpeg", testing::encodedPicture(photo, "jpg", true)},
        {"png", testing::encodedPicture(photo, "png")},
        {"bmp", testing::encodedPicture(photo, "bmp")},
        {"ppm", testing::encodedPicture(photo, "ppm")},
        {"pgm text", ascii},
        {"gif", testing::gifPicture(120, 40, [](int x, int y) { return x == y; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal(c.whole), "");
        // Cut anywhere past the header: in the pixel data, or just before the end.
        for (const qsizetype kept : {c.whole.size() / 2, c.whole.size() - 2}) {
            EXPECT_NE(refusal(c.whole.left(kept)).find("the file ends before its picture does"),
                      std::string::npos)
                << kept << " of " << c.whole.size();
        }
    }
}

// A PNG too large to read whole is read by its top rows alone, which a cut file still has: its
// chunks show what is missing.
TEST_F(ImageioHostileTest, APngReadByItsTopRowsIsStillWhole) {
    testing::TempFolder folder;
    const std::string path = (folder.path() / "tall.png").string();
    testing::writeTallPng(path, 400, 3000, testing::PngKind::Rgb8,
                          [](int x, int y) { return (x * y) % 7 == 0; });
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    EXPECT_EQ(refusal(whole, PictureReadLimits{1}), "");
    EXPECT_NE(refusal(whole.left(whole.size() - 20), PictureReadLimits{1}).find("ends before"),
              std::string::npos);
}

TEST_F(ImageioHostileTest, WhatADecoderWouldHoldIsToldFromTheHeader) {
    const QByteArray progressive =
        testing::encodedPicture(testing::patternImage(64, 32), "jpg", true);
    const QByteArray baseline = testing::encodedPicture(testing::patternImage(64, 32), "jpg");
    // A progressive JPEG is decoded whole, as coefficients, whatever part of it is asked for.
    for (const QSize claimed : {QSize(30000, 30000), QSize(2000, 60000), QSize(2000, 20000)}) {
        const std::string error =
            refusal(testing::withJpegSize(progressive, claimed.width(), claimed.height()));
        EXPECT_NE(error.find("it is a progressive JPEG (or one in several scans) of " +
                             std::to_string(claimed.width()) + " x " +
                             std::to_string(claimed.height()) + " pixels"),
                  std::string::npos)
            << error;
    }
    // A real one is measured the same way: 200 x 100 pixels take 546 blocks, 68 KiB.
    const QByteArray real = testing::encodedPicture(testing::patternImage(200, 100), "jpg", true);
    EXPECT_EQ(refusal(real), "");
    PictureReadLimits tight;
    tight.check.decoderBytes = 60000;
    EXPECT_NE(refusal(real, tight).find("of 200 x 100 pixels, which is decoded whole"),
              std::string::npos);

    // The same size in a baseline JPEG would be read by its top rows, but its data is far too
    // short for it: a bit at least for each block.
    EXPECT_NE(refusal(testing::withJpegSize(baseline, 2000, 20000))
                  .find("its picture data is too short for the 2000 x 20000 pixels"),
              std::string::npos);

    // Lossless and hierarchical codings are not read; 12-bit samples neither.
    QByteArray lossless = baseline;
    lossless[lossless.indexOf("\xFF\xC0") + 1] = '\xC3';
    EXPECT_NE(refusal(lossless).find("lossless"), std::string::npos);
    QByteArray twelveBits = baseline;
    twelveBits[twelveBits.indexOf("\xFF\xC0") + 4] = 12;
    EXPECT_NE(refusal(twelveBits).find("12 bits"), std::string::npos);

    // Metadata the reader keeps: JPEG comments, PNG text (counted decompressed).
    PictureReadLimits small;
    small.check.metadataBytes = 4000;
    QByteArray commented = baseline;
    commented.insert(2, "\xFF\xFE\x13\x8A" + QByteArray(5000, 'c'));
    EXPECT_EQ(refusal(commented), "");
    EXPECT_NE(refusal(commented, small).find("metadata"), std::string::npos);
    const QByteArray png = testing::encodedPicture(testing::patternImage(64, 32), "png");
    const QByteArray zText =
        withPngChunk(png, "zTXt", QByteArray("Comment\0\0", 9) + compressed(QByteArray(5000, 'z')));
    EXPECT_EQ(refusal(zText), "");
    EXPECT_NE(refusal(zText, small).find("text"), std::string::npos);
}

// A drawing is drawn from what it holds: it names no other file, expands to no more than it
// may, and what it embeds passes the same checks.
TEST_F(ImageioHostileTest, DrawingsHoldEverythingTheyDraw) {
    testing::TempFolder folder;
    const std::string fifo = (folder.path() / "fifo.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto image = [](const QByteArray& href) {
        return "<image width='64' height='32' xlink:href='" + href + "'/>";
    };
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QByteArray blackPng = testing::encodedPicture(black, "png");
    const QByteArray progressive = testing::encodedPicture(black, "jpg", true);
    struct Case {
        const char* what;
        QByteArray drawing;
        const char* says;
    };
    const Case cases[] = {
        {"a file", testing::svgDrawing(image("/etc/hostname")), "refers to another file"},
        {"a FIFO", testing::svgDrawing(image(QByteArray::fromStdString(fifo))),
         "refers to another file"},
        {"a URL", testing::svgDrawing(image("file:///etc/hostname")), "refers to another file"},
        {"another drawing's part", testing::svgDrawing("<use xlink:href='other.svg#part'/>"),
         "refers to another file"},
        {"a style sheet", testing::svgDrawing("<style>@import url(other.css);</style>"),
         "style sheet"},
        {"an entity from a file",
         testing::svgDrawing("<desc>&x;</desc>",
                             "<!DOCTYPE svg [<!ENTITY x SYSTEM '/etc/hostname'>]>"),
         "another file"},
        {"parameter entities", testing::svgDrawing("", "<!DOCTYPE svg [<!ENTITY % p 'x'> %p;]>"),
         "parameter"},
        {"an entity bomb", testing::svgEntityBomb(), "entities expand"},
        {"many entity uses", testing::svgManyEntityUses(), "entities expand"},
        {"entities in a loop",
         testing::svgDrawing("<desc>&a;</desc>",
                             "<!DOCTYPE svg [<!ENTITY a '&b;'><!ENTITY b "
                             "'&a;'>]>"),
         "themselves"},
        {"a compressed bomb",
         testing::gzipped(testing::svgDrawing("<!--" + QByteArray(8 << 20, ' ') + "-->")),
         "more than 4 MiB uncompressed"},
        {"a large document", testing::svgDrawing("<!--" + QByteArray(5 << 20, ' ') + "-->"),
         "more than 4 MiB"},
        {"many elements", testing::svgDrawing(QByteArray("<g/>").repeated(40000)),
         "more than 32768 elements"},
        {"a cut compressed document", testing::gzipped(testing::svgDrawing("")).chopped(10),
         "ends before"},
        {"an embedded bomb",
         testing::svgDrawing(
             image("data:image/png;base64," + testing::pngHeaderBomb(3000, 3000).toBase64())),
         "embedded in it take more than 8 MiB"},
        {"an embedded progressive bomb",
         testing::svgDrawing(image("data:image/jpeg;base64," +
                                   testing::withJpegSize(progressive, 30000, 30000).toBase64())),
         "progressive JPEG"},
        {"an embedded cut picture",
         testing::svgDrawing(image("data:image/png;base64," + blackPng.chopped(30).toBase64())),
         "ends before"},
        {"an embedded drawing",
         testing::svgDrawing(image("data:image/svg+xml;base64," +
                                   testing::svgDrawing(image("/etc/hostname")).toBase64())),
         "drawing inside a drawing"},
        // Text needs the fonts of a QGuiApplication, which this program does not start.
        {"text", testing::svgDrawing("<text x='40' y='20'>Hi</text>"), "holds text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(refusal(c.drawing).find(c.says), std::string::npos) << refusal(c.drawing);
    }

    // Its own parts, embedded pictures and a compressed document are drawn, and links are no
    // reference to read: the left half is made white by a part used, the right half black by an
    // embedded picture.
    const QByteArray own = testing::svgDrawing(
        "<defs><rect id='r' width='32' height='32' fill='white'/></defs>"
        "<a xlink:href='https://example.org/'><use xlink:href='#r'/></a>"
        "<image x='32' width='32' height='32' xlink:href='data:image/png;base64," +
        blackPng.toBase64() + "'/>");
    for (const QByteArray& drawing : {own, testing::gzipped(own)}) {
        QByteArray copy = drawing;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        const DecodedPicture decoded = decodePicture(buffer, QStringLiteral("drawing"));
        ASSERT_EQ(decoded.error, "");
        ASSERT_EQ(decoded.picture.width, 64);
        EXPECT_EQ(decoded.picture.rgb[5 * 64 + 10], 0xFFFFFFu);
        EXPECT_EQ(decoded.picture.rgb[5 * 64 + 50], 0x000000u);
    }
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
