// Send and the initial-screen upload.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>

#include "common/port_names.h"
#include "edit/edit_menu.h"
#include "encoder/badge_encoder.h"
#include "encoder/glyph_file_check.h"
#include "encoder/glyph_font_set.h"
#include "encoder/read_font_glyph.h"
#include "language/ui_text_file.h"
#include "link/badge_send.h"
#include "link/initial_screen_upload.h"
#include "link/link_user.h"
#include "link/port_map.h"
#include "link/port_scan.h"
#include "link/send_report.h"
#include "link/termios_serial_ports.h"
#include "project/symbol_codes.h"
#include "rows/message_rows.h"
#include "tform1.h"
#include "tform3.h"
#include "transfer_runner.h"
#include "window_text.h"

// Brings the port tool tips up to date just before the user looks at them.
class TForm1::PortHintFilter : public QObject {
  public:
    explicit PortHintFilter(TForm1* form) : QObject(form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::ToolTip:
            case QEvent::MouseButtonPress:
            case QEvent::KeyPress:
                form_->refreshPortHints();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    TForm1* form_;
};

// The window's side of a transfer, on the window thread: the transfer itself runs on a thread
// of its own (TransferRunner), which hands everything it shows to this user.
class TForm1::WindowLinkUser : public varnel::LinkUser {
  public:
    explicit WindowLinkUser(TForm1& form) : form_(form) {}

    void message(const std::string& text) override { form_.prompt_->message(text); }
    // The question's second line follows a carriage return, which a message box does not break
    // on by itself.
    bool confirm(const std::string& text) override {
        std::string shown = text;
        std::replace(shown.begin(), shown.end(), '\r', '\n');
        return form_.prompt_->confirm(shown);
    }

    void setStatusPanel(int panel, const std::string& text) override {
        form_.setStatusPanel(panel,
                             QString::fromLatin1(text.data(), static_cast<int>(text.size())));
    }
    void setProgressMaximum(int maximum) override { form_.ProgressBar1->setMaximum(maximum); }
    void setProgressPosition(int position) override { form_.ProgressBar1->setValue(position); }
    void showNoBadgeWarning() override {
        if (form_.dialogs_.warning) {
            form_.dialogs_.warning()->exec();
        }
    }
    void setSendPicture(varnel::SendPicture picture) override {
        form_.Send->setIcon(
            form_.buttonPicture(picture == varnel::SendPicture::Green ? "s6g.dat" : "s6r.dat"));
    }
    void repaint() override { form_.update(); }

  private:
    TForm1& form_;
};

struct TForm1::SendingState {
    explicit SendingState(TForm1& form)
        : encoder(form.programFolder_, *form.prompt_), user(form), runner(user, &form) {}

