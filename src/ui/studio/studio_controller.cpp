#include "studio/studio_controller.h"

#include <QProcess>
#include <QStandardPaths>
#include <memory>

#include "document/badge_document.h"
#include "preview/capacity.h"
#include "shared/place_beside.h"
#include "shared/window_text.h"
#include "studio/studio_window.h"

StudioController::StudioController(BadgeDocument& document, QWidget* window)
    : QObject(window), document_(document), window_(window) {
    // An open studio shows what its slot holds now.
    connect(&document_, &BadgeDocument::pictureChanged, this, [this](int slot) {
        if (StudioWindow* open = studio(slot)) {
            open->followSlot();
        }
    });
    // Their Undo and Redo name the steps they would take.
    connect(&document_, &BadgeDocument::historyChanged, this, [this] {
        for (int slot : {7, 8}) {
            if (StudioWindow* open = studio(slot)) {
                open->followHistory();
            }
        }
    });
}

StudioWindow* StudioController::studio(int slot) const {
    return slot == 7 || slot == 8 ? studios_[static_cast<std::size_t>(slot - 7)].data() : nullptr;
}

void StudioController::setLocked(bool locked) {
    locked_ = locked;
    for (int slot : {7, 8}) {
        if (StudioWindow* open = studio(slot)) {
            open->setEnabled(!locked);
        }
    }
    emit lockedChanged(locked);
}

void StudioController::startImageEditor() {
    for (const QString& program : programs_) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, {})) {
            return;
        }
    }
    // No outside painter: the picture studio draws instead.
    open(lastSlot_);
}

void StudioController::open(int slot) {
    if (locked_) {
        return;  // the project waits until the transfer ends
    }
    lastSlot_ = slot;
    if (StudioWindow* open = studio(slot)) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The studio's steps are one group of the document's: Take keeps them, Cancel takes them
    // back; the studio's Undo and Redo reach its own steps only, the main window's reach them all.
    // When the slot changes elsewhere, what it holds then is what Cancel goes back to.
    auto group = std::make_shared<const int>(document_.beginGroup(slot));
    BadgeDocument& document = document_;
    StudioHook hook;
    hook.current = [&document, slot] {
        const varnel::BadgeProject& project = document.project();
        return project.holdsPicture(slot) ? project.picture(slot) : varnel::SlotPicture();
    };
    hook.change = [&document, group](const varnel::SlotPicture& picture, const QString& step) {
        document.groupStep(*group, picture, step);
    };
    hook.keep = [&document, group] { document.endGroup(*group); };
    hook.revert = [&document, group] { document.revertGroup(*group, windowText("common.cancel")); };
    hook.undo = [&document, group] { document.groupUndo(*group); };
    hook.redo = [&document, group] { document.groupRedo(*group); };
    hook.undoName = [&document, group] {
        return document.groupCanUndo(*group) ? document.undoStepName() : QString();
    };
    hook.redoName = [&document, group] {
        return document.groupCanRedo(*group) ? document.redoStepName() : QString();
    };
    hook.otherCells = [&document, slot] {
        const varnel::CapacityReport report =
            varnel::measureCapacity(document.project(), document.edition(), document.runLetters());
        const varnel::MessageCapacity* own = report.find(slot);
        return report.cells - (own != nullptr ? own->cells : 0);
    };
    auto* studio = new StudioWindow(slot, std::move(hook), window_);
    studio->setWindowFlag(Qt::Window);
    studio->setImportFolder(importFolder_);
    // The group ends with the studio.
    connect(studio, &QObject::destroyed, &document_,
            [&document, group] { document.endGroup(*group); });
    studios_[static_cast<std::size_t>(slot - 7)] = studio;
    // Beside the main window, which it would hide, and within the screen.
    moveBeside(studio, window_);
    studio->show();
}
