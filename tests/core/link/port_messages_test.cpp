// A serial port's failure as a message with its words: the command line says it in English, the
// window says the same message with the same words in its own language from the shipped texts.

#include "link/port_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "language/language_id.h"
#include "language/window_texts.h"

namespace varnel {
namespace {

// The words of the window's texts in a language, as the window looks them up.
PortTexts inLanguage(const WindowTexts& texts, Language language) {
    return [&texts, language](std::string_view key) { return texts.text(key, language); };
}

// One failure of each shape: plain words, a kind of file, the holders of a device, the numbers
// the system's devices took.
std::vector<SerialError> failures() {
    return {
        portError(ErrorKind::NoSuchPort, "/dev/ttyUSB0", PortMessage::NotThere,
                  {"/dev/ttyUSB0", "No such file or directory"}),
        portError(ErrorKind::NoPermission, "/dev/ttyUSB0", PortMessage::NoAccessGroup,
                  {"/dev/ttyUSB0", "dialout"}),
        portError(ErrorKind::IoError, "/tmp/pipe", PortMessage::PinLeadsToNoDevice,
                  {"COM 4", "/p/ports/COM4", "/tmp/pipe", std::string(kKindFifo)}),
        portError(ErrorKind::Busy, "/dev/ttyACM0", PortMessage::InUseBy,
                  {"/dev/ttyACM0", "ModemManager", "612", "minicom", "4711", "brltty", "9"}),
        portError(ErrorKind::NoSuchPort, "COM 7", PortMessage::NothingStandsFor,
                  {"COM 7", "COM 3", "/dev/ttyUSB0", "COM 4", "/dev/ttyACM0"}),
    };
}

TEST(PortMessages, TheCommandLineSaysTheEnglishOfEachShape) {
    const std::vector<SerialError> said = failures();
    EXPECT_EQ(said[0].explanation,
              "/dev/ttyUSB0 is not there (No such file or directory); check that the cable is "
              "plugged in.");
    EXPECT_EQ(said[2].explanation,
              "COM 4: the pin /p/ports/COM4 points to /tmp/pipe, which is a FIFO, not a serial "
              "device.");
    EXPECT_EQ(said[3].explanation.substr(0, said[3].explanation.find('\n')),
              "/dev/ttyACM0 is in use by ModemManager (pid 612), minicom (pid 4711) and brltty "
              "(pid 9): close that program and try again.");
    // A hint for each program known to take adapters, in the order they hold the device.
    EXPECT_EQ(std::count(said[3].explanation.begin(), said[3].explanation.end(), '\n'), 2);
    EXPECT_LT(said[3].explanation.find("ModemManager probes"),
              said[3].explanation.find("brltty takes"));
    EXPECT_EQ(said[4].explanation,
              "No serial device stands for COM 7: COM 3 is /dev/ttyUSB0, COM 4 is /dev/ttyACM0.");
    // A word that looks like a placeholder stays a word.
    EXPECT_EQ(portError(ErrorKind::IoError, "%2", PortMessage::HungUp, {"%2"}).explanation,
              "%2 hung up; check the cable and the badge.");
    EXPECT_EQ(portMessageOf(said[1]), PortMessage::NoAccessGroup);
    EXPECT_EQ(portMessageOf(SerialError::make(ErrorKind::IoError, "x", "plain")),
              PortMessage::None);
}

// The window's English is the command line's, so an English window says exactly what the
// terminal says; every language says every message with all its words and none of the English
// parts.
TEST(PortMessages, ShippedTextsSayEveryMessageInEveryLanguage) {
    const WindowTexts texts = WindowTexts::read(VARNEL_PROGRAM_DIR);
    for (const std::string& key : portTextKeys()) {
        EXPECT_EQ(texts.text(key, Language::English), englishPortText(key)) << key;
    }
    for (const SerialError& failure : failures()) {
        EXPECT_EQ(explainInWords(failure, inLanguage(texts, Language::English)),
                  failure.explanation);
        for (Language language : kAllLanguages) {
            SCOPED_TRACE(std::string(languageInfo(language).suffix) + ": " + failure.explanation);
            const std::string said = explainInWords(failure, inLanguage(texts, language));
            for (const std::string& word : failure.said.words) {
                if (word != kKindFifo) {
                    EXPECT_NE(said.find(word), std::string::npos) << word << " in " << said;
                }
            }
            EXPECT_EQ(said.find("%"), std::string::npos) << said;
            if (language != Language::English) {
                EXPECT_EQ(said.find("a FIFO"), std::string::npos) << said;
                EXPECT_EQ(said.find(" and "), std::string::npos) << said;
                EXPECT_EQ(said.find("check the"), std::string::npos) << said;
            }
        }
    }
}

// The window's lines for ports the scan passed by and for a chosen port that did not answer.
TEST(PortMessages, SkippedPortsAndSilentBadgesInTheWindowsLanguage) {
    const WindowTexts texts = WindowTexts::read(VARNEL_PROGRAM_DIR);
    const SerialError folder = portError(ErrorKind::IoError, "COM 5", PortMessage::PinIsFolder,
                                         {"COM 5", "/p/ports/COM5"});
    EXPECT_EQ(skippedPortLine(5, folder, nullptr),
              "COM 5 skipped: its pin /p/ports/COM5 is a folder; make it a symbolic link to the "
              "device or a file naming it.");
    EXPECT_EQ(noAnswerLine(3, "/dev/ttyUSB0", nullptr),
              "No badge answered on COM 3 (/dev/ttyUSB0): check that the badge is switched on and "
              "plugged in there.");
    const std::string russian = skippedPortLine(5, folder, inLanguage(texts, Language::Russian));
    // The port is named once, at the start of the line.
    EXPECT_EQ(russian.find("COM 5"), 0u) << russian;
    EXPECT_EQ(russian.find("COM 5", 1), std::string::npos) << russian;
    EXPECT_NE(russian.find("/p/ports/COM5"), std::string::npos) << russian;
    const std::string japanese = noAnswerLine(3, "", inLanguage(texts, Language::Japanese));
    EXPECT_NE(japanese.find("COM 3"), std::string::npos) << japanese;
    EXPECT_EQ(japanese.find("No badge"), std::string::npos) << japanese;
}

}  // namespace
}  // namespace varnel
