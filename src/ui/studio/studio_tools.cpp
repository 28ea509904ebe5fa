/*
 * Wires every way of opening the picture studio for slots 7 and 8 to the StudioController. These
 * are two Picture-menu actions registered with the action registry, a tool button whose menu holds
 * two more actions and whose own click reopens the last slot, and a double click on a slot's
 * picture panel caught by an event filter on the sheet. It also places the Image Editor push
 * button under the rows. The four actions are kept in items_ so that applyTexts can caption them,
 * and so that setLocked, driven by the controller's lockedChanged signal, can disable them
 * together with the tool button.
 */
#include "studio/studio_tools.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include "actions/action_registry.h"
#include "resources/toolbar_icons.h"
#include "rows/message_rows.h"
#include "rows/row_places.h"
#include "shared/captioned_controls.h"
#include "shared/window_text.h"
#include "studio/studio_controller.h"

StudioTools::StudioTools(QWidget* central, QMenu* pictureMenu, ActionRegistry& actions,
                         const MessageRows& rows, StudioController& studio)
    : QObject(central), central_(central), rows_(rows), studio_(studio) {
    pictureMenu->addSeparator();
    // The menu items fill items_[0] and [1] and the tool button's items fill [2] and [3], so
    // applyTexts can derive each slot as 7 + i % 2.
    for (int slot : {7, 8}) {
        QAction* item = pictureMenu->addAction(QString());
        item->setObjectName(QStringLiteral("PictureStudio%1").arg(slot));
        // Only the menu items are registered, under their object names; the tool button's copies
        // are not.
        actions.add(item->objectName().toStdString(), item);
        // The controller is the connection's context, so the connection ends when the controller
        // is destroyed.
        connect(item, &QAction::triggered, &studio_, [&studio, slot] { studio.open(slot); });
        items_[static_cast<std::size_t>(slot - 7)] = item;
    }
    // The tool bar takes the button.
    toolButton_ = new QToolButton();
    toolButton_->setObjectName(QStringLiteral("ToolButtonStudio"));
    toolButton_->setIcon(varnel::ui::toolBarIcon(QStringLiteral("ToolButtonStudio")));
    toolButton_->setAutoRaise(true);
    toolButton_->setFocusPolicy(Qt::NoFocus);
    auto* choice = new QMenu(toolButton_);
    for (int slot : {7, 8}) {
        QAction* item = choice->addAction(QString());
        item->setObjectName(QStringLiteral("ToolStudio%1").arg(slot));
        connect(item, &QAction::triggered, &studio_, [&studio, slot] { studio.open(slot); });
        items_[static_cast<std::size_t>(slot - 5)] = item;
    }
    toolButton_->setMenu(choice);
    // With MenuButtonPopup the arrow opens the slot menu, and a click on the button itself emits
    // clicked, which reopens the slot last used.
    toolButton_->setPopupMode(QToolButton::MenuButtonPopup);
    connect(toolButton_, &QToolButton::clicked, &studio_,
            [&studio] { studio.open(studio.lastSlot()); });

    // The button sits one row pitch below the top of slot 8's row, moved down a further 10 and
    // then 9 pixels.
    const int top = row_places::rowTop(8) + row_places::kRowPitch + 10;
    imageEditor_ = varnel::ui::makeButton(central, "suiButton1", QStringLiteral("Image Editor"),
                                          356, top + 9, 110, 24);

    // A double click on a picture slot's panel (a disabled control, whose clicks reach the
    // sheet around it) opens the studio for that slot.
    central->installEventFilter(this);
    connect(&studio_, &StudioController::lockedChanged, this,
            [this](bool locked) { setLocked(locked); });
}

bool StudioTools::eventFilter(QObject* watched, QEvent* e) {
    // The press point is in the sheet's coordinates, and a panel's geometry is relative to its
    // parent, so a panel matches where it is a child of the sheet; returning true consumes the
    // double click.
    if (watched == central_ && e->type() == QEvent::MouseButtonDblClick) {
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        for (int slot : {7, 8}) {
            if (rows_.picturePanel(slot)->geometry().contains(at)) {
                studio_.open(slot);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, e);
}

void StudioTools::applyTexts() {
    const QString menu = windowText("studio.menu");
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int slot = 7 + static_cast<int>(i % 2);
        // Before the window has a language there is only the key.
        items_[i]->setText(menu.contains(QStringLiteral("%1")) ? menu.arg(slot) : menu);
    }
    toolButton_->setToolTip(windowText("studio.toolbar"));
    toolButton_->setStatusTip(windowText("studio.toolbar"));
    toolButton_->setAccessibleName(toolButton_->toolTip());
    imageEditor_->setText(windowText("main.image-editor"));
}

void StudioTools::applyFont(const QFont& font) {
    imageEditor_->setFont(font);
}

// Only the tool button and the four actions follow the lock; the Image Editor button stays
// enabled.
void StudioTools::setLocked(bool locked) {
    toolButton_->setEnabled(!locked);
    for (QAction* item : items_) {
        item->setEnabled(!locked);
    }
}
