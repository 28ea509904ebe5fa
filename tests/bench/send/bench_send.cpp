// Sends a full project (eight messages, 900 cells) to `varnel-badge --baud 38400`, once with
// varnel-cli and once from the editor window, and reports:
//   - the wall time against the mandated pauses plus the time the bytes take on the line at
//     38400 baud (ten bits a byte): the aim is a ratio of at most 1.02;
//   - the pauses as the badge saw them on its line, per kind: the least, the median and how many
//     fell short of the pause;
//   - for the window, the longest time its thread went without taking an event while the Send
//     ran (the aim is under 50 ms), and how soon a stopped Send has ended (the aim is 100 ms).
// Run it on a quiet machine: build/main/tests/bench/send/bench_send

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "files/document_file.h"
#include "link/badge_send.h"
#include "shell/varnel_windows.h"
#include "support/cli_run.h"
#include "support/editor_window.h"
#include "support/recording_prompt.h"
#include "support/send_projects.h"
#include "support/temp_folder.h"
#include "tools/virtual_badge/badge_process.h"

namespace fs = std::filesystem;
using namespace varnel;

namespace {

constexpr double kByteMs = 10 * 1000.0 / 38400;

int pauseAfterPacket(unsigned address) {
    return address < badge_memory::kCellBase ? kHeaderPacketPauseMs : kBitmapPacketPauseMs;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The pauses and bytes of a Send on a chosen port: the lead-in, 32 header and 450 bitmap
// packets, the end record.
struct Budget {
    double pausesMs = kLeadInPauseMs + 32.0 * kHeaderPacketPauseMs + 450.0 * kBitmapPacketPauseMs;
    double lineMs = (1 + 482 * 69 + 3) * kByteMs;
    double total() const { return pausesMs + lineMs; }
};

void reportGaps(const QJsonObject& session) {
    std::map<int, std::vector<double>> gaps;
    int pause = kLeadInPauseMs;
    auto add = [&](const QJsonObject& record) {
        gaps[pause].push_back(record.value("msSincePrevious").toDouble());
    };
    for (const auto& value : session.value("packets").toArray()) {
        const QJsonObject p = value.toObject();
        add(p);
        pause = pauseAfterPacket(static_cast<unsigned>(p.value("address").toInt()));
    }
    add(session.value("end").toObject());
    for (const auto& [ms, seen] : gaps) {
        const auto shortOnes =
            std::count_if(seen.begin(), seen.end(), [ms = ms](double g) { return g < ms; });
        std::printf(
            "     %3d ms pauses on the line: %zu, least %.3f ms, median %.3f ms, %ld short\n", ms,
            seen.size(), *std::min_element(seen.begin(), seen.end()), median(seen),
            static_cast<long>(shortOnes));
    }
    std::printf("     badge's checks %s\n", session.value("ok").toBool() ? "passed" : "FAILED");
}

struct Folder {
    varnel::testing::TempFolder scratch;
    fs::path program = scratch / "program";
    fs::path report = scratch / "report.json";
    fs::path doc = scratch / "full.bge";

    Folder() {
        varnel::testing::makeProgramFolder(program, varnel::testing::ProgramData::Linked, true);
        varnel::testing::writeBytes(QString::fromStdString((program / "setup.ini").string()),
                                    varnel::testing::setupFile(varnel::Language::English));
        fs::remove(program / "ports/COM3");
        saveDocFile(doc, varnel::testing::fullSendProject());
    }

    std::unique_ptr<varnel::testing::BadgeProcess> badge() {
        fs::remove(report);
        return std::make_unique<varnel::testing::BadgeProcess>(
            program / "ports/COM3",
            std::vector<std::string>{"--once", "--baud", "38400", "--report", report.string()});
    }

    QJsonObject session() {
        return varnel::testing::waitForSessions(report, 1)
            .value("sessions")
            .toArray()
            .at(0)
            .toObject();
    }
};

void benchCli(Folder& f) {
    auto badge = f.badge();
    const varnel::testing::CliRun run =
        varnel::testing::runProgram(fs::path(VARNEL_PROGRAM_DIR) / "varnel-cli",
                                    {"send", f.doc.string(), "--lang", "jp", "--port",
                                     (f.program / "ports/COM3").string(), "--yes"});
    badge->waitForExit(5000);
    const Budget budget;
    std::printf("cli: status %d, %.3f s for %.3f s of pauses and %.3f s on the line: ratio %.4f\n",
                run.status, run.seconds, budget.pausesMs / 1000, budget.lineMs / 1000,
                run.seconds * 1000 / budget.total());
    reportGaps(f.session());
}

// The window shown with the full document open, Japanese texts, the badge's port chosen.
void showWithDocument(TForm1& form, const Folder& f) {
    form.show();
    QApplication::processEvents();
    form.findChild<QComboBox*>(QStringLiteral("LangBox"))->setCurrentIndex(0);
    form.findChild<QComboBox*>(QStringLiteral("ComBox"))->setCurrentIndex(3);
    form.MyOpenDocFile(f.doc.string());
}

void benchWindow(Folder& f) {
    auto badge = f.badge();
    RecordingPrompt prompt;  // answers the size question with OK
    VarnelWindows windows(f.program, &prompt);
    TForm1& form = windows.form1;
    showWithDocument(form, f);

    QElapsedTimer wall;
    QElapsedTimer sinceTick;
    qint64 longestMs = 0;
    bool started = false;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (started) {
            longestMs = std::max(longestMs, sinceTick.elapsed());
            if (!form.transferRunning()) {
                QApplication::quit();
            }
        }
        sinceTick.restart();
    });
    QTimer::singleShot(50, [&] {
        started = true;
        wall.start();
        sinceTick.restart();
        form.suitempSendClick();
    });
    sinceTick.start();
    probe.start();
    QApplication::exec();
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    badge->waitForExit(5000);
    const Budget budget;
    std::printf(
        "window: %.3f s for %.3f s of pauses and %.3f s on the line: ratio %.4f; window thread "
        "held at most %lld ms; %zu messages\n",
        seconds, budget.pausesMs / 1000, budget.lineMs / 1000, seconds * 1000 / budget.total(),
        longestMs, prompt.messages.size());
    reportGaps(f.session());
}

