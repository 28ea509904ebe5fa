// Pictures of slots 7 and 8 and the external image editor.

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>

#include <QStatusBar>

#include "imageio/picture_file.h"
#include "picture/picture_tools.h"
#include "rows/message_rows.h"
#include "tform1.h"
#include "window_text.h"

namespace {

// How long the status bar says what became of a loaded picture.
constexpr int kPictureNoteMilliseconds = 20000;

}  // namespace

void TForm1::suitempButton2Click() {
    loadSlotPicture(7);
}
void TForm1::suitempButton3Click() {
    loadSlotPicture(8);
}
void TForm1::suiButton3Click() {
    deleteSlotPicture(7);
}
void TForm1::suiButton2Click() {
    deleteSlotPicture(8);
}

void TForm1::loadSlotPicture(int slot) {
    std::optional<std::string> file;
    if (pictureOpenDialog_) {
        file = pictureOpenDialog_();
    } else {
        const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                            varnel::pictureFileDialogFilter());
        if (!chosen.isEmpty()) {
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
        prompt_->message(loaded.error);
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
        statusBar()->showMessage(notes.join(QLatin1Char(' ')), kPictureNoteMilliseconds);
    }
}

void TForm1::deleteSlotPicture(int slot) {
    document_.deletePicture(slot);
}

void TForm1::suiButton1Click() {
    for (const QString& program : imageEditorPrograms_) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, {})) {
            return;
        }
    }
    // No outside painter: the picture studio draws instead.
    openPictureStudio(studioSlot_);
}

void TForm1::ToolButton2Click() {
    suiButton1Click();
}

void TForm1::showSlotPicture(int slot) {
    rows_->showPicture(slot);
    followInStudio(slot);
}
