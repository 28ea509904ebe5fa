/*
 * Checks the words a send window shows. portListItems lists COM 1 to COM 10, each with its PortMap
 * device or a mark for no device. sentStatusLine says how many messages went to which number and
 * device. pluralForm picks a plural form per language, and sentStatusKey turns it into a text key.
 * The last test fills the shipped window texts with QString::arg and compares them with the core's
 * English line.
 */
#include "link/send_report.h"

#include <gtest/gtest.h>

#include <QString>

#include "language/window_texts.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

using testing::TempFolder;
using testing::writeFile;

// COM 2 is switched off by an empty pin and COM 3 is pinned. So the two listed devices land on the
// free numbers: ttyUSB0 on COM 1 and ttyACM0 on COM 4.
TEST(SendReport, PortListNamesEachNumberWithItsDeviceAndMarksTheRest) {
    TempFolder program;
    writeFile(program / "ports/COM2", "");            // switched off
    writeFile(program / "ports/COM3", "/dev/pts/9");  // pinned
    PortMap map(program.path(), [] {
        return std::vector<fs::path>{"/dev/ttyUSB0", "/dev/ttyACM0"};
    });
    // The list always has ten entries, whatever the devices. Entries 5 to 10 here have no device,
    // and each keeps its own port number, i+1.
    const std::vector<PortListItem> items = portListItems(map);
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0].label, "COM 1 — /dev/ttyUSB0");
    EXPECT_TRUE(items[0].hasDevice);
    EXPECT_EQ(items[1].label, "COM 2 — no device");
    EXPECT_FALSE(items[1].hasDevice);
    EXPECT_EQ(items[2].label, "COM 3 — /dev/pts/9");
    EXPECT_EQ(items[3].label, "COM 4 — /dev/ttyACM0");
    EXPECT_TRUE(items[3].hasDevice);
    for (std::size_t i = 4; i < items.size(); ++i) {
        EXPECT_EQ(items[i].port, static_cast<int>(i) + 1);
        EXPECT_FALSE(items[i].hasDevice);
    }
    EXPECT_EQ(items[9].label, "COM 10 — no device");
    // The window's own word for the mark.
    EXPECT_EQ(portListItems(map, "нет устройства")[1].label, "COM 2 — нет устройства");
}

// A count of 1 takes the singular "message". An empty device path drops the ", path" part, leaving
// only the COM number.
TEST(SendReport, StatusLineNamesWhatWentWhere) {
    EXPECT_EQ(sentStatusLine(6, 8, "/dev/ttyUSB0"), "6 messages sent to COM 8, /dev/ttyUSB0");
    EXPECT_EQ(sentStatusLine(1, 2, "/dev/pts/3"), "1 message sent to COM 2, /dev/pts/3");
    EXPECT_EQ(sentStatusLine(0, 10, ""), "0 messages sent to COM 10");
}

// For Russian the table gives "one" for 1 and 21, "few" for 2, 4 and 24, and "many" for 0, 5, 11,
// 12 and 111. So 11 and 12 take "many" although they end in 1 and 2. English gives "one" only for
// 1. Japanese and Chinese give "many" for the counts shown.
TEST(SendReport, PluralFormsOfEachLanguage) {
    struct Case {
        Language language;
        int count;
        std::string_view form;
    };
    const Case cases[] = {
        {Language::English, 1, "one"},   {Language::English, 0, "many"},
        {Language::English, 21, "many"}, {Language::Russian, 1, "one"},
        {Language::Russian, 21, "one"},  {Language::Russian, 2, "few"},
        {Language::Russian, 4, "few"},   {Language::Russian, 24, "few"},
        {Language::Russian, 5, "many"},  {Language::Russian, 11, "many"},
        {Language::Russian, 12, "many"}, {Language::Russian, 111, "many"},
        {Language::Russian, 0, "many"},  {Language::Japanese, 1, "many"},
        {Language::Chinese, 2, "many"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(languageIndex(c.language)) + " " + std::to_string(c.count));
        EXPECT_EQ(pluralForm(c.count, c.language), c.form);
    }
    // The key is "send.sent." followed by the form: 3 in Russian is "few", so the key is
    // send.sent.few.
    EXPECT_EQ(sentStatusKey(3, Language::Russian), "send.sent.few");
}

// The window fills the shipped texts as the core does: under English they read exactly as the
// core's line; every language names the count and the place.
TEST(SendReport, ShippedTextsGiveTheStatusLineInEveryLanguage) {
    const WindowTexts texts = WindowTexts::read(VARNEL_PROGRAM_DIR);
    // Looks up the key for the count's plural form in the given language, then fills the first
    // placeholder with the count and the second with sentPlace(8, path). The checks below show
    // that place reads "COM 8, /dev/ttyUSB0".
    auto filled = [&](int count, Language language) {
        return QString::fromStdString(texts.text(sentStatusKey(count, language), language))
            .arg(count)
            .arg(QString::fromStdString(sentPlace(8, "/dev/ttyUSB0")))
            .toStdString();
    };
    for (int count : {1, 2, 6, 21}) {
        SCOPED_TRACE(count);
        // Under English the filled text must equal the core's line, character for character, for
        // each count.
        EXPECT_EQ(filled(count, Language::English), sentStatusLine(count, 8, "/dev/ttyUSB0"));
        for (Language language : kAllLanguages) {
            const std::string line = filled(count, language);
            EXPECT_NE(line.find(std::to_string(count)), std::string::npos) << line;
            EXPECT_NE(line.find("COM 8, /dev/ttyUSB0"), std::string::npos) << line;
        }
    }
    // 5 takes the Russian "many" form, and the filled line keeps the core's place text unchanged.
    EXPECT_EQ(filled(5, Language::Russian), "5 сообщений отправлено на COM 8, /dev/ttyUSB0");
    // The English text for an empty entry is the same mark the core puts on it, so the list reads
    // the same either way.
    EXPECT_EQ(texts.text("send.port.none", Language::English), kNoDeviceMark);
}

}  // namespace
}  // namespace varnel