    varnel::BadgeEncoder encoder;
    WindowLinkUser user;
    TransferRunner runner;
    bool hintsWatched = false;
    // How many messages the running Send writes (0: the initial screen).
    int messageCount = 0;
    bool closeWhenDone = false;
    QPointer<QWidget> focusBefore;
};

void TForm1::SendingStateDeleter::operator()(SendingState* state) const {
    delete state;
}

TForm1::SendingState& TForm1::sending() {
    if (!sending_) {
        sending_.reset(new SendingState(*this));
    }
    return *sending_;
}

void TForm1::setSerialPortsFactory(SerialPortsFactory factory) {
    serialPortsFactory_ = std::move(factory);
}

std::unique_ptr<varnel::SerialPorts> TForm1::openSerialPorts(const varnel::Cancellation& cancel) {
    if (serialPortsFactory_) {
        return serialPortsFactory_(cancel);
    }
    varnel::TermiosOptions options;
    options.cancel = &cancel;
    return std::make_unique<varnel::TermiosSerialPorts>(varnel::PortMap(programFolder_),
                                                        varnel::systemCalls(), options);
}

bool TForm1::transferRunning() const {
    return sending_ && sending_->runner.running();
}

void TForm1::stopTransfer() {
    if (sending_) {
        sending_->runner.stop();
    }
}

void TForm1::closeWhenTransferEnds() {
    sending().closeWhenDone = true;
    stopTransfer();
}

void TForm1::endTransferForGood() {
    if (sending_) {
        sending_->runner.finish();
    }
}

void TForm1::startTransfer(TransferRunner::Job job) {
    SendingState& state = sending();
    state.focusBefore = QApplication::focusWidget();
    // What the last transfer ended with is over now.
    setStatusPanel(0, QString());
    lockForTransfer(true);
    state.runner.start(std::move(job),
                       [this](const varnel::LinkResult& result) { transferEnded(result); });
}

void TForm1::transferEnded(const varnel::LinkResult& result) {
    SendingState& state = sending();
    lockForTransfer(false);
    if (state.focusBefore) {
        state.focusBefore->setFocus();
    }
    if (result.outcome == varnel::LinkOutcome::Stopped) {
        setStatusPanel(0, statusMessage(varnel::UiMessage::TransferCancelled));
    }
    if (result.outcome == varnel::LinkOutcome::Completed && state.messageCount > 0) {
        // The Send ends saying what went where: "6 messages sent to COM 8, /dev/ttyUSB0".
        setStatusPanel(
            0, windowText(varnel::sentStatusKey(state.messageCount, windowLanguage_))
                   .arg(state.messageCount)
                   .arg(QString::fromStdString(varnel::sentPlace(result.port, result.device))));
    }
    if (result.outcome == varnel::LinkOutcome::NoBadgeFound && !result.refused.empty()) {
        // The badge may well be on a port the scan could not use: say which and why.
        std::string skipped;
        for (const varnel::PortRefusal& refused : result.refused) {
            skipped += (skipped.empty() ? "" : "\n") + varnel::skippedPortLine(refused);
        }
        prompt_->message(skipped);
    }
    refreshPortHints();
    if (state.closeWhenDone) {
        state.closeWhenDone = false;
        close();
    }
}

void TForm1::setEnabledByName(const QString& name, bool enabled) {
    for (QObject* o : findChildren<QObject*>(name)) {
        if (auto* widget = qobject_cast<QWidget*>(o)) {
            widget->setEnabled(enabled);
        } else if (auto* action = qobject_cast<QAction*>(o)) {
            action->setEnabled(enabled);
        }
    }
}

void TForm1::lockForTransfer(bool locked) {
    // The keyboard goes to the Stop button before the controls go grey, so the focus does not
    // wander through them; it comes back to where it was when the transfer ends.
    if (locked) {
        stopButton_->setVisible(true);
        stopButton_->setFocus(Qt::OtherFocusReason);
    }
    // Whatever could change the project or start a second transfer waits; the rest of the
    // window (saving, the preview, the image editor, the height toggle, About) goes on.
    static const char* const kLockedNames[] = {
        "BtnNew", "BtnOpen", "ToolButton7", "New1",   "Open1",   "Send1", "I01",       "I11",
        "I21",    "I31",     "EditRunSeq",  "ComBox", "LangBox", "Send",  "suiButton5"};
    for (const char* name : kLockedNames) {
        setEnabledByName(QString::fromLatin1(name), !locked);
    }
    editMenu_->setLocked(locked);
    lockPictureStudios(locked);
    for (auto table : {varnel::pictureSymbolCodes(), varnel::switchSymbolCodes()}) {
        for (const varnel::SymbolCode& code : table) {
            for (std::string_view name : {code.toolButton, code.menuItem}) {
                if (!name.empty()) {
                    setEnabledByName(
                        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                        !locked);
                }
            }
        }
    }
    rows_->setLocked(locked);
    if (!locked) {
        stopButton_->setVisible(false);
    }
    escapeShortcut_->setEnabled(locked);
}

namespace {

// The question before a Send whose messages need glyph files that cannot be read.
std::string missingGlyphFilesQuestion(const std::vector<varnel::GlyphFileProblem>& unreadable) {
    return std::string(varnel::kFontFileNotFound) + "\n" +
           varnel::glyphFileProblemsText(unreadable) + "\n\n" +
           windowText(unreadable.size() == 1 ? "send.glyphs.blank.one" : "send.glyphs.blank.many")
               .toStdString();
}

}  // namespace

void TForm1::suitempSendClick() {
    if (transferRunning()) {
        return;
    }
    varnel::BadgeEncoder& encoder = sending().encoder;
    // Glyph files the messages need and cannot have are told once, before anything goes out;
    // their cells stay blank if the user sends all the same.
    const std::vector<varnel::GlyphFileProblem> unreadable =
        encoder.glyphFileProblems(project(), currentLanguage());
    std::vector<std::filesystem::path> blank;
    for (const varnel::GlyphFileProblem& problem : unreadable) {
        blank.push_back(problem.path);
    }
    const varnel::EncodedBadge encoded = encoder.encode(project(), currentLanguage(), blank);
    if (!encoded.refusal.empty()) {
        prompt_->message(encoded.refusal);
        return;
    }
    if (!unreadable.empty() && !prompt_->confirmRisk(missingGlyphFilesQuestion(unreadable))) {
        return;
    }
    // The transfer works on its own copy of the image: the window may encode again meanwhile.
    auto image = std::make_shared<std::vector<std::uint8_t>>(
        encoder.image().data(), encoder.image().data() + varnel::badge_memory::kSize);
    const std::string sequence = encoded.sequence;
    const int cells = encoded.cells;
    const std::optional<int> port = varnel::portFromComBoxIndex(ComBox->currentIndex());
    sending().messageCount = static_cast<int>(sequence.size());
    startTransfer([this, image, sequence, cells, port](varnel::LinkUser& user,
                                                       const varnel::Cancellation& cancel) {
        std::unique_ptr<varnel::SerialPorts> ports = openSerialPorts(cancel);
        varnel::SystemSleeper sleeper(cancel);
        const varnel::SendJob job{sequence,
                                  std::span<const std::uint8_t, varnel::badge_memory::kSize>(
                                      image->data(), varnel::badge_memory::kSize),
                                  cells, port};
        return varnel::sendToBadge(job, *ports, sleeper, user, cancel);
    });
}

void TForm1::Send1Click() {
    suitempSendClick();
}

void TForm1::suiButton5Click() {
    if (transferRunning()) {
        return;
    }
    // It writes to the badge at once: the user says so first.
    if (!prompt_->confirm(windowText("send.initial.ask").toStdString())) {
        return;
    }
    sending().messageCount = 0;
    const std::optional<int> port = varnel::portFromComBoxIndex(ComBox->currentIndex());
    startTransfer([this, port](varnel::LinkUser& user, const varnel::Cancellation& cancel) {
        // The font file is read on the window thread, where a file that is missing or short is
        // told in a message box, once per block as always.
        TransferRunner& runner = sending_->runner;
        varnel::FontBlockReader readBlock = [this, &runner](int block) {
            return runner.askWindow<std::array<std::uint8_t, 64>>(
                [this, block] { return sending_->encoder.readResidentFontBlock(block); }, {});
        };
        std::unique_ptr<varnel::SerialPorts> ports = openSerialPorts(cancel);
        varnel::SystemSleeper sleeper(cancel);
        return varnel::uploadInitialScreen(port, readBlock, *ports, sleeper, user, cancel);
    });
}

void TForm1::watchPortHints() {
    SendingState& state = sending();
    if (!state.hintsWatched) {
        ComBox->installEventFilter(new PortHintFilter(this));
        state.hintsWatched = true;
    }
}

namespace {

// What a port number stands for, in the window's language: its device and the pin that names
// it, or why it has none.
QString portHint(int port, const varnel::PortTarget& t) {
    const QString name = QString::fromStdString(varnel::portCaption(port)) + QStringLiteral(": ");
    const QString pin = QStringLiteral("ports/COM%1").arg(port);
    const bool pinned = t.source == varnel::PortSource::Folder;
    if (t.device) {
        return name + QString::fromStdString(t.device->string()) +
               (pinned ? QStringLiteral(" (") + pin + QLatin1Char(')') : QString());
    }
    if (pinned && t.pinIsFolder) {
        return name + windowText("send.port.tip.folder").arg(pin);
    }
    return name + (pinned ? windowText("send.port.tip.off").arg(pin)
                          : windowText("send.port.tip.nodevice"));
}

}  // namespace

void TForm1::refreshPortHints() {
    watchPortHints();
    const varnel::PortMap map(programFolder_);
    const auto targets = map.all();
    QStringList present;
    for (int port = varnel::kFirstPortNumber; port <= varnel::kLastPortNumber; ++port) {
        const auto& device = targets[static_cast<std::size_t>(port - 1)].device;
        if (device) {
            present << QString::fromStdString(varnel::portCaption(port) + ": " + device->string());
        }
    }
    const QString autoHint = present.isEmpty()
                                 ? windowText("send.port.tip.auto.none")
                                 : windowText("send.port.tip.auto") + QLatin1Char('\n') +
                                       present.join(QLatin1Char('\n'));
    ComBox->setItemData(0, autoHint, Qt::ToolTipRole);
    // The items keep their places: 0 "AUTO", then the numbers 1 to 10, each with its device;
    // a number that stands for nothing now is marked so and greyed.
    ComBox->setItemText(0, windowText("send.port.auto"));
    const std::string noDevice = windowText("send.port.none").toStdString();
    int widest = ComBox->width();
    const QFontMetrics metrics(ComBox->view()->font());
    for (const varnel::PortListItem& entry : varnel::portListItems(targets, noDevice)) {
        if (entry.port >= ComBox->count()) {
            continue;
        }
        const QString label = QString::fromStdString(entry.label);
        ComBox->setItemText(entry.port, label);
        ComBox->setItemData(entry.port, entry.hasDevice ? QVariant() : QVariant(QColor(Qt::gray)),
                            Qt::ForegroundRole);
        widest = std::max(widest, metrics.horizontalAdvance(label) + 40);
    }
    // The open list is as wide as its longest item; the box keeps its place.
    ComBox->view()->setMinimumWidth(widest);
    for (int item = 1; item < ComBox->count(); ++item) {
        ComBox->setItemData(item, portHint(item, targets.at(static_cast<std::size_t>(item - 1))),
                            Qt::ToolTipRole);
    }
    ComBox->setToolTip(
        ComBox->itemData(std::max(ComBox->currentIndex(), 0), Qt::ToolTipRole).toString());
}
