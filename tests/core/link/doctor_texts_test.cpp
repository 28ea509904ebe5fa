// The connection doctor's texts as the window reads them from the shipped files.

#include <gtest/gtest.h>

#include <string>

#include "language/language_id.h"
#include "language/window_texts.h"
#include "link/connection_doctor.h"

namespace varnel {
namespace {

// The commands of the fixes, which every language gives as they are.
const char* const kCommands[] = {
    "sudo usermod -aG %2 $USER",
    "sudo usermod -aG %4 $USER",
    "sudo systemctl stop ModemManager",
    "sudo systemctl disable --now ModemManager",
    "sudo systemctl mask --now brltty-udev.service brltty.service",
    "sudo apt remove brltty",
    "sudo apt install --reinstall varnel",
    "/usr/lib/udev/rules.d/%2",
    "sudo fuser -v %1",
    "kill %3",
    "sudo dmesg -w",
    "GROUP=\"dialout\", MODE=\"0660\"",
};

// The window's English is the terminal's; every language has every text of its own, with every
// word of the English and every command of the fix.
TEST(DoctorTexts, ShippedTextsSayEveryFindingAndFixInEveryLanguage) {
    const WindowTexts texts = WindowTexts::read(VARNEL_PROGRAM_DIR);
    for (const std::string& key : doctorTextKeys()) {
        const std::string english = englishDoctorText(key);
        EXPECT_EQ(texts.text(key, Language::English), english) << key;
        for (Language language : kAllLanguages) {
            const std::string said = texts.text(key, language);
            SCOPED_TRACE(key + "." + std::string(languageInfo(language).suffix) + ": " + said);
            if (language != Language::English) {
                EXPECT_NE(said, english) << "not translated";
            }
            for (char n = '1'; n <= '9'; ++n) {
                const std::string word = std::string("%") + n;
                EXPECT_EQ(said.find(word) != std::string::npos,
                          english.find(word) != std::string::npos)
                    << word;
            }
            for (const char* command : kCommands) {
                if (english.find(command) != std::string::npos) {
                    EXPECT_NE(said.find(command), std::string::npos) << command;
                }
            }
        }
    }
    for (const char* key : {"help.doctor", "doctor.title", "doctor.again", "doctor.close",
                            "doctor.checking", "doctor.fix", "doctor.ready", "doctor.notReady"}) {
        EXPECT_NE(texts.text(key, Language::English), key);
        for (Language language : kAllLanguages) {
            if (language != Language::English) {
                EXPECT_NE(texts.text(key, language), texts.text(key, Language::English)) << key;
            }
        }
    }
}

}  // namespace
}  // namespace varnel
