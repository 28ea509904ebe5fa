/*
 * Builds the send group under the port box: the Send button, a progress bar and a Stop button,
 * with an Escape shortcut that stops the transfer like Stop. The rest follows the send controller:
 * starting shows Stop, moves the keyboard there and turns Escape on; runningChanged locks Send and
 * Initial Screen; ended hides Stop, turns Escape off and gives the focus back. The progress
 * signals drive the bar, and lineEnded picks the Send button's picture. applyTexts and setLocked
 * use initialScreen_, so addInitialScreenButton must have run before either.
 */
#include "send/send_band.h"

#include <QApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include "language/ui_text_file.h"
#include "rows/row_places.h"
#include "send/send_controller.h"
#include "shared/button_pictures.h"
#include "shared/captioned_controls.h"
#include "shared/window_text.h"
#include "window_language/window_captions.h"

using varnel::ui::makeButton;

namespace {

constexpr int kWidth = 620;

}  // namespace

SendBand::SendBand(QWidget* central, SendController& send, ButtonPictures& pictures,
                   const WindowCaptions& captions)
    : QObject(central), controller_(send), pictures_(pictures), captions_(captions) {
    // 64 below the port box's top, whose group is 56 high: 224 + 64 = 288.
    const int sendTop = row_places::rowTop(8) + row_places::kRowPitch + 10 + 64;
    group_ = new QGroupBox(central);
    group_->setObjectName(QStringLiteral("GroupBox1"));
    group_->setGeometry(6, sendTop, kWidth - 12, 52);
    send_ = makeButton(group_, "Send", QStringLiteral("Send"), 8, 9, 100, 34);
    send_->setIconSize(QSize(16, 16));
    progress_ = new QProgressBar(group_);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar is 620 − 12 − 130 = 478 wide from x = 120, so it ends at 598 inside the 608-wide
    // group.
    progress_->setGeometry(120, 17, kWidth - 12 - 130, 18);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    // Stops a running transfer; shown only while one runs, under the right end of the
    // progress bar.  Escape does the same.
    stop_ = makeButton(central, "StopButton", QStringLiteral("Stop"), kWidth - 6 - 17 - 8 - 90,
                       sendTop + 56, 90, 22);
    // Its left edge, 620 − 6 − 17 − 8 − 90 = 499, puts its right end at 589.
    stop_->setToolTip(QStringLiteral("Stop the transfer (Esc)"));
    stop_->hide();
    connect(stop_, &QPushButton::clicked, &send, [&send] { send.stop(); });
    // The shortcut belongs to the whole window and stays off until a transfer starts, so Escape
    // does nothing here at other times.
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), central->window());
    escape_->setObjectName(QStringLiteral("StopShortcut"));
    escape_->setContext(Qt::WindowShortcut);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, &send, [&send] { send.stop(); });

    // The keyboard goes to Stop before the controls go grey, so the focus does not wander
    // through them; it comes back to where it was when the transfer ends.
    connect(&controller_, &SendController::starting, this, [this] {
        // Read before Stop takes the focus, so it is the widget to give the focus back to.
        focusBefore_ = QApplication::focusWidget();
        stop_->setVisible(true);
        stop_->setFocus(Qt::OtherFocusReason);
        escape_->setEnabled(true);
    });
    connect(&controller_, &SendController::runningChanged, this,
            [this](bool running) { setLocked(running); });
    connect(&controller_, &SendController::ended, this, [this] {
        stop_->setVisible(false);
        escape_->setEnabled(false);
        if (focusBefore_) {
            focusBefore_->setFocus();
        }
    });
    // The controller sets both the range and the value; the bar starts at 0 of 100.
    connect(&controller_, &SendController::progressRange, progress_, &QProgressBar::setMaximum);
    connect(&controller_, &SendController::progress, progress_, &QProgressBar::setValue);
    connect(&controller_, &SendController::lineEnded, this, [this](bool completed) {
        // One picture after a completed line, another otherwise; showStartPicture puts back the
        // first.
        send_->setIcon(pictures_.picture(completed ? "s6g.dat" : "s6r.dat"));
    });
}

void SendBand::addInitialScreenButton(QWidget* expandedBand) {
    initialScreen_ =
        makeButton(expandedBand, "suiButton5", QStringLiteral("Initial Screen"), 442, 28, 104, 24);
}

void SendBand::showStartPicture() {
    send_->setIcon(pictures_.picture("s6g.dat"));
}

void SendBand::applyTexts() {
    send_->setText(captions_.caption("Send"));
    stop_->setText(captions_.message(varnel::UiMessage::StopTransfer));
    stop_->setToolTip(windowText("main.stop.hint"));
    progress_->setAccessibleName(windowText("main.a11y.progress"));
    initialScreen_->setText(windowText("main.initial-screen"));
}

void SendBand::applyFont(const QFont& font) {
    send_->setFont(font);
}

void SendBand::setLocked(bool locked) {
    // Whatever could start a second transfer waits.
    send_->setEnabled(!locked);
    // Initial Screen is locked with Send; the Stop button stays usable.
    initialScreen_->setEnabled(!locked);
}
