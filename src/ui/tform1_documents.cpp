// Documents, the parameter file and the recent-file list.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <iostream>
#include <type_traits>

#include "files/document_commands.h"
#include "files/parameter_file.h"
#include "files/recent_files.h"
#include "project/edition_change.h"
#include "tform1.h"

namespace {

const QString kDocumentFilter = QStringLiteral("*.bge (*.bge)");

std::string localPath(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

QString shownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

// The window side of the document commands: its dialogs and refreshes.
class TForm1::DocumentWindowAdapter : public varnel::DocumentWindow {
  public:
    explicit DocumentWindowAdapter(TForm1& form) : form_(form) {}

    std::optional<std::string> chooseDocumentToOpen() override {
        if (form_.documentOpenDialog_) {
            return form_.documentOpenDialog_();
        }
        const QString name = QFileDialog::getOpenFileName(&form_, QString(),
                                                          form_.documentsFolder(), kDocumentFilter);
        if (name.isEmpty()) {
            return std::nullopt;
        }
        form_.rememberDocumentsFolder(localPath(name));
        return localPath(name);
    }

    std::optional<std::string> chooseDocumentToSave(const std::string& proposed) override {
        if (form_.documentSaveDialog_) {
            return form_.documentSaveDialog_(proposed);
        }
        // A document saved before keeps its folder; a new one starts where the user last was.
        const QString start = QFileInfo(shownPath(proposed)).isAbsolute()
                                  ? shownPath(proposed)
                                  : QDir(form_.documentsFolder()).filePath(shownPath(proposed));
        const QString name =
            QFileDialog::getSaveFileName(&form_, QString(), start, kDocumentFilter);
        if (name.isEmpty()) {
            return std::nullopt;
        }
        form_.rememberDocumentsFolder(localPath(name));
        return localPath(name);
    }

    // A new or opened project: the document starts a fresh history, and every view shows it.
    void showProject() override {
        // The box shows the document's edition first, so its texts are read in it.
        form_.showDocumentEdition();
        form_.document_.settle(true);
    }
    // Texts of plain ASCII read the same in every edition: a document of them that recorded
    // none is saved as it came, byte for byte.
    std::optional<varnel::Language> messageEdition() const override {
        if (!form_.project().edition && !varnel::textsBeyondAscii(form_.project())) {
            return std::nullopt;
        }
        return form_.currentLanguage();
    }
    void showDocumentName() override { form_.ReplacePanel(1); }
    std::string readOnlyQuestion() const override {
        return form_.statusMessage(varnel::UiMessage::ReadOnlyQuestion).toStdString();
    }

  private:
    TForm1& form_;
};

struct TForm1::DocumentsState {
    explicit DocumentsState(TForm1& form)
        : parameters(form.settings_),
          recent(form.settings_),
          window(form),
          commands(form.document_.projectForFiles(), recent, window, *form.prompt_) {}

    varnel::ParameterFile parameters;
    varnel::RecentFiles recent;
    DocumentWindowAdapter window;
    varnel::DocumentCommands commands;
};

void TForm1::DocumentsStateDeleter::operator()(DocumentsState* state) const {
    delete state;
}

TForm1::DocumentsState& TForm1::documents() {
    if (!documents_) {
        documents_.reset(new DocumentsState(*this));
    }
    return *documents_;
}

void TForm1::passOnHistoryRefresh() {
    if (documents().recent.takeRefreshRequest()) {
        ShowHistory();
        // The list file is written without a box; a failure goes to the error stream.
        const varnel::Error& written = documents().recent.lastWrite();
        if (!written.ok()) {
            std::cerr << "varnel: " << written.explanation << "\n";
        }
    }
}

template <typename Command>
auto TForm1::runFileCommand(Command command) {
    if constexpr (std::is_void_v<decltype(command())>) {
        command();
        document_.settle(false);
        passOnHistoryRefresh();
    } else {
        const auto result = command();
        document_.settle(false);
        passOnHistoryRefresh();
        return result;
    }
}

// --- document commands ----------------------------------------------------------------------

void TForm1::BtnNewClick() {
    // A new document starts in the edition of the parameter file.
    newDocumentPending_ = true;
    runFileCommand([this] { documents().commands.newDocument(); });
    newDocumentPending_ = false;
}

void TForm1::BtnOpenClick() {
    runFileCommand([this] { documents().commands.open(); });
}

void TForm1::BtnSaveClick() {
    runFileCommand([this] { return documents().commands.save(); });
}

void TForm1::New1Click() {
    BtnNewClick();
}

void TForm1::Open1Click() {
    BtnOpenClick();
}

void TForm1::Save1Click() {
    BtnSaveClick();
}

void TForm1::SaveAs1Click() {
    runFileCommand([this] { return documents().commands.saveAs(); });
}

void TForm1::Exit1Click() {
    if (runFileCommand([this] { return documents().commands.exit(); })) {
        QApplication::exit(0);
    }
}

bool TForm1::confirmCloseWithUnsavedChanges() {
    return runFileCommand([this] { return documents().commands.exit(); });
}

void TForm1::recoverInterruptedSaves() {
    documents().commands.recoverInterruptedSaves();
}

void TForm1::MyOpenDocFile(const std::string& path) {
    runFileCommand([this, path] { documents().commands.openGiven(path); });
}

void TForm1::showWithDocument(const std::string& path) {
    show();
    // Queued behind whatever the first show leaves to the event loop, so nothing of the start
    // replaces the document afterwards.
    QTimer::singleShot(0, this, [this, path] {
        runFileCommand([this, path] { documents().commands.openNamed(path); });
    });
}

// --- recent files -----------------------------------------------------------------------------

void TForm1::I01Click() {
    MyOpenDocFile(documents().recent.entry(0));
}

void TForm1::I11Click() {
    MyOpenDocFile(documents().recent.entry(1));
}

void TForm1::I21Click() {
    MyOpenDocFile(documents().recent.entry(2));
}

void TForm1::I31Click() {
    MyOpenDocFile(documents().recent.entry(3));
}

void TForm1::ReadHistory() {
    if (documents().recent.read(prompt_)) {
        ShowHistory();
    }
}

void TForm1::SaveHistory(const std::string& path) {
    documents().recent.save(path);
    passOnHistoryRefresh();
}

void TForm1::ShowHistory() {
    for (int i = 0; i < varnel::kRecentEntryCount; ++i) {
        QAction* item = recentItems_.at(static_cast<std::size_t>(i));
        const std::string& entry = documents().recent.entry(i);
        if (entry.empty()) {
            item->setVisible(false);
            continue;
        }
        QString caption = shownPath(varnel::recentEntryCaption(entry));
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));  // no accelerator letters
        item->setText(caption);
        item->setToolTip(shownPath(entry));
        item->setVisible(true);
    }
}

