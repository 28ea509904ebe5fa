/*
 * Programs a roster's badges one row at a time: the next ready row is encoded ahead, programRow
 * hands a badge to the TransferRunner, whose job opens the serial ports and programs it, and
 * transferEnded records the outcome, tells the views and prepares the row after. WindowLinkUser
 * sends the transfer's messages and questions to the shared prompt and its byte counts out as the
 * controller's signals.
 */
#include "roster/roster_controller.h"

#include <algorithm>

#include "common/port_names.h"
#include "encoder/badge_encoder.h"
#include "link/port_map.h"
#include "link/termios_serial_ports.h"
#include "send/transfer_runner.h"

// The window's side of a roster transfer: its boxes and questions are the window's, its
// progress the controller's signals.  Where the badge was not found is said with the row.
class RosterController::WindowLinkUser : public varnel::LinkUser {
  public:
    explicit WindowLinkUser(RosterController& controller) : controller_(controller) {}

    void message(const std::string& text) override { controller_.prompt_.message(text); }
    bool confirm(const std::string& text) override {
        std::string shown = text;
        // Every carriage return becomes a newline, so a question whose lines are split by CR shows
        // them as separate lines in the box.
        std::replace(shown.begin(), shown.end(), '\r', '\n');
        return controller_.prompt_.confirm(shown);
    }
    // Ports opened, the badge's answer, a missing badge and the messages sent show nothing here;
    // the row's state and the result line tell how the badge went.
    void portsOpened(const std::vector<int>&) override {}
    void badgeAnswered(int) override {}
    void noBadgeFound() override {}
    void sendingMessages(const std::string&) override {}
    void progressRange(int bytes) override { emit controller_.progressRange(bytes); }
    void progress(int bytes) override { emit controller_.progress(bytes); }
    void lineEnded(bool) override {}
    // Told with the row's outcome instead of in a box of their own.
    void portNotOpened(const char*, const varnel::SerialError&) override {}
    void writeFailed(const varnel::SerialError&) override {}
    void noAnswer(int, const std::string&) override {}

  private:
    RosterController& controller_;
};

// Members are built in declaration order: encoder_ reads programFolder_ after the path was moved
// into it, and runner_ is given user_, which is made just before it.
RosterController::RosterController(std::filesystem::path programFolder, varnel::UserPrompt& prompt,
                                   QObject* parent)
    : QObject(parent),
      programFolder_(std::move(programFolder)),
      prompt_(prompt),
      encoder_(std::make_unique<varnel::BadgeEncoder>(programFolder_, prompt_)),
      user_(std::make_unique<WindowLinkUser>(*this)),
      runner_(std::make_unique<TransferRunner>(*user_, nullptr)) {}

RosterController::~RosterController() {
    // The runner is finished before any member goes, since the ending callback it holds captures
    // this controller.
    finish();
}

void RosterController::start(std::unique_ptr<varnel::Roster> roster) {
    roster_ = std::move(roster);
    prepareNext(0);
}

bool RosterController::running() const {
    return runner_->running();
}

void RosterController::stop() {
    runner_->stop();
}

void RosterController::finish() {
    runner_->finish();
}

// Finds the first row to program at or after from, and encodes its badge at once so Program next
// does not wait for the encoder. Example: in five rows with row 4 just done, the search from 5
// finds nothing and starts again at 0, where row 2, corrected meanwhile, is found.
void RosterController::prepareNext(std::size_t from) {
    next_ = roster_->nextToProgram(from);
    if (!next_ && from > 0) {
        next_ = roster_->nextToProgram(0);  // rows before, done again or corrected meanwhile
    }
    // The old badge is dropped first, so prepared_ holds only the image of next_.
    prepared_.reset();
    if (next_) {
        prepared_ = varnel::encodeRosterRow(*roster_, *next_, *encoder_);
    }
}

void RosterController::programNext() {
    if (next_) {
        programRow(*next_);
    }
}