// Stops a Send from the window at moments spread over the packets and their pauses, and reports
// how long after the stop request the transfer had ended (the port closed).
void benchStop(Folder& f) {
    RecordingPrompt prompt;
    VarnelWindows windows(f.program, &prompt);
    TForm1& form = windows.form1;
    showWithDocument(form, f);
    std::vector<double> tookMs;
    for (int i = 0; i < 8; ++i) {
        auto badge = f.badge();
        QElapsedTimer stopping;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (stopping.isValid() && !form.transferRunning()) {
                QApplication::quit();
            }
        });
        QTimer::singleShot(10, [&] { form.suitempSendClick(); });
        QTimer::singleShot(400 + 37 * i, [&] {
            stopping.start();
            form.stopTransfer();
        });
        probe.start();
        QApplication::exec();
        tookMs.push_back(static_cast<double>(stopping.nsecsElapsed()) / 1e6);
        badge->stop();
    }
    std::printf("stop: each transfer had ended, ms after the stop request:");
    for (double ms : tookMs) {
        std::printf(" %.1f", ms);
    }
    std::printf("\n");
    std::printf(
        "stop: the transfer had ended %.1f ms after the stop request at most (median "
        "%.1f ms, %zu stops)\n",
        *std::max_element(tookMs.begin(), tookMs.end()), median(tookMs), tookMs.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    Folder folder;
    if (argc < 2 || std::string(argv[1]) != "--stop") {
        benchCli(folder);
        benchWindow(folder);
    }
    benchStop(folder);
    return 0;
}
