#include "preview/preview_controller.h"

#include <QAction>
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

#include "document/badge_document.h"
#include "preview/capacity_meter.h"
#include "preview/preview_window.h"
#include "rows/message_rows.h"
#include "shared/place_beside.h"

namespace {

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

PreviewController::PreviewController(const BadgeDocument& document, const MessageRows& rows,
                                     QAction* previewAction, QWidget* central,
                                     std::filesystem::path programFolder)
    : QObject(central->window()),
      document_(document),
      rows_(rows),
      mainWindow_(central->window()),
      programFolder_(std::move(programFolder)) {
    meter_ = new CapacityMeter(central);
    connect(&document_, &BadgeDocument::contentChanged, this, [this] { follow(); });
    connect(&document_, &BadgeDocument::editionChanged, this, [this] { follow(); });
    connect(&rows_, &MessageRows::focusedMessageChanged, this, [this] { follow(); });
    previewAction->setIcon(ledIcon());                  // the menu item and the tool button show it
    QTimer::singleShot(0, this, [this] { follow(); });  // once the window is up
}

PreviewController::~PreviewController() = default;

void PreviewController::follow() {
    const varnel::BadgeProject& project = document_.project();
    const varnel::Language language = document_.edition();
    meter_->refresh(project, language, document_.runLetters(), rows_.focusedMessage());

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

void PreviewController::showPreview() {
    if (window_ == nullptr) {
        builder_ = std::make_unique<varnel::PreviewBuilder>(programFolder_);
        window_ = new PreviewWindow(programFolder_, mainWindow_);
        window_->setSettingNames(
            {[this](std::uint8_t speed) { return rows_.speedName(speed); },
             [this](std::uint8_t action) { return rows_.actionName(action); }});
    }
    // Beside the main window where the screen has room, so both can be seen at once, and
    // within the screen; again each time it opens, wherever the main window went meanwhile.
    if (!window_->isVisible()) {
        moveBeside(window_, mainWindow_);
    }
    shown_.reset();
    // The caret stays in the message edit: the user types on and watches.
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->show();
    window_->raise();
    follow();
}
