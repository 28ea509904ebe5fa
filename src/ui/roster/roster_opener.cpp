/*
 * Opens a roster window for a list picked in a dialog or given by a scripted answer. The window
 * takes the document's project and edition as its template and Send's port choice, and is told
 * whether Send runs so no badge starts meanwhile. It is kept only if the list opens.
 */
#include "roster/roster_opener.h"

#include <QFile>
#include <QFileDialog>

#include "document/badge_document.h"
#include "roster/roster_controller.h"
#include "roster/roster_window.h"
#include "shared/place_beside.h"
#include "shared/window_text.h"

RosterOpener::RosterOpener(std::filesystem::path programFolder, const BadgeDocument& document,
                           const SendController& send, varnel::UserPrompt& prompt,
                           QWidget* mainWindow)
    : QObject(mainWindow),
      programFolder_(std::move(programFolder)),
      document_(document),
      send_(send),
      prompt_(prompt),
      mainWindow_(mainWindow) {}

void RosterOpener::open() {
    std::optional<std::string> list;
    if (ask_) {
        list = ask_();
    } else {
        const QString chosen =
            QFileDialog::getOpenFileName(mainWindow_, windowText("roster.open.title"), QString(),
                                         windowText("roster.open.filter"));
        if (!chosen.isEmpty()) {
            // The name is turned into the file system's byte encoding for the std::string path.
            list = QFile::encodeName(chosen).toStdString();
        }
    }
    if (!list) {
        return;
    }
    auto* window = new RosterWindow(programFolder_, document_.project(), document_.edition(),
                                    prompt_, send_.portChoice(), mainWindow_);
    if (portsFactory_) {
        window->controller().setSerialPortsFactory(portsFactory_);
    }
    // One transfer at a time: the editor's Send and the roster's badges share the line.
    window->controller().setOtherTransfer([this] { return send_.running(); });
    connect(&send_, &SendController::runningChanged, window, [window] { window->refreshState(); });
    if (!window->openList(*list)) {
        // A list that does not open leaves no window: it is deleted before ever being shown, and
        // window_ still names the earlier window.
        delete window;
        return;
    }
    window_ = window;
    moveBeside(window, mainWindow_);
    window->show();
    window->raise();
    window->activateWindow();
}

bool RosterOpener::transferRunning() const {
    // window_ becomes null once its window is closed and deleted, so this is then false.
    return window_ && window_->controller().running();
}

void RosterOpener::languageChanged() {
    if (window_) {
        window_->applyTexts();
    }
}
