// varnel-cli send and upload-font against the virtual badge, pinned as COM3 in a program folder
// of their own.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <fstream>

#include "encoder/badge_encoder.h"
#include "files/document_file.h"
#include "link/badge_send.h"
#include "link/initial_screen_upload.h"
#include "support/cli_program_folder.h"
#include "support/cli_run.h"
#include "support/glyph_folder.h"
#include "support/holder_process.h"
#include "support/probe_retry.h"
#include "support/recording_prompt.h"
#include "support/send_projects.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::BadgeProcess;
using testing::CliRun;
using testing::kanji;

constexpr Language kJapanese = Language::Japanese;

// A program folder of its own: the command-line tool copied in (it finds its data beside
// itself), the glyph files linked, and every port number pinned to nothing but those a test
// gives the badge, so the machine's own serial devices stay out.
struct CliSend : ::testing::Test {
    testing::TempFolder scratch;
    fs::path program = scratch / "program";
    fs::path report = scratch / "report.json";
    fs::path dump = scratch / "memory.bin";

    void SetUp() override { testing::makeCliProgramFolder(program); }

    std::unique_ptr<BadgeProcess> startBadge(std::vector<std::string> extra = {}) {
        fs::remove(program / "ports/COM3");
        extra.insert(extra.end(), {"--report", report.string(), "--dump", dump.string()});
        auto badge = std::make_unique<BadgeProcess>(program / "ports/COM3", extra);
        EXPECT_TRUE(badge->started());
        return badge;
    }

    CliRun cli(const std::vector<std::string>& args, const testing::CliOptions& options = {}) {
        return testing::runProgram(program / "varnel-cli", args, options);
    }

    // A run that probes a badge that answers (the scan, --check): tried again with a fresh badge
    // when the probe went unanswered on a busy machine (probe_retry.h).
    CliRun cliProbing(const std::vector<std::string>& args,
                      const std::vector<std::string>& badgeArgs,
                      std::unique_ptr<BadgeProcess>& badge) {
        CliRun run;
        for (int attempt = 1; attempt <= testing::kProbeAttempts; ++attempt) {
            badge = startBadge(badgeArgs);
            run = cli(args);
            if (!testing::probeWentUnanswered(run)) {
                break;
            }
        }
        return run;
    }

    fs::path document(const BadgeProject& project, const std::string& name = "doc.bge") {
        fs::path path = scratch / name;
        EXPECT_TRUE(saveDocFile(path, project).ok());
        return path;
    }
};

// The image the encoder makes of a project, with what it used.
struct Expected {
    std::vector<std::uint8_t> image;
    EncodedBadge encoded;
};

Expected encode(const BadgeProject& project) {
    RecordingPrompt prompt;
    BadgeEncoder encoder(VARNEL_PROGRAM_DIR, prompt);
    Expected e;
    e.encoded = encoder.encode(project, kJapanese);
    e.image.assign(encoder.image().data(), encoder.image().data() + badge_memory::kSize);
    EXPECT_TRUE(prompt.messages.empty());
    return e;
}

// The badge memory equals the encoder's image wherever Send wrote; the packets are well formed,
// whole and in order; the end record carries the message mask.  (The pauses are checked where
// the sender keeps them, in the link tests; what the badge measured is the send benchmark's.)
void expectBadgeHolds(const QJsonObject& session, const Expected& e,
                      const std::vector<std::uint8_t>& memory) {
    const int n = static_cast<int>(e.encoded.sequence.size());
    const int bitmapPackets = bitmapPacketCount(e.encoded.cells);
    EXPECT_TRUE(session.value("ok").toBool());
    EXPECT_EQ(session.value("truncatedRecords").toInt(), 0);
    EXPECT_TRUE(session.value("unexpectedBytes").toArray().isEmpty());
    const QJsonArray packets = session.value("packets").toArray();
    ASSERT_EQ(packets.size(), 4 * n + bitmapPackets);
    EXPECT_EQ(session.value("end").toObject().value("mask").toInt(), n == 0 ? 0 : 0xFF >> (8 - n));
    for (int i = 0; i < packets.size(); ++i) {
        const QJsonObject p = packets.at(i).toObject();
        const int expectedAddress =
            i < 4 * n ? 0x0600 + 0x100 * (i / 4) + 0x40 * (i % 4) : 0x0E00 + 0x40 * (i - 4 * n);
        EXPECT_EQ(p.value("address").toInt(), expectedAddress);
        EXPECT_TRUE(p.value("checksumOk").toBool());
    }

    ASSERT_EQ(memory.size(), badge_memory::kSize);
    auto same = [&](std::size_t from, std::size_t to) {
        for (std::size_t a = from; a < to; ++a) {
            ASSERT_EQ(memory[a], e.image[a]) << std::hex << a;
        }
    };
    same(0x0600, 0x0600 + 0x100 * static_cast<std::size_t>(n));
    same(0x0E00, 0x0E00 + 0x40 * static_cast<std::size_t>(bitmapPackets));
}