// --- parameter file ---------------------------------------------------------------------------

void TForm1::ReadPara() {
    const varnel::StoredParameters found = documents().parameters.read(*prompt_);
    firstRun_ = documents().parameters.firstRun();
    // The change handlers react to the user only, so setting the items runs none of them.
    if (found.portIndex) {
        ComBox->setCurrentIndex(*found.portIndex);
    }
    if (found.language) {
        LangBox->setCurrentIndex(varnel::languageIndex(*found.language));
    }
    editionChangePending_ = false;
    newDocumentEdition_ = currentLanguage();
    readWindowLanguage();
}

void TForm1::SavePara() {
    const varnel::Error written =
        documents().parameters.save(newDocumentEdition_, ComBox->currentIndex());
    if (!written.ok()) {
        // Written without a box; a failure goes to the error stream.
        std::cerr << "varnel: " << written.explanation << "\n";
    }
    firstRun_ = false;
}

void TForm1::ComBoxChange() {
    SavePara();
}

// --- the folder the file dialogs start in --------------------------------------------------------

QString TForm1::documentsFolder() const {
    if (!lastDocumentsFolder_.isEmpty() && QFileInfo(lastDocumentsFolder_).isDir()) {
        return lastDocumentsFolder_;
    }
    // The folder of the document last worked on, in an earlier run too.
    if (documents_) {
        const std::string& last = documents_->recent.entry(0);
        if (!last.empty()) {
            const QString folder = QFileInfo(shownPath(last)).absolutePath();
            if (QFileInfo(folder).isDir()) {
                return folder;
            }
        }
    }
    // At first the user's documents folder, never the program's.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents;
    }
    return QDir::homePath();
}

void TForm1::rememberDocumentsFolder(const std::string& path) {
    lastDocumentsFolder_ = QFileInfo(shownPath(path)).absolutePath();
}
