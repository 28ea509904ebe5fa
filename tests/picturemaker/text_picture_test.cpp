#include "picturemaker/text_picture.h"

#include <gtest/gtest.h>

#include <QString>
#include <utility>
#include <vector>

#include "picture/picture_tools.h"

namespace varnel::picture {
namespace {

// The fonts the setup script installs: DejaVu Sans carries Latin, Greek, Cyrillic, Hebrew and
// Arabic; the system's fallbacks find Thai, Devanagari and emoji.
const QString kFamily = QStringLiteral("DejaVu Sans");

struct InkRows {
    int top = kRows;
    int bottom = -1;
};

InkRows inkRows(const SlotPicture& picture) {
    InkRows rows;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.isLit(x, y)) {
                rows.top = std::min(rows.top, y);
                rows.bottom = std::max(rows.bottom, y);
            }
        }
    }
    return rows;
}

TextPicture written(const QString& text, QString family = kFamily, int size = 0) {
    TextPictureOptions options;
    options.family = std::move(family);
    options.pixelSize = size;
    TextPicture made = textPicture(text, options);
    EXPECT_EQ(made.error, "") << text.toStdString();
    return made;
}

TEST(TextPicture, EveryScriptIsDrawnWithItsOwnLetters) {
    // Two different letters of each script must give two different pictures: a font that lacks
    // the script draws the same empty box for both.
    const std::vector<std::pair<QString, QString>> letters = {
        {QStringLiteral("α"), QStringLiteral("λ")},    {QStringLiteral("Ж"), QStringLiteral("Я")},
        {QStringLiteral("ש"), QStringLiteral("ל")},    {QStringLiteral("م"), QStringLiteral("ح")},
        {QStringLiteral("ก"), QStringLiteral("ส")},    {QStringLiteral("न"), QStringLiteral("म")},
        {QStringLiteral("🙂"), QStringLiteral("🚲")},
    };
    for (const auto& [a, b] : letters) {
        SCOPED_TRACE(a.toStdString());
        for (const QString& family : {QString(), kFamily}) {
            const TextPicture first = written(a, family);
            const TextPicture second = written(b, family);
            EXPECT_TRUE(first.picture.hasColumns());
            EXPECT_GE(litCount(first.picture), 6);
            EXPECT_FALSE(first.picture == second.picture) << family.toStdString();
        }
    }
}

TEST(TextPicture, FittedTextFillsTheRowsWithDescendersInside) {
    const TextPicture capital = written(QStringLiteral("H"));
    const TextPicture descender = written(QStringLiteral("g"));
    const TextPicture both = written(QStringLiteral("Hg"));
    // One size and one baseline for every text of a font.
    EXPECT_EQ(capital.pixelSize, descender.pixelSize);
    EXPECT_EQ(capital.baselineRow, both.baselineRow);
    const InkRows h = inkRows(capital.picture);
    const InkRows g = inkRows(descender.picture);
    // The capital stands on the baseline and reaches near the top; the descender goes below the
    // baseline and stays inside the 16 rows.
    EXPECT_EQ(h.bottom, capital.baselineRow - 1);
    EXPECT_LE(h.top, 2);
    EXPECT_GE(g.bottom, capital.baselineRow + 1);
    EXPECT_LE(g.bottom, kRows - 1);
    EXPECT_GE(g.bottom, kRows - 2);
    // Marks above capitals and tall scripts still fit: the size shrinks for them.
    for (const QString& text :
         {QStringLiteral("ÉÅÖ"), QStringLiteral("नमस्ते"), QStringLiteral("Καλημέρα 🙂")}) {
        const TextPicture tall = written(text, QString());
        const InkRows rows = inkRows(tall.picture);
        EXPECT_GE(rows.top, 0) << text.toStdString();
        EXPECT_LE(rows.bottom, kRows - 1) << text.toStdString();
        EXPECT_GT(litCount(tall.picture), 20) << text.toStdString();
    }
}

TEST(TextPicture, TextFitsTheRowsOfASmallerBadge) {
    // Rows 2 to 13 of a 12-row badge, rows 2 to 12 of an 11-row one: nothing outside them, the
    // descender on their last row, the capital near their first.
    struct Case {
        int rows;
        int first;
        int last;
    };
    for (const Case& c : {Case{12, 2, 13}, Case{11, 2, 12}, Case{16, 0, 15}}) {
        SCOPED_TRACE(c.rows);
        TextPictureOptions options;
        options.family = kFamily;
        options.rows = c.rows;
        const InkRows h = inkRows(textPicture(QStringLiteral("H"), options).picture);
        const InkRows g = inkRows(textPicture(QStringLiteral("Hgjy"), options).picture);
        EXPECT_GE(h.top, c.first);
        EXPECT_LE(h.top, c.first + 2);
        EXPECT_GE(g.top, c.first);
        EXPECT_EQ(g.bottom, c.last);
        EXPECT_LT(h.bottom, g.bottom);
    }
}

TEST(TextPicture, RightToLeftComesOutInReadingOrder) {
    // At one size: a Hebrew word is drawn from its last letter on the left to its first on the
    // right, so "אב" shows ב first (leftmost) and א last.
    constexpr int kSize = 14;
    const SlotPicture word = written(QStringLiteral("אב"), kFamily, kSize).picture;
    const SlotPicture alef = written(QStringLiteral("א"), kFamily, kSize).picture;
    const SlotPicture bet = written(QStringLiteral("ב"), kFamily, kSize).picture;
    ASSERT_GT(word.width(), alef.width() + bet.width() - 1);
    auto sameColumns = [&](const SlotPicture& part, int at) {
        for (int x = 0; x < part.width(); ++x) {
            for (int y = 0; y < kRows; ++y) {
                if (part.isLit(x, y) != word.isLit(at + x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(sameColumns(bet, 0));
    EXPECT_TRUE(sameColumns(alef, word.width() - alef.width()));
}

TEST(TextPicture, BoldWritesHeavierStrokes) {
    TextPictureOptions regular;
    regular.family = kFamily;
    regular.pixelSize = 14;
    TextPictureOptions bold = regular;
    bold.bold = true;
    const QString text = QStringLiteral("Varnel");
    EXPECT_GT(litCount(textPicture(text, bold).picture),
              litCount(textPicture(text, regular).picture) * 5 / 4);
}

TEST(TextPicture, RefusesWhatCannotBeWritten) {
    TextPictureOptions missing;
    missing.family = QStringLiteral("No Such Family Varnel");
    const TextPicture refused = textPicture(QStringLiteral("abc"), missing);
    EXPECT_NE(refused.error.find("No Such Family Varnel"), std::string::npos);
    EXPECT_FALSE(refused.picture.hasColumns());

    TextPictureOptions plain;
    plain.family = kFamily;
    const TextPicture tooLong = textPicture(QString(300, QLatin1Char('W')), plain);
    EXPECT_NE(tooLong.error.find("2000"), std::string::npos) << tooLong.error;

    // Spaces alone draw nothing: no columns, no error.
    const TextPicture blank = textPicture(QStringLiteral("   "), plain);
    EXPECT_EQ(blank.error, "");
    EXPECT_FALSE(blank.picture.hasColumns());
}

}  // namespace
}  // namespace varnel::picture