BadgeProject smallProject() {
    BadgeProject p;
    p.text(1) = "Hi ~H";
    p.text(3) = kanji(3);
    p.speed(3) = 1;
    p.action(3) = 3;
    return p;
}

TEST_F(CliSend, SendsASmallDocumentWithAutoAndWithCom3) {
    const BadgeProject project = smallProject();
    const Expected e = encode(project);
    ASSERT_EQ(e.encoded.sequence, "13");
    ASSERT_EQ(e.encoded.cells, 5);
    const fs::path doc = document(project);
    for (const char* port : {"AUTO", "COM3", "com 3"}) {
        std::unique_ptr<BadgeProcess> badge;
        CliRun run =
            cliProbing({"send", doc.string(), "--lang", "jp", "--port", port}, {"--once"}, badge);
        const std::string device = badge->device().string();
        EXPECT_EQ(run.status, 0) << port << "\n" << run.err;
        EXPECT_EQ(badge->waitForExit(5000), 0) << port;
        QJsonObject session =
            testing::readReport(report).value("sessions").toArray().at(0).toObject();
        EXPECT_EQ(session.value("probes").toInt(), std::string(port) == "AUTO" ? 1 : 0) << port;
        expectBadgeHolds(session, e, testing::fileBytes(dump));
        EXPECT_NE(run.err.find("Send Message:13\n"), std::string::npos) << run.err;
        // Only a badge that answered the probe is known to have been there.
        const std::string last =
            std::string(port) == "AUTO"
                ? "varnel-cli send: done\n"
                : "varnel-cli send: sent to COM 3 (" + device +
                      "); no badge was asked whether it is there (--check asks it first)\n";
        EXPECT_TRUE(run.err.ends_with(last)) << port << "\n" << run.err;
    }
}

