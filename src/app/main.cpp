// Varnel: the LED badge message editor.

#include <QApplication>
#include <QMessageBox>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "common/program_folder.h"
#include "common/program_version.h"
#include "shared/varnel_style.h"
#include "shell/varnel_windows.h"

namespace {

const char* const kUsage =
    "usage: varnel [FILE.bge]\n"
    "       varnel --version\n"
    "  Starts the LED badge editor.  With FILE.bge it opens that document once the window is\n"
    "  shown; a file that is missing or cannot be read is told in a message box, and the editor\n"
    "  starts with a new document.  The options of the Qt toolkit (such as -platform, -display or\n"
    "  -style) are taken as Qt takes them.\n";

// What the command line asks for, once the toolkit has taken its own options out of it.
struct StartRequest {
    std::optional<std::string> document;
    bool answered = false;  // --help or --version was answered
    bool wrong = false;     // an unknown option or more than one document, already told
};

StartRequest readCommandLine(int argc, char** argv) {
    StartRequest request;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            std::cout << kUsage;
            request.answered = true;
            return request;
        } else if (options && arg == "--version") {
            std::cout << "varnel " << varnel::programVersion() << "\n";
            request.answered = true;
            return request;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            std::cerr << "varnel: unknown option '" << arg << "'\n" << kUsage;
            request.wrong = true;
            return request;
        } else if (request.document) {
            std::cerr << "varnel: one document at a time\n" << kUsage;
            request.wrong = true;
            return request;
        } else {
            request.document = arg;
        }
    }
    return request;
}

// An error inside a command is shown in an error box and the program goes on.
class VarnelApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(activeWindow(), QStringLiteral("Varnel"),
                                  QString::fromLocal8Bit(e.what()));
        } catch (...) {
            QMessageBox::critical(activeWindow(), QStringLiteral("Varnel"),
                                  QStringLiteral("Unexpected error."));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Answered before the window system is asked for, so it works without a display.
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 ||
                      std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        return readCommandLine(argc, argv).answered ? 0 : 2;
    }
    // Takes the toolkit's own options out of argc and argv.
    VarnelApplication app(argc, argv);
    const StartRequest request = readCommandLine(argc, argv);
    if (request.answered || request.wrong) {
        return request.wrong ? 2 : 0;
    }
    QApplication::setApplicationName(QStringLiteral("Varnel"));
    applyVarnelStyle();
    try {
        VarnelWindows windows(varnel::runningProgramFolder());
        if (request.document) {
            windows.form1.showWithDocument(*request.document);
        } else {
            windows.form1.show();
        }
        return QApplication::exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Varnel"), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
