#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/language.h"
#include "common/user_prompt.h"
#include "roster/roster.h"
#include "roster/roster_send.h"
#include "send/send_controller.h"

class TransferRunner;

namespace varnel {
class BadgeEncoder;
}

// A roster run in the window: the roster (template, list, record), the row programmed next with
// its image made ahead of the badge, and the transfer of one row at a time on a thread of its
// own.  It announces what the views show: a row changed, a badge is being programmed and how far
// it is, and how it ended.
class RosterController : public QObject {
    Q_OBJECT

  public:
    RosterController(std::filesystem::path programFolder, varnel::UserPrompt& prompt,
                     QObject* parent);
    ~RosterController() override;

    // The serial ports of a transfer (nothing: the system's), as for Send.
    void setSerialPortsFactory(SendController::SerialPortsFactory factory) {
        portsFactory_ = std::move(factory);
    }

    // Takes over a roster; the row to program next is the first ready one.
    void start(std::unique_ptr<varnel::Roster> roster);
    const varnel::Roster* roster() const { return roster_.get(); }

    // Whether another transfer of the program (the editor's Send) runs now: a badge is then not
    // programmed, since the two would share the line.
    void setOtherTransfer(std::function<bool()> running) { otherRunning_ = std::move(running); }
    bool otherTransferRunning() const { return otherRunning_ && otherRunning_(); }

    // The port: 0 the automatic scan, 1 to 20 that port.
    int portChoice() const { return portChoice_; }
    void choosePort(int choice) { portChoice_ = choice; }

    // The row "Program next" programs; nothing when none is left.
    std::optional<std::size_t> nextRow() const { return next_; }
    bool running() const;
    // The row being programmed now (meaningful while running()).
    std::size_t runningRow() const { return runningRow_; }

    // Programs the next ready row, or a row again.
    void programNext();
    void programRow(std::size_t row);
    // Stops a running transfer after the packet being written, or at once when the window goes.
    void stop();
    void finish();

    // A value corrected in place (a column of the list); tells the record and the views.
    void correct(std::size_t row, std::size_t column, const std::string& value);

  signals:
    void rowChanged(int row);
    void runningChanged(bool running);
    void progressRange(int bytes);
    void progress(int bytes);
    // A badge was programmed (passed) or not, with what went wrong.
    void badgeEnded(int row, bool passed, const QString& detail);
    // The record could not be written.
    void recordNotWritten(const QString& explanation);

  private:
    class WindowLinkUser;

    void prepareNext(std::size_t from);
    void transferEnded(std::size_t row, const varnel::LinkResult& result);

    std::filesystem::path programFolder_;
    varnel::UserPrompt& prompt_;
    SendController::SerialPortsFactory portsFactory_;
    std::function<bool()> otherRunning_;
    std::unique_ptr<varnel::Roster> roster_;
    std::unique_ptr<varnel::BadgeEncoder> encoder_;
    std::unique_ptr<WindowLinkUser> user_;
    std::unique_ptr<TransferRunner> runner_;
    int portChoice_ = 0;
    std::optional<std::size_t> next_;
    // The next row's badge, encoded before it is asked for.
    std::optional<varnel::RosterBadge> prepared_;
    std::size_t runningRow_ = 0;
};