// A chosen port or device is written without a probe; --check asks it first, as AUTO does, and
// a port where nothing answers is left before a byte of the document went out.
TEST_F(CliSend, CheckProbesTheChosenPortFirst) {
    const BadgeProject project = smallProject();
    const fs::path doc = document(project);
    struct Case {
        const char* port;  // "" for the device's own path
        const char* badge;
        int status;
        int probes;
        const char* last;  // how the error stream ends
    };
    const Case cases[] = {
        {"COM3", "--once", 0, 1, "varnel-cli send: done\n"},
        {"", "--once", 0, 1, "varnel-cli send: done\n"},
        {"COM3", "--silent", 1, 1,
         "varnel-cli send: No badge answered on COM 3 (DEVICE): check that the badge is switched "
         "on and plugged in there.\n"},
        {"COM3", "--reply=X", 1, 1,
         "varnel-cli send: No badge answered on COM 3 (DEVICE): check that the badge is switched "
         "on and plugged in there.\n"},
        // A device named by its path is named by that path alone, not by a port number.
        {"", "--silent", 1, 1,
         "varnel-cli send: No badge answered on PATH: check that the badge is switched on and "
         "plugged in there.\n"},
    };
    for (const Case& c : cases) {
        const std::string badgeOption = c.badge;
        std::vector<std::string> extra;
        if (badgeOption == "--reply=X") {
            extra = {"--reply", "X"};
        } else {
            extra = {badgeOption};
        }
        fs::remove(report);
        const std::string port = *c.port ? c.port : (program / "ports/COM3").string();
        const std::vector<std::string> args = {"send",   doc.string(), "--lang", "jp",
                                               "--port", port,         "--check"};
        // A badge that answers may have been late on a busy machine; the others never answer.
        std::unique_ptr<BadgeProcess> badge;
        CliRun run;
        if (c.status == 0) {
            run = cliProbing(args, extra, badge);
        } else {
            badge = startBadge(extra);
            run = cli(args);
        }
        const std::string device = badge->device().string();
        const std::string what = port + " " + c.badge;
        EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
        std::string last = c.last;
        if (const std::size_t at = last.find("DEVICE"); at != std::string::npos) {
            last.replace(at, 6, device);
        }
        if (const std::size_t at = last.find("PATH"); at != std::string::npos) {
            last.replace(at, 4, port);
        }
        EXPECT_TRUE(run.err.ends_with(last)) << what << "\n" << run.err;
        if (c.status == 0) {
            EXPECT_EQ(badge->waitForExit(5000), 0) << what;
        } else {
            badge->stop();
        }
        const QJsonObject session =
            testing::readReport(report).value("sessions").toArray().at(0).toObject();
        EXPECT_EQ(session.value("probes").toInt(), c.probes) << what;
        EXPECT_EQ(session.value("letters").toString(), c.status == 0 ? "ABCDE" : "") << what;
        EXPECT_EQ(session.value("leadIns").toInt(), c.status == 0 ? 1 : 0) << what;
        EXPECT_EQ(session.value("packets").toArray().size(), c.status == 0 ? 8 + 3 : 0) << what;
    }
}

// Glyph files the messages need are looked at before the port is opened: each that cannot be
// read is named once, and nothing reaches the badge.
TEST_F(CliSend, MissingGlyphFilesAreNamedBeforeAByteGoesOut) {
    testing::GlyphProgramFolder glyphs(scratch / "glyphs");
    glyphs.spoil("JAPANESE/ms1.bin", testing::GlyphFileFault::Missing);
    glyphs.spoil("12 PICTURE.bin", testing::GlyphFileFault::Fifo);
    glyphs.spoil("efont12_thin.bin", testing::GlyphFileFault::Folder);
    fs::create_directories(glyphs.path() / "ports");
    for (int n = 1; n <= 20; ++n) {
        if (n != 3) {
            std::ofstream(glyphs.path() / "ports" / ("COM" + std::to_string(n)));
        }
    }
    fs::create_symlink(program / "ports/COM3", glyphs.path() / "ports/COM3");
    auto badge = startBadge();
    const fs::path doc = document(smallProject());
    for (const char* port : {"AUTO", "COM3"}) {
        CliRun run = testing::runProgram(
            glyphs.cli(), {"send", doc.string(), "--lang", "jp", "--port", port, "--yes"});
        EXPECT_EQ(run.status, 1) << port;
        EXPECT_EQ(run.err,
                  "varnel-cli send: Error: Font file not found!\n"
                  "varnel-cli send: " +
                      glyphs.glyphFile("12 PICTURE.bin").string() +
                      ": it is a FIFO (named pipe), not a file\n"
                      "varnel-cli send: " +
                      glyphs.glyphFile("JAPANESE/ms1.bin").string() +
                      ": No such file or directory\n"
                      "varnel-cli send: the messages need these glyph files; nothing "
                      "was sent\n")
            << port;
        // The upload would write whatever the glyph buffer held over the badge's own font.
        CliRun upload = testing::runProgram(glyphs.cli(), {"upload-font", "--port", port});
        EXPECT_EQ(upload.status, 1) << port;
        EXPECT_EQ(upload.err,
                  "varnel-cli upload-font: Error: Font file not found!\n"
                  "varnel-cli upload-font: " +
                      glyphs.glyphFile("efont12_thin.bin").string() +
                      ": it is a folder\n"
                      "varnel-cli upload-font: the upload needs this file; nothing "
                      "was sent\n")
            << port;
    }
    badge->stop();
    EXPECT_TRUE(testing::readReport(report).value("sessions").toArray().isEmpty())
        << "nothing reached the badge";
}

