#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/user_prompt.h"
#include "link/cancellation.h"
#include "link/link_result.h"
#include "link/link_user.h"
#include "link/serial_port.h"

class BadgeDocument;
class ProgramSettings;
class TransferRunner;
class WindowCaptions;
class WindowLanguage;

namespace varnel {
class BadgeEncoder;
}

// Send and the initial-screen upload: the port they go to (the port box's choice, kept in the
// parameter file), the questions before anything goes out, and the transfer itself on a thread
// of its own.  It announces what the views show: that a transfer runs, its progress, the texts
// of the status panels and how the line's part ended.
class SendController : public QObject {
    Q_OBJECT

  public:
    // The serial ports a transfer opens (nothing: the system's terminals).  A copy of it goes
    // with each transfer and runs on the transfer's thread.
    using SerialPortsFactory =
        std::function<std::unique_ptr<varnel::SerialPorts>(const varnel::Cancellation& cancel)>;

    SendController(std::filesystem::path programFolder, const BadgeDocument& document,
                   ProgramSettings& settings, const WindowLanguage& language,
                   varnel::UserPrompt& prompt, QObject* parent);
    ~SendController() override;

    void setSerialPortsFactory(SerialPortsFactory factory) { portsFactory_ = std::move(factory); }
    // Shows the "Warning !" dialog (the scan found no badge).
    void setNoBadgeWarning(std::function<void()> show) { showWarning_ = std::move(show); }

    // The port chosen: 0 the automatic scan ("AUTO"), 1 to 10 that port.
    int portChoice() const;
    void choosePort(int choice);
    // The parameter file was read: the port box shows its port.
    void showStoredPort() { emit portChanged(portChoice()); }

    // Encodes the document and sends it to the badge.
    void send();
    // Writes the badge's resident font area, after the person said so.
    void uploadInitialScreen();
    bool running() const;
    // Stops a running transfer after the packet being written.
    void stop();
    // Stops a running transfer and calls `then` once it has ended.
    void stopThen(std::function<void()> then);
    // Stops a running transfer and waits for it without reporting its end (the window goes).
    void finish();

  signals:
    void portChanged(int choice);
    // A transfer is about to run: the views move the keyboard where it may go on.
    void starting();
    void runningChanged(bool running);
    void progressRange(int bytes);
    void progress(int bytes);
    void statusText(int panel, const QString& text);
    // The line's part ended: every byte went out (true), or it did not.
    void lineEnded(bool completed);
    // A transfer ended and the views are unlocked.
    void ended();

  private:
    class WindowLinkUser;
    using Job = std::function<varnel::LinkResult(varnel::LinkUser& user,
                                                 const varnel::Cancellation& cancel)>;

    void start(Job job);
    void transferEnded(const varnel::LinkResult& result);
    varnel::BadgeEncoder& encoder();

    std::filesystem::path programFolder_;
    const BadgeDocument& document_;
    ProgramSettings& settings_;
    const WindowLanguage& language_;
    varnel::UserPrompt& prompt_;
    SerialPortsFactory portsFactory_;
    std::function<void()> showWarning_;
    std::function<void()> afterStop_;
    std::unique_ptr<varnel::BadgeEncoder> encoder_;  // made at the first transfer
    std::unique_ptr<WindowLinkUser> user_;
    std::unique_ptr<TransferRunner> runner_;
    // How many messages the running Send writes (0: the initial screen).
    int messageCount_ = 0;
};
