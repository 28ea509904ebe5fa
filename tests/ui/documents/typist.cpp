// A person typing into the editor, for the kill test: starts the editor in the program folder
// given, then types one letter into the first message field every few tens of milliseconds and
// prints how many it has typed after each, until it is killed.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "common/user_prompt.h"
#include "shell/varnel_windows.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: typist PROGRAM-FOLDER\n", stderr);
        return 2;
    }
    varnel::QuietPrompt quiet;
    VarnelWindows windows(argv[1], &quiet);
    windows.form1.setKeptWorkAnswers(
        [](const varnel::KeptWorkOffer&) { return varnel::KeptWorkChoice::Later; });
    windows.form1.show();
    auto* field = windows.form1.findChild<QLineEdit*>(QStringLiteral("Edit3"));
    if (field == nullptr) {
        return 1;
    }
    int typed = 0;
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        QApplication::setActiveWindow(&windows.form1);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A);
        std::printf("%d\n", ++typed);
        std::fflush(stdout);
    });
    keys.start(40);
    return QApplication::exec();
}