TEST_F(CliSend, SendsToADeviceNamedByItsPath) {
    const BadgeProject project = smallProject();
    const fs::path doc = document(project);
    auto badge = startBadge({"--once"});
    CliRun run =
        cli({"send", doc.string(), "--lang", "jp", "--port", (program / "ports/COM3").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(badge->waitForExit(5000), 0);
    expectBadgeHolds(testing::readReport(report).value("sessions").toArray().at(0).toObject(),
                     encode(project), testing::fileBytes(dump));
}

TEST_F(CliSend, NoBadgeAndNoPort) {
    const fs::path doc = document(smallProject());
    {
        auto badge = startBadge({"--silent"});
        CliRun run = cli({"send", doc.string(), "--lang", "jp", "--port", "AUTO"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Available COM:3,\n"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Can't find the Sign by Auto Detect Mode\n"), std::string::npos);
        EXPECT_NE(run.err.find("Please choose a com port  and try it again!\n"), std::string::npos);
    }
    CliRun chosen = cli({"send", doc.string(), "--lang", "jp", "--port", "COM4"});
    EXPECT_EQ(chosen.status, 1);
    EXPECT_NE(chosen.err.find("Can't Open the serial port!\n"), std::string::npos) << chosen.err;
    CliRun upload = cli({"upload-font", "--port", "COM4"});
    EXPECT_EQ(upload.status, 1);
    EXPECT_NE(upload.err.find("Serial port can't open!\n"), std::string::npos) << upload.err;
}

TEST_F(CliSend, APortPinnedToSomethingElseIsNamedAsSkipped) {
    std::ofstream(program / "ports/COM5") << "/dev/null\n";
    const fs::path doc = document(smallProject());
    for (const CliRun& run : {cli({"send", doc.string(), "--lang", "jp", "--port", "AUTO"}),
                              cli({"upload-font", "--port", "AUTO"})}) {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(": COM 5 skipped: the pin " + (program / "ports/COM5").string() +
                               " names /dev/null, which is a character device that is no "
                               "terminal, not a serial device.\n"),
                  std::string::npos)
            << run.err;
    }
}

// The pseudo-terminal multiplexer opens a new terminal each time, with nobody on it: no serial
// device, and no program that has a terminal of its own open "holds" it.
TEST_F(CliSend, TheMultiplexerIsNoSerialDevice) {
    if (!fs::exists("/dev/ptmx")) {
        GTEST_SKIP() << "no /dev/ptmx here";
    }
    auto badge = startBadge();  // holds a terminal of its own from the multiplexer
    const fs::path doc = document(smallProject());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"send", doc.string(), "--lang", "jp", "--port", "/dev/ptmx"},
          std::vector<std::string>{"send", doc.string(), "--lang", "jp", "--port", "/dev/ptmx",
                                   "--check"}}) {
        CliRun run = cli(args);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("/dev/ptmx is the pseudo-terminal multiplexer, which opens a new "
                               "terminal each time, not a serial device.\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("in use by"), std::string::npos) << run.err;
    }
}

TEST_F(CliSend, DocumentsThatCannotBeSent) {
    auto badge = startBadge();
    BadgeProject tooLong;
    tooLong.text(1) = kanji(126);  // one entry too many for its header
    CliRun refused = cli({"send", document(tooLong).string(), "--lang", "jp", "--port", "COM3"});
    EXPECT_EQ(refused.status, 2) << refused.err;
    CliRun missing =
        cli({"send", (scratch / "none.bge").string(), "--lang", "jp", "--port", "COM3"});
    EXPECT_EQ(missing.status, 1);
    CliRun badLanguage =
        cli({"send", document(smallProject()).string(), "--lang", "xx", "--port", "COM3"});
    EXPECT_EQ(badLanguage.status, 2);
    CliRun badPort =
        cli({"send", document(smallProject()).string(), "--lang", "jp", "--port", "COM21"});
    EXPECT_EQ(badPort.status, 2);
    badge->stop();
    EXPECT_TRUE(testing::readReport(report).value("sessions").toArray().isEmpty())
        << "nothing reached the badge";
}

