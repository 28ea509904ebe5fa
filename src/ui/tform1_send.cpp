// Send and the initial-screen upload.

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

#include "common/port_names.h"
#include "encoder/badge_encoder.h"
#include "encoder/glyph_font_set.h"
#include "link/badge_send.h"
#include "link/initial_screen_upload.h"
#include "link/link_user.h"
#include "link/port_map.h"
#include "link/port_scan.h"
#include "link/termios_serial_ports.h"
#include "tform1.h"
#include "tform3.h"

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

struct TForm1::SendingState {
    explicit SendingState(TForm1& form) : encoder(form.programFolder_, *form.prompt_) {}

    varnel::BadgeEncoder encoder;
    bool hintsWatched = false;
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

// The window's side of a transfer.  The handler runs to its end without returning to the event
// loop, so whatever changes is painted at once (repaint), and nothing else is processed: the
// user's input waits until the transfer is over.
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
        form_.statusPanels_.at(static_cast<std::size_t>(panel))->repaint();
    }
    void setProgressMaximum(int maximum) override { form_.ProgressBar1->setMaximum(maximum); }
    // QProgressBar repaints itself when a step changes what it shows.
    void setProgressPosition(int position) override { form_.ProgressBar1->setValue(position); }
    void showNoBadgeWarning() override {
        if (form_.warning_ != nullptr) {
            form_.warning_->exec();
        }
    }
    void setSendPicture(varnel::SendPicture picture) override {
        form_.Send->setIcon(
            form_.buttonPicture(picture == varnel::SendPicture::Green ? "s6g.dat" : "s6r.dat"));
        form_.Send->repaint();
    }
    void repaint() override { form_.repaint(); }

  private:
    TForm1& form_;
};

void TForm1::suitempSendClick() {
    varnel::BadgeEncoder& encoder = sending().encoder;
    const varnel::EncodedBadge encoded = encoder.encode(project(), currentLanguage());
    if (!encoded.refusal.empty()) {
        prompt_->message(encoded.refusal);
        return;
    }
    varnel::TermiosSerialPorts ports{varnel::PortMap(programFolder_)};
    varnel::SystemSleeper sleeper;
    WindowLinkUser user(*this);
    const varnel::SendJob job{encoded.sequence,
                              std::span<const std::uint8_t, varnel::badge_memory::kSize>(
                                  encoder.image().data(), varnel::badge_memory::kSize),
                              encoded.cells, varnel::portFromComBoxIndex(ComBox->currentIndex())};
    varnel::sendToBadge(job, ports, sleeper, user);
    refreshPortHints();
}

void TForm1::Send1Click() {
    suitempSendClick();
}

void TForm1::suiButton5Click() {
    varnel::BadgeEncoder& glyphs = sending().encoder;
    varnel::FontBlockReader readBlock = [&glyphs](int block) {
        return glyphs.readResidentFontBlock(block);
    };
    varnel::TermiosSerialPorts ports{varnel::PortMap(programFolder_)};
    varnel::SystemSleeper sleeper;
    WindowLinkUser user(*this);
    varnel::uploadInitialScreen(varnel::portFromComBoxIndex(ComBox->currentIndex()), readBlock,
                                ports, sleeper, user);
    refreshPortHints();
}

void TForm1::refreshPortHints() {
    SendingState& state = sending();
    if (!state.hintsWatched) {
        ComBox->installEventFilter(new PortHintFilter(this));
        state.hintsWatched = true;
    }
    const varnel::PortMap map(programFolder_);
    const auto targets = map.all();
    QStringList present;
    for (int port = varnel::kFirstPortNumber; port <= varnel::kLastPortNumber; ++port) {
        const auto& device = targets[static_cast<std::size_t>(port - 1)].device;
        if (device) {
            present << QString::fromStdString(varnel::portCaption(port) + ": " + device->string());
        }
    }
    const QString autoHint =
        present.isEmpty()
            ? QStringLiteral("AUTO: looks for the badge; no serial device is present")
            : QStringLiteral("AUTO: looks for the badge on\n") + present.join(QLatin1Char('\n'));
    ComBox->setItemData(0, autoHint, Qt::ToolTipRole);
    for (int item = 1; item < ComBox->count(); ++item) {
        ComBox->setItemData(item, QString::fromStdString(varnel::describePort(map, item)),
                            Qt::ToolTipRole);
    }
    ComBox->setToolTip(
        ComBox->itemData(std::max(ComBox->currentIndex(), 0), Qt::ToolTipRole).toString());
}
