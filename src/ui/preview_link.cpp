#include "preview_link.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "capacity_meter.h"
#include "preview_window.h"
#include "tform1.h"

namespace {

constexpr std::array<const char*, varnel::kTextSlotCount> kMessageEdits = {
    "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"};

// The tool button's picture: a few lit LEDs on a dark panel.
QIcon ledIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 28));
    p.drawRoundedRect(QRectF(0, 1, 16, 14), 2, 2);
    const char* const kPattern[] = {"..#.", ".##.", "..#.", ".###"};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool lit = kPattern[row][column] == '#';
            p.setBrush(lit ? QColor(255, 60, 40) : QColor(70, 22, 20));
            p.drawEllipse(QRectF(1.5 + column * 3.4, 2.5 + row * 3, 2.6, 2.6));
        }
    }
    return QIcon(pixmap);
}

// Whether two projects give the badge the same content.
bool sameContent(const varnel::BadgeProject& a, const varnel::BadgeProject& b) {
    return a.texts == b.texts && a.pictures == b.pictures && a.pictureFlags == b.pictureFlags &&
           a.speeds == b.speeds && a.actions == b.actions && a.enableMask == b.enableMask &&
           a.runSequence == b.runSequence;
}

}  // namespace

PreviewLink::PreviewLink(TForm1& form, QWidget* central, const QRect& meterPlace,
                         std::filesystem::path programFolder)
    : QObject(&form), form_(form), programFolder_(std::move(programFolder)) {
    meter_ = new CapacityMeter(central);
    meter_->setGeometry(meterPlace);
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        edits_[i] = central->findChild<QLineEdit*>(QString::fromLatin1(kMessageEdits[i]));
        // Connected after the window's own handler, so this sees the edit already taken.
        connect(edits_[i], &QLineEdit::textEdited, this, [this] { follow(); });
    }
    // Only noted here: focus also moves while the windows are being taken down, when the
    // project is no longer there to be measured.  The next tick shows the new message.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { noteFocus(now); });
    if (auto* button = form.findChild<QToolButton*>(QStringLiteral("ToolButton11"))) {
        button->setIcon(ledIcon());
    }
    if (auto* timer = form.findChild<QTimer*>(QStringLiteral("Timer1"))) {
        connect(timer, &QTimer::timeout, this, [this] { follow(); });
    }
    QTimer::singleShot(0, this, [this] { follow(); });  // once the window is up
}

PreviewLink::~PreviewLink() = default;

void PreviewLink::noteFocus(const QWidget* now) {
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        if (now != nullptr && now == edits_[i]) {
            lastMessageSlot_ = static_cast<int>(i) + 1;
        }
    }
}

void PreviewLink::follow() {
    noteFocus(QApplication::focusWidget());
    const varnel::BadgeProject& project = form_.project();
    const varnel::Language language = form_.currentLanguage();
    meter_->refresh(project, language, lastMessageSlot_);

    if (window_ == nullptr || !window_->isVisible()) {
        return;
    }
    if (window_->followTextLanguage()) {
        shown_.reset();  // the rows' words too
    }
    if (shown_ && shownLanguage_ == language && sameContent(*shown_, project)) {
        return;
    }
    shown_ = project;
    shownLanguage_ = language;
    window_->showPreview(builder_->build(project, language), project, language);
}

void PreviewLink::showPreview() {
    if (window_ == nullptr) {
        builder_ = std::make_unique<varnel::PreviewBuilder>(programFolder_);
        window_ = new PreviewWindow(programFolder_, &form_);
        // Beside the main window where the screen has room, so both can be seen at once; the
        // window manager's frame is not known before the window shows, so room is left for it.
        constexpr int kGap = 24;
        const QRect main = form_.frameGeometry();
        const QRect screen = form_.screen()->availableGeometry();
        const int width = window_->width() + kGap;
        // Never taller than the screen; level with the main window where it fits below.
        const int height = std::min(window_->height(), screen.height() - 2 * kGap);
        window_->resize(window_->width(), height);
        const int top =
            std::max(screen.top(), std::min(main.top(), screen.bottom() - height - 2 * kGap));
        if (main.right() + width <= screen.right()) {
            window_->move(main.right() + kGap, top);
        } else if (main.left() - width >= screen.left()) {
            window_->move(main.left() - width, top);
        } else if (screen.right() - main.right() >= main.left() - screen.left()) {
            window_->move(screen.right() - width, top);  // as little over it as can be
        } else {
            window_->move(screen.left(), top);
        }
    }
    shown_.reset();
    // The caret stays in the message edit: the user types on and watches.
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->show();
    window_->raise();
    follow();
}
