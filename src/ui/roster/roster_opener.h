#pragma once

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/user_prompt.h"
#include "roster/roster_window.h"
#include "send/send_controller.h"

class BadgeDocument;

// File > "Program a List of Badges": asks for the list and opens a roster window with the
// document as it stands as the template, on the port the main window has chosen.
class RosterOpener : public QObject {
  public:
    RosterOpener(std::filesystem::path programFolder, const BadgeDocument& document,
                 const SendController& send, varnel::UserPrompt& prompt, QWidget* mainWindow);

    // Scripted use: answers in place of the open dialog (nothing = cancelled), and the serial
    // ports the roster's transfers open.
    void setListDialog(std::function<std::optional<std::string>()> ask) { ask_ = std::move(ask); }
    void setSerialPortsFactory(SendController::SerialPortsFactory factory) {
        portsFactory_ = std::move(factory);
    }

    void open();
    // The window opened last, while it is open.
    RosterWindow* window() const { return window_; }
    void languageChanged();
    // Whether the roster window programs a badge now.
    bool transferRunning() const;

  private:
    std::filesystem::path programFolder_;
    const BadgeDocument& document_;
    const SendController& send_;
    varnel::UserPrompt& prompt_;
    QWidget* mainWindow_;
    std::function<std::optional<std::string>()> ask_;
    SendController::SerialPortsFactory portsFactory_;
    QPointer<RosterWindow> window_;
};
