#include "send/send_controller.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "document/badge_document.h"
#include "documents/program_settings.h"
#include "encoder/badge_encoder.h"
#include "encoder/glyph_file_check.h"
#include "encoder/read_font_glyph.h"
#include "language/ui_text_file.h"
#include "link/badge_send.h"
#include "link/initial_screen_upload.h"
#include "link/link_texts.h"
#include "link/port_map.h"
#include "link/port_messages.h"
#include "link/port_scan.h"
#include "link/send_report.h"
#include "link/termios_serial_ports.h"
#include "send/transfer_runner.h"
#include "shared/window_text.h"
#include "window_language/window_language.h"

namespace {

// The port messages in the window's language.
std::string portText(std::string_view key) {
    return windowText(key).toStdString();
}

// A status line of a transfer in the window's language: "Send Message:13" and "Available
// COM:15,12," as always under English, their own words under the others ("COM:5" reads alike).
QString shownStatus(const std::string& text) {
    const QString latin = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (windowTextLanguage() == varnel::Language::English) {
        return latin;
    }
    const QString sending = QString::fromLatin1(varnel::link_texts::kSendMessage);
    if (latin.startsWith(sending)) {
        const QString sequence = latin.mid(sending.size());
        return windowText("send.status.sending")
            .arg(sequence == QLatin1String(varnel::link_texts::kEmpty)
                     ? windowText("send.status.empty")
                     : sequence);
    }
    const QString opened = QString::fromLatin1(varnel::link_texts::kAvailableCom);
    if (latin.startsWith(opened)) {
        return windowText("send.status.opened").arg(latin.mid(opened.size()));
    }
    return latin;
}

// The serial ports of a transfer, on its own thread: the factory given, or the system's.
std::unique_ptr<varnel::SerialPorts> openPorts(const SendController::SerialPortsFactory& factory,
                                               const std::filesystem::path& programFolder,
                                               const varnel::Cancellation& cancel) {
    if (factory) {
        return factory(cancel);
    }
    varnel::TermiosOptions options;
    options.cancel = &cancel;
    return std::make_unique<varnel::TermiosSerialPorts>(varnel::PortMap(programFolder),
                                                        varnel::systemCalls(), options);
}

// The question before a Send whose messages need glyph files that cannot be read.
std::string missingGlyphFilesQuestion(const std::vector<varnel::GlyphFileProblem>& unreadable) {
    return std::string(varnel::kFontFileNotFound) + "\n" +
           varnel::glyphFileProblemsText(unreadable) + "\n\n" +
           windowText(unreadable.size() == 1 ? "send.glyphs.blank.one" : "send.glyphs.blank.many")
               .toStdString();
}

}  // namespace

// The window's side of a transfer, on the window thread: what the transfer tells becomes what
// the controller announces, its boxes and questions are the window's, in its language.
class SendController::WindowLinkUser : public varnel::LinkUser {
  public:
    explicit WindowLinkUser(SendController& controller) : controller_(controller) {}

    void message(const std::string& text) override { controller_.prompt_.message(text); }
    // The question's second line follows a carriage return, which a message box does not break
    // on by itself.
    bool confirm(const std::string& text) override {
        std::string shown = text;
        std::replace(shown.begin(), shown.end(), '\r', '\n');
        return controller_.prompt_.confirm(shown);
    }

    void portsOpened(const std::vector<int>& ports) override {
        status(2, varnel::link_texts::openedPortsStatus(ports));
        status(1, {});
    }
    void badgeAnswered(int port) override {
        status(1, varnel::link_texts::answeredPortStatus(port));
        status(2, {});
    }
    void noBadgeFound() override {
        if (controller_.showWarning_) {
            controller_.showWarning_();
        }
    }
    void sendingMessages(const std::string& sequence) override {
        status(0, varnel::link_texts::sendingStatus(sequence));
    }
    void progressRange(int bytes) override { emit controller_.progressRange(bytes); }
    void progress(int bytes) override { emit controller_.progress(bytes); }
    void lineEnded(bool completed) override { emit controller_.lineEnded(completed); }

    void portNotOpened(const char* text, const varnel::SerialError& error) override {
        message(std::string(text) + "\n" + varnel::explainInWords(error, portText));
    }
    void writeFailed(const varnel::SerialError& error) override {
        message(std::string(varnel::link_texts::kCannotWrite) + "\n" +
                varnel::explainInWords(error, portText));
    }
    void noAnswer(int port, const std::string& device) override {
        message(varnel::noAnswerLine(port, device, portText));
    }

  private:
    void status(int panel, const std::string& text) {
        emit controller_.statusText(panel, shownStatus(text));
    }

    SendController& controller_;
};

SendController::SendController(std::filesystem::path programFolder, const BadgeDocument& document,
                               ProgramSettings& settings, const WindowLanguage& language,
                               varnel::UserPrompt& prompt, QObject* parent)
    : QObject(parent),
      programFolder_(std::move(programFolder)),
      document_(document),
      settings_(settings),
      language_(language),
      prompt_(prompt),
      user_(std::make_unique<WindowLinkUser>(*this)),
      runner_(std::make_unique<TransferRunner>(*user_, nullptr)) {}

SendController::~SendController() {
    finish();
}