TEST_F(CliSend, SizeQuestionIsCancelWithoutYes) {
    BadgeProject big;
    for (int slot = 1; slot <= 4; ++slot) {
        big.text(slot) = kanji(100);
    }
    const Expected e = encode(big);
    ASSERT_EQ(e.encoded.cells, 400);
    const fs::path doc = document(big);
    {
        // Only a person at a terminal answers it: a "y" that comes through a file or a pipe does
        // not.
        auto badge = startBadge();
        testing::CliOptions piped;
        piped.input = "y\n";
        CliRun run = cli({"send", doc.string(), "--lang", "jp", "--port", "COM3"}, piped);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(" Warning: Maybe too many words in message!\n"
                               "varnel-cli send:  Are you sure to send the message ? \n"),
                  std::string::npos)
            << run.err;
        badge->stop();
        QJsonObject session =
            testing::readReport(report).value("sessions").toArray().at(0).toObject();
        EXPECT_EQ(session.value("leadIns").toInt(), 1);
        EXPECT_TRUE(session.value("packets").toArray().isEmpty());
    }
    auto badge = startBadge({"--once"});
    CliRun run = cli({"send", doc.string(), "--lang", "jp", "--port", "COM3", "--yes"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(badge->waitForExit(5000), 0);
    expectBadgeHolds(testing::readReport(report).value("sessions").toArray().at(0).toObject(), e,
                     testing::fileBytes(dump));
}

TEST_F(CliSend, UploadFontFindsTheBadgeOnCom3) {
    std::unique_ptr<BadgeProcess> badge;
    CliRun run = cliProbing({"upload-font", "--port", "AUTO"}, {"--once"}, badge);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(badge->waitForExit(5000), 0);
    QJsonObject session = testing::readReport(report).value("sessions").toArray().at(0).toObject();
    EXPECT_EQ(session.value("packets").toArray().size(), kInitialScreenPackets);
    EXPECT_EQ(session.value("end").toObject().value("mask").toInt(), 0xFF);
    std::vector<std::uint8_t> font =
        testing::fileBytes(fs::path(VARNEL_PROGRAM_DIR) / "system16/_system/efont12_thin.bin");
    std::vector<std::uint8_t> memory = testing::fileBytes(dump);
    ASSERT_GE(font.size(), 3072u);
    ASSERT_EQ(memory.size(), badge_memory::kSize);
    EXPECT_TRUE(std::equal(font.begin(), font.begin() + 3072, memory.begin()));
}

// Eight messages and 900 cells to a badge that takes bytes at the line's rate: every packet
// arrives whole and in order.  (How long the whole send takes and the pauses the badge saw are
// the send benchmark's figures.)
TEST_F(CliSend, FullSendArrivesWholeOnALineRateLine) {
    const BadgeProject full = testing::fullSendProject();
    const Expected e = encode(full);
    ASSERT_EQ(e.encoded.sequence.size(), 8u);
    ASSERT_EQ(e.encoded.cells, 900);
    const fs::path doc = document(full);
    std::unique_ptr<BadgeProcess> badge;
    CliRun run = cliProbing({"send", doc.string(), "--lang", "jp", "--port", "AUTO", "--yes"},
                            {"--once", "--baud", "38400"}, badge);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(badge->waitForExit(5000), 0);
    expectBadgeHolds(testing::readReport(report).value("sessions").toArray().at(0).toObject(), e,
                     testing::fileBytes(dump));
}

TEST_F(CliSend, PortThatAnotherProgramHoldsIsRefusedNamingIt) {
    const fs::path doc = document(smallProject());
    auto badge = startBadge({"--once"});
    const std::string device = fs::read_symlink(program / "ports/COM3").string();
    {
        testing::HolderProcess holder(device, "term-program");
        const std::string named =
            "is in use by term-program (pid " + std::to_string(holder.pid()) + ")";
        CliRun chosen = cli({"send", doc.string(), "--lang", "jp", "--port", "COM3"});
        EXPECT_EQ(chosen.status, 1) << chosen.err;
        EXPECT_NE(chosen.err.find("Can't Open the serial port!\nvarnel-cli send: " + device + " " +
                                  named),
                  std::string::npos)
            << chosen.err;
        // The scan passes the held port by and says why.
        CliRun scanned = cli({"send", doc.string(), "--lang", "jp", "--port", "AUTO"});
        EXPECT_EQ(scanned.status, 1) << scanned.err;
        EXPECT_NE(scanned.err.find("COM 3 skipped: " + device + " " + named), std::string::npos)
            << scanned.err;
    }
    // Let go, the same port takes the document.
    CliRun free = cli({"send", doc.string(), "--lang", "jp", "--port", "COM3"});
    EXPECT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(badge->waitForExit(5000), 0);
}

// Ctrl+C during a transfer: the packet being written goes out whole, the port is closed, the
// status is 130.
TEST_F(CliSend, CtrlCStopsTheTransferAfterThePacketBeingWritten) {
    const fs::path doc = document(testing::fullSendProject());
    for (const std::vector<std::string>& verb :
         {std::vector<std::string>{"send", doc.string(), "--lang", "jp", "--port", "COM3", "--yes"},
          std::vector<std::string>{"upload-font", "--port", "COM3"}}) {
        fs::remove(report);
        auto badge = startBadge();
        testing::CliOptions interrupted;
        interrupted.signalAfterMs = 700;
        CliRun run = cli(verb, interrupted);
        EXPECT_EQ(run.status, 130) << verb[0] << "\n" << run.err;
        EXPECT_NE(run.err.find("stopped; the port is closed\n"), std::string::npos) << run.err;
        EXPECT_LT(run.seconds, 3.0) << verb[0];
        badge->stop();
        const QJsonObject session =
            testing::readReport(report).value("sessions").toArray().at(0).toObject();
        EXPECT_GT(session.value("packets").toArray().size(), 0) << verb[0];
        EXPECT_EQ(session.value("truncatedRecords").toInt(), 0) << verb[0] << ": whole packets";
        EXPECT_TRUE(session.value("end").isUndefined() || session.value("end").isNull())
            << verb[0] << ": no end record";
        EXPECT_TRUE(session.value("unexpectedBytes").toArray().isEmpty()) << verb[0];
        // The port is free again at once.
        auto next = startBadge({"--once"});
    }
}

// What a pin file holds reaches the terminal harmless and short: escapes are shown, not obeyed,
// and a pin file of 50 MB (a log put there by mistake) gives a line of a few hundred bytes.
TEST_F(CliSend, WhatAPinFileHoldsIsShownSafely) {
    const fs::path doc = document(smallProject());
    std::ofstream(program / "ports/COM5") << "/dev/\x1b]0;owned\x07tty\n";
    CliRun escaped = cli({"send", doc.string(), "--lang", "jp", "--port", "COM5"});
    EXPECT_EQ(escaped.status, 1);
    EXPECT_EQ(escaped.err.find('\x1b'), std::string::npos) << escaped.err;
    EXPECT_NE(escaped.err.find("/dev/\\x1b]0;owned\\x07tty"), std::string::npos) << escaped.err;

    {
        std::ofstream huge(program / "ports/COM5", std::ios::binary | std::ios::trunc);
        const std::string block(1 << 20, 'A');
        huge << "/dev/";
        for (int i = 0; i < 50; ++i) {
            huge << block;
        }
    }
    CliRun cut = cli({"send", doc.string(), "--lang", "jp", "--port", "COM5"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_LT(cut.err.size(), 4096u) << cut.err.substr(0, 200);
    EXPECT_NE(cut.err.find("... ("), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find(" bytes in all)\n"), std::string::npos) << cut.err;
}

TEST_F(CliSend, PathThatIsNoSerialDeviceSaysWhatItIs) {
    const fs::path doc = document(smallProject());
    const fs::path file = scratch / "notes.txt";
    testing::writeFile(file, "x");
    CliRun run = cli({"send", doc.string(), "--lang", "jp", "--port", file.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Can't Open the serial port!\nvarnel-cli send: " + file.string() +
                           " is a regular file, not a serial device.\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("ports folder"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace varnel