void RosterController::programRow(std::size_t row) {
    if (running() || otherTransferRunning() || !roster_ || row >= roster_->size() ||
        roster_->refusal(row)) {
        return;
    }
    std::shared_ptr<const varnel::RosterBadge> badge;
    // The prepared badge is used only when it is for this row, and is moved out; any other row is
    // encoded here.
    if (prepared_ && prepared_->row == row) {
        badge = std::make_shared<const varnel::RosterBadge>(std::move(*prepared_));
        prepared_.reset();
    } else {
        badge = std::make_shared<const varnel::RosterBadge>(
            varnel::encodeRosterRow(*roster_, row, *encoder_));
    }
    if (!badge->refusal.empty()) {
        prompt_.message(badge->refusal);
        return;
    }
    // Set before runningChanged(true), whose handlers read runningRow() to name the row being
    // sent.
    runningRow_ = row;
    const std::optional<int> port =
        portChoice_ > 0 ? std::optional<int>(portChoice_) : std::nullopt;
    emit runningChanged(true);
    // The job gets copies of the badge pointer, port, factory and folder and reads no member of
    // the controller while it runs; the ending callback gets the row as it was at the start.
    runner_->start(
        [badge, port, factory = portsFactory_, folder = programFolder_](
            varnel::LinkUser& user, const varnel::Cancellation& cancel) {
            std::unique_ptr<varnel::SerialPorts> ports;
            if (factory) {
                ports = factory(cancel);
            } else {
                varnel::TermiosOptions options;
                options.cancel = &cancel;
                ports = std::make_unique<varnel::TermiosSerialPorts>(
                    varnel::PortMap(folder), varnel::systemCalls(), options);
            }
            varnel::SystemSleeper sleeper(cancel);
            return varnel::programRosterBadge(*badge, port, false, *ports, sleeper, user, cancel);
        },
        [this, row](const varnel::LinkResult& result) { transferEnded(row, result); });
}

void RosterController::transferEnded(std::size_t row, const varnel::LinkResult& result) {
    const std::string portName =
        portChoice_ > 0 ? varnel::portCaption(portChoice_) : std::string("AUTO");
    const bool passed = result.outcome == varnel::LinkOutcome::Completed;
    // A cancelled transfer leaves the record as it was; any other outcome is written for the row,
    // and a failed write is reported without stopping the rest.
    if (result.outcome != varnel::LinkOutcome::Cancelled) {
        if (const varnel::Error error =
                varnel::recordRosterOutcome(*roster_, row, result, portName)) {
            emit recordNotWritten(QString::fromStdString(error.explanation));
        }
    }
    emit runningChanged(false);
    emit rowChanged(static_cast<int>(row));
    // The detail is the outcome's words, replaced by the last entry's detail when that entry
    // failed, or on a pass by the port used. Example: a pass found on port 3 during the automatic
    // scan names port 3, not AUTO.
    const varnel::BadgeEntry* last = roster_->lastBadge(row);
    QString detail = QString::fromStdString(varnel::linkOutcomeWords(result.outcome));
    if (last != nullptr && !last->passed) {
        detail = QString::fromStdString(last->detail);
    } else if (passed) {
        detail =
            QString::fromStdString(result.port > 0 ? varnel::portCaption(result.port) : portName);
    }
    // The next row is prepared before badgeEnded, whose handlers ask nextRow which row to select
    // and whether all are done.
    prepareNext(row + 1);
    emit badgeEnded(static_cast<int>(row), passed, detail);
}

void RosterController::correct(std::size_t row, std::size_t column, const std::string& value) {
    if (!roster_ || (running() && row == runningRow_)) {
        return;
    }
    if (const varnel::Error error = roster_->correct(row, column, value)) {
        emit recordNotWritten(QString::fromStdString(error.explanation));
    }
    // While a transfer runs, its end prepares the next row anyway. Otherwise the search starts at
    // the corrected row when it lies before next_: with next_ 7, correcting row 3 searches from 3,
    // correcting row 9 from 7.
    if (!running()) {
        prepareNext(std::min(row, next_.value_or(row)));
    }
    emit rowChanged(static_cast<int>(row));
}