varnel::BadgeEncoder& SendController::encoder() {
    if (!encoder_) {
        encoder_ = std::make_unique<varnel::BadgeEncoder>(programFolder_, prompt_);
    }
    return *encoder_;
}

int SendController::portChoice() const {
    return settings_.portIndex();
}

void SendController::choosePort(int choice) {
    settings_.setPortIndex(choice);
    settings_.save();
    emit portChanged(choice);
}

bool SendController::running() const {
    return runner_->running();
}

void SendController::stop() {
    runner_->stop();
}

void SendController::stopThen(std::function<void()> then) {
    afterStop_ = std::move(then);
    stop();
}

void SendController::finish() {
    runner_->finish();
}

void SendController::start(Job job) {
    emit starting();
    // What the last transfer ended with is over now.
    emit statusText(0, QString());
    emit runningChanged(true);
    runner_->start(std::move(job),
                   [this](const varnel::LinkResult& result) { transferEnded(result); });
}

void SendController::transferEnded(const varnel::LinkResult& result) {
    emit runningChanged(false);
    if (result.outcome == varnel::LinkOutcome::Stopped) {
        emit statusText(0, language_.captions().message(varnel::UiMessage::TransferCancelled));
    }
    if (result.outcome == varnel::LinkOutcome::Completed && messageCount_ > 0) {
        // The Send ends saying what went where: "6 messages sent to COM 8, /dev/ttyUSB0".
        emit statusText(
            0, windowText(varnel::sentStatusKey(messageCount_, language_.language()))
                   .arg(messageCount_)
                   .arg(QString::fromStdString(varnel::sentPlace(result.port, result.device))));
    }
    if (result.outcome == varnel::LinkOutcome::NoBadgeFound && !result.refused.empty()) {
        // The badge may well be on a port the scan could not use: say which and why.
        std::string skipped;
        for (const varnel::PortRefusal& refused : result.refused) {
            skipped += (skipped.empty() ? "" : "\n") +
                       varnel::skippedPortLine(refused.port, refused.error, portText);
        }
        prompt_.message(skipped);
    }
    emit ended();
    if (afterStop_) {
        std::function<void()> then = std::move(afterStop_);
        afterStop_ = nullptr;
        then();
    }
}

void SendController::send() {
    if (running()) {
        return;
    }
    const varnel::BadgeProject& project = document_.project();
    const varnel::Language edition = document_.edition();
    // Glyph files the messages need and cannot have are told once, before anything goes out;
    // their cells stay blank if the user sends all the same.
    const std::vector<varnel::GlyphFileProblem> unreadable =
        encoder().glyphFileProblems(project, edition);
    std::vector<std::filesystem::path> blank;
    for (const varnel::GlyphFileProblem& problem : unreadable) {
        blank.push_back(problem.path);
    }
    const varnel::EncodedBadge encoded = encoder().encode(project, edition, blank);
    if (!encoded.refusal.empty()) {
        prompt_.message(encoded.refusal);
        return;
    }
    if (!unreadable.empty() && !prompt_.confirmRisk(missingGlyphFilesQuestion(unreadable))) {
        return;
    }
    // The transfer works on its own copy of the image and of everything else it needs: the
    // window may encode again meanwhile, and the transfer's thread touches nothing of it.
    auto image = std::make_shared<std::vector<std::uint8_t>>(
        encoder().image().data(), encoder().image().data() + varnel::badge_memory::kSize);
    const std::string sequence = encoded.sequence;
    const int cells = encoded.cells;
    const std::optional<int> port = varnel::portFromComBoxIndex(portChoice());
    messageCount_ = static_cast<int>(sequence.size());
    start([image, sequence, cells, port, factory = portsFactory_, folder = programFolder_](
              varnel::LinkUser& user, const varnel::Cancellation& cancel) {
        std::unique_ptr<varnel::SerialPorts> ports = openPorts(factory, folder, cancel);
        varnel::SystemSleeper sleeper(cancel);
        const varnel::SendJob job{sequence,
                                  std::span<const std::uint8_t, varnel::badge_memory::kSize>(
                                      image->data(), varnel::badge_memory::kSize),
                                  cells, port};
        return varnel::sendToBadge(job, *ports, sleeper, user, cancel);
    });
}

void SendController::uploadInitialScreen() {
    if (running()) {
        return;
    }
    // It writes to the badge at once: the user says so first.
    if (!prompt_.confirm(windowText("send.initial.ask").toStdString())) {
        return;
    }
    messageCount_ = 0;
    const std::optional<int> port = varnel::portFromComBoxIndex(portChoice());
    // The font file is read on the window thread, where a file that is missing or short is told
    // in a message box, once per block as always.
    TransferRunner* runner = runner_.get();
    varnel::BadgeEncoder* reader = &encoder();
    start([runner, reader, port, factory = portsFactory_, folder = programFolder_](
              varnel::LinkUser& user, const varnel::Cancellation& cancel) {
        varnel::FontBlockReader readBlock = [runner, reader](int block) {
            return runner->askWindow<std::array<std::uint8_t, 64>>(
                [reader, block] { return reader->readResidentFontBlock(block); }, {});
        };
        std::unique_ptr<varnel::SerialPorts> ports = openPorts(factory, folder, cancel);
        varnel::SystemSleeper sleeper(cancel);
        return varnel::uploadInitialScreen(port, readBlock, *ports, sleeper, user, cancel);
    });
}
