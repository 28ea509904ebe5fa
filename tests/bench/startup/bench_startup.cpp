// How much the editor's start costs beyond Qt's own: the time from starting the process to the
// first paint of its main window, and the memory it holds then, against a bare QWidget of the
// same size started from the same program.  Each is started several times, in turn; the medians
// and their ratios are printed.  A third window, the bare one with a single line of text, shows
// what drawing any text at all adds (the font database, the fonts, the text shaper), which no
// window with captions can do without.
//
//   bench_startup [RUNS] [LANGUAGE-INDEX 0..5]      (QT_QPA_PLATFORM as the environment says)
//
// To look closer at one start (under perf or heaptrack, say):
//   bench_startup --prepare FOLDER [LANGUAGE-INDEX]   makes a program folder to start in
//   bench_startup --child editor FOLDER               starts the editor there to its first paint

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "files/parameter_file.h"
#include "shared/varnel_style.h"
#include "shell/varnel_windows.h"

namespace {

namespace fs = std::filesystem;

// The resident set of this process in KiB.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// Reports once the watched window has painted for the first time, and ends the program.
class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After the paint is done and flushed.
            QTimer::singleShot(0, qApp, [] {
                std::printf("painted %ld\n", residentKiB());
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    bool seen_ = false;
};

int runChild(int argc, char** argv, const std::string& kind, const char* folder) {
    QApplication app(argc, argv);
    FirstPaint watcher;
    if (kind != "editor") {
        QWidget bare;
        bare.setFixedSize(TForm1::kWidth, TForm1::kCompactHeight);
        if (kind == "text") {
            (new QLabel(QStringLiteral("Messages"), &bare))->move(10, 10);
        }
        bare.installEventFilter(&watcher);
        bare.show();
        return QApplication::exec();
    }
    QApplication::setApplicationName(QStringLiteral("Varnel"));
    applyVarnelStyle();
    VarnelWindows windows{fs::path(folder)};
    windows.form1.installEventFilter(&watcher);
    windows.form1.show();
    return QApplication::exec();
}

struct Sample {
    double ms = 0;
    long kib = 0;
};

Sample runOnce(const QString& self, const QStringList& args) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(self, args);
    Sample sample;
    std::string out;
    while (child.waitForReadyRead(20000)) {
        out += child.readAll().toStdString();
        if (out.find('\n') != std::string::npos) {
            sample.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    child.waitForFinished(20000);
    if (out.rfind("painted ", 0) != 0) {
        std::cerr << "bench_startup: the child did not paint: " << out << "\n";
        std::exit(1);
    }
    sample.kib = std::stol(out.substr(8));
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A program folder of its own: the built one's files linked, and a parameter file, so the start
// is no first start and nothing of the build's folder changes.
void prepareFolder(const fs::path& folder, int languageIndex) {
    for (const auto& entry : fs::directory_iterator(VARNEL_PROGRAM_DIR)) {
        const fs::path name = entry.path().filename();
        if (name == "setup.ini" || name == "History.ini") {
            continue;
        }
        fs::create_symlink(entry.path(), folder / name);
    }
    const varnel::ByteVector bytes = varnel::parameterBytes(
        varnel::kAllLanguages.at(static_cast<std::size_t>(languageIndex)), 0);
    std::ofstream(folder / "setup.ini", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        return runChild(argc, argv, argv[2], argc >= 4 ? argv[3] : "");
    }
    if (argc >= 3 && std::string(argv[1]) == "--prepare") {
        fs::create_directories(argv[2]);
        prepareFolder(argv[2], argc >= 4 ? std::clamp(std::atoi(argv[3]), 0, 5) : 4);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15;
    const int languageIndex = argc >= 3 ? std::clamp(std::atoi(argv[2]), 0, 5) : 4;
    QTemporaryDir folder;
    prepareFolder(folder.path().toStdString(), languageIndex);
    const QString self = QString::fromLocal8Bit(fs::canonical("/proc/self/exe").c_str());

    std::vector<double> bareMs, editorMs, bareKiB, editorKiB, textMs, textKiB;
    runOnce(self, {QStringLiteral("--child"), QStringLiteral("bare")});  // warms the caches
    runOnce(self, {QStringLiteral("--child"), QStringLiteral("editor"), folder.path()});
    for (int i = 0; i < runs; ++i) {
        const Sample bare = runOnce(self, {QStringLiteral("--child"), QStringLiteral("bare")});
        const Sample editor =
            runOnce(self, {QStringLiteral("--child"), QStringLiteral("editor"), folder.path()});
        const Sample text = runOnce(self, {QStringLiteral("--child"), QStringLiteral("text")});
        textMs.push_back(text.ms);
        textKiB.push_back(static_cast<double>(text.kib));
        bareMs.push_back(bare.ms);
        editorMs.push_back(editor.ms);
        bareKiB.push_back(static_cast<double>(bare.kib));
        editorKiB.push_back(static_cast<double>(editor.kib));
    }
    const double timeRatio = median(editorMs) / median(bareMs);
    const double memoryRatio = median(editorKiB) / median(bareKiB);
    std::printf(
        "first paint, median of %d starts (language %d, platform %s)\n", runs, languageIndex,
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  bare window   %8.1f ms  %8.0f KiB\n", median(bareMs), median(bareKiB));
    std::printf("  editor        %8.1f ms  %8.0f KiB\n", median(editorMs), median(editorKiB));
    std::printf("  ratio         %8.2f     %8.2f      (goal: at most 1.25 and 1.20)\n", timeRatio,
                memoryRatio);
    std::printf("  one text line %8.1f ms  %8.0f KiB   ratio %.2f and %.2f\n", median(textMs),
                median(textKiB), median(textMs) / median(bareMs),
                median(textKiB) / median(bareKiB));
    return 0;
}
