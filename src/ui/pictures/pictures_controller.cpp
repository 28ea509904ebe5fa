#include "pictures/pictures_controller.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "document/badge_document.h"
#include "imageio/picture_file.h"
#include "picture/picture_tools.h"
#include "shared/picture_folder.h"
#include "shared/status_panels.h"
#include "shared/window_text.h"

namespace {

// How long the status bar says what became of a loaded picture.
constexpr int kPictureNoteMilliseconds = 20000;

}  // namespace

PicturesController::PicturesController(BadgeDocument& document, StatusPanels& status,
                                       varnel::UserPrompt& prompt, QWidget* window)
    : QObject(window), document_(document), status_(status), prompt_(prompt), window_(window) {}

void PicturesController::load(int slot) {
    std::optional<std::string> file;
    if (openDialog_) {
        file = openDialog_();
    } else {
        const QString chosen = QFileDialog::getOpenFileName(
            window_, QString(), pictureStartFolder(lastFolder_ ? *lastFolder_ : QString()),
            pictureDialogFilter());
        if (!chosen.isEmpty()) {
            if (lastFolder_) {
                *lastFolder_ = QFileInfo(chosen).absolutePath();
            }
            file = QFile::encodeName(chosen).toStdString();
        }
    }
    if (!file) {
        return;
    }
    varnel::PictureLoadResult loaded =
        varnel::loadSlotPictureFile(QFile::decodeName(QByteArray::fromStdString(*file)));
    if (!loaded.error.empty()) {
        // The slot keeps what it held, and the project is as it was.
        prompt_.message(loaded.error);
        return;
    }
    const int lit = varnel::picture::litCount(loaded.picture);
    document_.loadPicture(slot, std::move(loaded.picture));
    // The load keeps its colour rule; what it did without a word is said here.
    QStringList notes;
    if (lit == 0) {
        notes.append(windowText("studio.loadedDark").arg(lit));
    }
    if (loaded.sourceHeight > varnel::picture::kRows) {
        notes.append(windowText("studio.loadedCut").arg(loaded.sourceHeight));
    }
    if (!notes.isEmpty()) {
        status_.showNote(notes.join(QLatin1Char(' ')), kPictureNoteMilliseconds);
    }
}

void PicturesController::remove(int slot) {
    document_.deletePicture(slot);
}
