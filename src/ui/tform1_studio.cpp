// The picture studio of slots 7 and 8: how it is opened, and the one hook through which its
// steps reach the project.

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "picture/picture_tools.h"
#include "preview/capacity.h"
#include "resources/toolbar_icons.h"
#include "studio/studio_window.h"
#include "tform1.h"
#include "window_text.h"

namespace {

// A double click on a picture slot's panel (a disabled control, whose clicks reach the window
// around it) opens the studio for that slot.
class StudioOpener : public QObject {
  public:
    StudioOpener(TForm1& form, QWidget* central)
        : QObject(central), form_(form), central_(central) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == central_ && event->type() == QEvent::MouseButtonDblClick) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            for (int slot : {7, 8}) {
                const auto* panel =
                    central_->findChild<QWidget*>(QStringLiteral("Panel%1").arg(slot));
                if (panel != nullptr && panel->geometry().contains(at)) {
                    form_.openPictureStudio(slot);
                    return true;
                }
            }
        }
        return false;
    }

  private:
    TForm1& form_;
    QWidget* central_;
};

}  // namespace

void TForm1::setUpPictureStudio(QMenu* pictureMenu) {
    pictureMenu->addSeparator();
    for (int slot : {7, 8}) {
        QAction* item = pictureMenu->addAction(QString());
        item->setObjectName(QStringLiteral("PictureStudio%1").arg(slot));
        connect(item, &QAction::triggered, this, [this, slot] { openPictureStudio(slot); });
    }
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QStringLiteral("ToolButtonStudio"));
    button->setIcon(varnel::ui::toolBarIcon(QStringLiteral("ToolButtonStudio")));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    auto* choice = new QMenu(button);
    for (int slot : {7, 8}) {
        QAction* item = choice->addAction(QString());
        item->setObjectName(QStringLiteral("ToolStudio%1").arg(slot));
        connect(item, &QAction::triggered, this, [this, slot] { openPictureStudio(slot); });
    }
    button->setMenu(choice);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(button, &QToolButton::clicked, this, [this] { openPictureStudio(studioSlot_); });
    // Beside the image editor's button, before it; Preview stays the last button.
    QAction* before = nullptr;
    for (QAction* action : ToolBar1->actions()) {
        if (QWidget* tool = ToolBar1->widgetForAction(action);
            tool != nullptr && tool->objectName() == QLatin1String("ToolButton2")) {
            before = action;
        }
    }
    ToolBar1->insertWidget(before, button);
    showPictureStudioTexts();
}

void TForm1::showPictureStudioTexts() {
    const QString menu = windowText("studio.menu");
    for (int slot : {7, 8}) {
        for (const QString& name : {QStringLiteral("PictureStudio%1").arg(slot),
                                    QStringLiteral("ToolStudio%1").arg(slot)}) {
            if (auto* item = findChild<QAction*>(name)) {
                // Before the window has a language there is only the key.
                item->setText(menu.contains(QStringLiteral("%1")) ? menu.arg(slot) : menu);
            }
        }
    }
    if (auto* button = findChild<QToolButton*>(QStringLiteral("ToolButtonStudio"))) {
        button->setToolTip(windowText("studio.toolbar"));
        button->setStatusTip(windowText("studio.toolbar"));
    }
}

void TForm1::watchPictureDoubleClicks() {
    // The panels sit on the sheet inside the scrolling central area.
    central_->installEventFilter(new StudioOpener(*this, central_));
}

void TForm1::lockPictureStudios(bool locked) {
    for (const QString& name :
         {QStringLiteral("ToolButtonStudio"), QStringLiteral("PictureStudio7"),
          QStringLiteral("PictureStudio8")}) {
        setEnabledByName(name, !locked);
    }
    for (int slot : {7, 8}) {
        if (StudioWindow* studio = pictureStudio(slot)) {
            studio->setEnabled(!locked);
        }
    }
}

void TForm1::followInStudio(int slot) {
    if (StudioWindow* studio = pictureStudio(slot)) {
        studio->followSlot();
    }
}

StudioWindow* TForm1::pictureStudio(int slot) const {
    return slot == 7 || slot == 8 ? studios_[static_cast<std::size_t>(slot - 7)].data() : nullptr;
}

void TForm1::openPictureStudio(int slot) {
    if (transferRunning()) {
        return;  // the project waits until the transfer ends
    }
    studioSlot_ = slot;
    if (StudioWindow* open = pictureStudio(slot)) {
        open->raise();
        open->activateWindow();
        return;
    }
    // Where the slot's history stood when the studio opened (or the slot last changed
    // elsewhere), for Cancel: the studio's steps are taken back with Undo while they are the
    // last steps of the history; otherwise the slot's picture of then is put back as one step.
    struct Origin {
        bool held;
        varnel::SlotPicture picture;
        std::size_t index;     // the history's position then
        std::size_t last;      // its position after the studio's last step
        bool ownSteps = true;  // nothing else came between the studio's steps
    };
    auto origin = std::make_shared<Origin>();
    auto start = [this, slot, origin] {
        const std::size_t index = document_.history().index();
        *origin = {project().holdsPicture(slot), project().picture(slot), index, index};
    };
    start();

    StudioHook hook;
    hook.current = [this, slot] {
        return project().holdsPicture(slot) ? project().picture(slot) : varnel::SlotPicture();
    };
    hook.change = [this, slot, origin](const varnel::SlotPicture& picture, const QString& step) {
        origin->ownSteps = origin->ownSteps && document_.history().index() == origin->last;
        document_.replacePicture(slot, picture, step);
        origin->last = document_.history().index();
    };
    hook.revert = [this, slot, origin] {
        const std::size_t now = document_.history().index();
        if (origin->ownSteps && now == origin->last && now >= origin->index) {
            for (std::size_t i = origin->index; i < now && document_.canUndo(); ++i) {
                document_.undo();
            }
        } else if (origin->held) {
            document_.replacePicture(slot, origin->picture, windowText("common.cancel"));
        } else {
            document_.deletePicture(slot);
        }
    };
    hook.restart = start;
    hook.otherCells = [this, slot] {
        const varnel::CapacityReport report = varnel::measureCapacity(project(), currentLanguage());
        const varnel::MessageCapacity* own = report.find(slot);
        return report.cells - (own != nullptr ? own->cells : 0);
    };
    auto* studio = new StudioWindow(slot, std::move(hook), this);
    studio->setWindowFlag(Qt::Window);
    studios_[static_cast<std::size_t>(slot - 7)] = studio;
    studio->show();
}
