/*
 * Checks how ParameterFile reads and writes setup.ini in the folder it is given. The file is a
 * 23-byte layout: a header that is never compared, one language byte, a four-byte port index and
 * an end mark. read() reports problems through the prompt it is given and leaves firstRun() true
 * when no readable file exists; a successful save() clears it. The free functions languageByteOf,
 * languageOfByte and parameterBytes are checked against the same byte positions.
 */
#include "files/parameter_file.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

using testing::bytesOf;
using testing::fileBytes;
using testing::TempFolder;
using testing::writeFile;

// Builds the layout byte by byte: header at 0–14, language at 15, index at 16–19 and end mark from
// 20, so the default end gives 15 + 1 + 4 + 3 = 23 bytes. Another end string makes a file with a
// wrong or missing mark.
ByteVector setupFile(std::uint8_t language, ByteVector index, const std::string& end = "END") {
    ByteVector out = bytesOf("  badge40      ");
    out.push_back(language);
    out.insert(out.end(), index.begin(), index.end());
    ByteVector tail = bytesOf(end);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

TEST(ParameterFile, FirstStartWritesTheChosenLanguageAndAuto) {
    TempFolder dir;
    ParameterFile para(dir.path());
    RecordingPrompt prompt;
    // With no setup.ini in the folder, read() leaves both values empty and stays silent.
    StoredParameters found = para.read(prompt);
    EXPECT_TRUE(para.firstRun());
    EXPECT_FALSE(found.portIndex);
    EXPECT_FALSE(found.language);
    EXPECT_TRUE(prompt.messages.empty());

    ASSERT_TRUE(para.save(Language::English, 0).ok());  // AUTO
    EXPECT_FALSE(para.firstRun());
    ByteVector expected = setupFile(0x10, {0, 0, 0, 0});
    ASSERT_EQ(expected.size(), 23u);
    EXPECT_EQ(fileBytes(dir / "setup.ini"), expected);
}

TEST(ParameterFile, PortAndLanguageComeBack) {
    TempFolder dir;
    ParameterFile para(dir.path());
    ASSERT_TRUE(para.save(Language::Japanese, 3).ok());  // COM 3
    // The index is stored lowest byte first, so port 3 is {3, 0, 0, 0}; Japanese is written as
    // 0x08.
    EXPECT_EQ(fileBytes(dir / "setup.ini"), setupFile(0x08, {3, 0, 0, 0}));

    ParameterFile next(dir.path());
    RecordingPrompt prompt;
    StoredParameters found = next.read(prompt);
    EXPECT_FALSE(next.firstRun());
    EXPECT_EQ(found.portIndex, 3);
    EXPECT_EQ(found.language, Language::Japanese);
}

TEST(ParameterFile, LanguageBitTable) {
    const std::uint8_t bytes[] = {0x08, 0x04, 0x02, 0x01, 0x10, 0x20};
    for (Language language : kAllLanguages) {
        // The table is indexed by languageIndex, so each language must map to its one byte and
        // back again.
        const std::uint8_t byte = bytes[languageIndex(language)];
        EXPECT_EQ(languageByteOf(language), byte);
        EXPECT_EQ(languageOfByte(byte), language);
    }
    EXPECT_EQ(languageByteOf(std::nullopt), 0);  // no item chosen
    // Offset 15 is the language byte, so a save with no language carries 0 there.
    EXPECT_EQ(parameterBytes(std::nullopt, 10)[15], 0);
}

TEST(ParameterFile, UnknownLanguageBytesChangeNothing) {
    // Zero, two bits at once (0x03) and bytes outside the table all read as no language, while the
    // port index beside them is still taken without a message.
    for (std::uint8_t b : ByteVector{0x00, 0x03, 0x40, 0xFF}) {
        TempFolder dir;
        writeFile(dir / "setup.ini", setupFile(b, {5, 0, 0, 0}));
        ParameterFile para(dir.path());
        RecordingPrompt prompt;
        StoredParameters found = para.read(prompt);
        EXPECT_FALSE(found.language) << int(b);
        EXPECT_EQ(found.portIndex, 5);
        EXPECT_TRUE(prompt.messages.empty());
    }
}

TEST(ParameterFile, PortIndexOutsideTheListBecomesAuto) {
    // Index 10 is the highest that is kept; 11, all bytes 0xFF and a set top byte all fall back to
    // 0.
    const std::pair<ByteVector, int> cases[] = {{{10, 0, 0, 0}, 10},
                                                {{11, 0, 0, 0}, 0},
                                                {{0xFF, 0xFF, 0xFF, 0xFF}, 0},
                                                {{0, 0, 0, 0x80}, 0}};
    for (const auto& [index, expected] : cases) {
        TempFolder dir;
        writeFile(dir / "setup.ini", setupFile(0x20, index));
        ParameterFile para(dir.path());
        RecordingPrompt prompt;
        EXPECT_EQ(para.read(prompt).portIndex, expected);
    }
}

TEST(ParameterFile, ABadFileIsNamedWithWhatIsWrong) {
    // Each box keeps its text and says on a line of its own which file and what was wrong.
    struct Case {
        const char* what;
        ByteVector bytes;
        std::optional<int> port;
        std::string message;  // after the path and ": "
    };
    // The port is taken once its four bytes are complete (20 bytes), even when the end mark is
    // wrong, but the language never is. A 17-byte file stops inside the index, so nothing is
    // taken.
    const Case cases[] = {
        {"no end mark: only the port is taken", setupFile(0x02, {7, 0, 0, 0}, "XND"), 7,
         " End of File not found! \n%: byte 20 is 0x58, where the end mark \"END\" belongs"},
        {"cut after the port", setupFile(0x10, {5, 0, 0, 0}, ""), 5,
         " End of File not found! \n%: the file ends after 20 bytes, before its end mark"},
        {"cut inside the port: nothing is taken", bytesOf("  badge40      \x10\x01"), std::nullopt,
         " End of File not found! \n%: the file ends after 17 bytes, before its end mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        writeFile(dir / "setup.ini", c.bytes);
        ParameterFile para(dir.path());
        RecordingPrompt prompt;
        const StoredParameters found = para.read(prompt);
        EXPECT_EQ(found.portIndex, c.port);
        EXPECT_FALSE(found.language);
        std::string expected = c.message;
        // The % in each expected message stands for the full path in this case's temporary folder.
        expected.replace(expected.find('%'), 1, (dir / "setup.ini").string());
        EXPECT_EQ(prompt.messages, std::vector<std::string>{expected});
        EXPECT_FALSE(para.firstRun());
    }
}

TEST(ParameterFile, AFileThatCannotBeReadCountsAsNoneAndIsNamed) {
    TempFolder dir;
    // A folder under the file's name makes the read fail. The message shows the system's text
    // after the path, and the file counts as a first start, unlike a damaged one.
    std::filesystem::create_directory(dir / "setup.ini");
    ParameterFile para(dir.path());
    RecordingPrompt prompt;
    const StoredParameters found = para.read(prompt);
    EXPECT_FALSE(found.portIndex);
    EXPECT_TRUE(para.firstRun());
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{" File Read Error! \n" + (dir / "setup.ini").string() +
                                       ": Is a directory"});

    // A missing file is a first start, without a word.
    std::filesystem::remove(dir / "setup.ini");
    prompt.messages.clear();
    para.read(prompt);
    EXPECT_TRUE(para.firstRun());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(ParameterFile, AHugeFileIsReadOnlyAsFarAsItsLayout) {
    // What follows the 23 bytes is never looked at, however large the file has grown: a start
    // with a file of gigabytes is as quick as with a normal one.
    TempFolder dir;
    writeFile(dir / "setup.ini", setupFile(0x04, {6, 0, 0, 0}));
    // Grows the file to 3 GiB behind its 23 bytes; the 500 ms bound fails if read() loads the
    // whole file.
    std::filesystem::resize_file(dir / "setup.ini", std::uintmax_t{3} << 30);  // sparse
    ParameterFile para(dir.path());
    RecordingPrompt prompt;
    const auto start = std::chrono::steady_clock::now();
    StoredParameters found = para.read(prompt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(found.language, Language::Korean);
    EXPECT_EQ(found.portIndex, 6);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(ParameterFile, HeaderIsNotCompared) {
    TempFolder dir;
    ByteVector file = setupFile(0x01, {2, 0, 0, 0});
    // Overwriting all 15 header bytes still gives both values.
    std::fill(file.begin(), file.begin() + 15, 'z');
    writeFile(dir / "setup.ini", file);
    ParameterFile para(dir.path());
    RecordingPrompt prompt;
    StoredParameters found = para.read(prompt);
    EXPECT_EQ(found.language, Language::TraditionalChinese);
    EXPECT_EQ(found.portIndex, 2);
}

}  // namespace
}  // namespace varnel
