#include "tform1.h"
#include "rows/message_rows.h"
#include "window_text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>

#include "common/port_names.h"
#include "common/program_folder.h"
#include "language/language_id.h"
#include "language/ui_text_file.h"
#include "preview_link.h"
#include "qt_user_prompt.h"
#include "resources/button_art.h"
#include "resources/stored_pictures.h"
#include "resources/toolbar_icons.h"
#include "tform2.h"

TForm1::TForm1(std::filesystem::path programFolder, varnel::UserPrompt* prompt)
    : programFolder_(std::move(programFolder)),
      settings_(varnel::SettingsFolder::forProgram(programFolder_)) {
    if (prompt == nullptr) {
        ownPrompt_ = std::make_unique<QtUserPrompt>(this);
        prompt_ = ownPrompt_.get();
    } else {
        prompt_ = prompt;
    }
    // The controls are captioned from this program folder's texts from the start.
    setWindowTextLanguage(programFolder_, windowTextLanguage());
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Badge[38400]"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);

    buildMenus();
    buildToolBar();
    // The controls sit on a sheet that takes the window's size; where the screen is too small
    // for the window's smallest size, the sheet scrolls.
    centralScroll_ = new QScrollArea(this);
    centralScroll_->setObjectName(QStringLiteral("CentralScroll"));
    centralScroll_->setFrameShape(QFrame::NoFrame);
    centralScroll_->setWidgetResizable(true);
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("suiForm1"));
    centralScroll_->setWidget(central);
    setCentralWidget(centralScroll_);
    central_ = central;
    buildSlotRows(central);
    buildLowerBands(central);
    buildStatusBar();
    watchPictureDoubleClicks();

    previewLink_ = new PreviewLink(document_, rows_->edits(),
                                   findChild<QToolButton*>(QStringLiteral("ToolButton11")), central,
                                   meterPlace(), programFolder_);
    followDocument();
    buildValueMenus();
    central->installEventFilter(this);

    applyMinimumSize();
    resize(minimumSize());
    FormCreate();
}

TForm1::~TForm1() {
    // A transfer still running ends first: it reports to this window.
    endTransferForGood();
    // The document goes before the controls do, and the focus moves as they go: from now on
    // nothing the controls report reaches it.
    closing_ = true;
    disconnect(qApp, nullptr, this, nullptr);
}

void TForm1::setDialogs(Dialogs dialogs) {
    dialogs_ = std::move(dialogs);
}

void TForm1::setStatusPanel(int panel, const QString& text) {
    QLabel* label = statusPanels_.at(static_cast<std::size_t>(panel));
    // The panel's frame and padding take a few pixels of its fixed width.
    constexpr int kPanelInsets = 10;
    const int room = label->maximumWidth() - kPanelInsets;
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, room);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    label->setProperty("fullText", text);
}

QString TForm1::statusMessage(varnel::UiMessage message, const QString& arg) const {
    const auto index =
        static_cast<std::size_t>(message) - static_cast<std::size_t>(varnel::UiMessage::TextLimit);
    QString text = statusMessages_.at(index);
    if (text.isEmpty()) {
        const std::string_view builtIn = varnel::builtInUiMessage(message);
        text = QString::fromUtf8(builtIn.data(), static_cast<qsizetype>(builtIn.size()));
    }
    return arg.isNull() ? text : text.replace(QStringLiteral("%1"), arg);
}

void TForm1::setTitlePrefix(const QString& prefix) {
    titlePrefix_ = prefix;
    refreshTitle();
}

void TForm1::refreshTitle() {
    // A document with changes not yet saved carries a star before its name.
    setWindowTitle(titlePrefix_ + QStringLiteral("[") +
                   (document_.modified() ? QStringLiteral("*") : QString()) +
                   QFile::decodeName(QByteArray::fromStdString(project().documentName)) +
                   QStringLiteral("]"));
}

QIcon TForm1::buttonPicture(const std::string& fileName) {
    const std::filesystem::path path = settings_.readPath(fileName);
    const varnel::ui::ButtonPictureFiles::Picture picture = buttonPictureFiles_.read(path);
    if (picture.icon.isNull()) {
        // Once per file and run; the button goes on without its picture.  The pictures that
        // fail together (at start, all of them) are told in one box, once the window is up.
        if (unreadablePictures_.insert(fileName).second) {
            if (pictureReports_.empty()) {
                QTimer::singleShot(0, this, [this] { reportUnreadablePictures(); });
            }
            pictureReports_.push_back(path.string() + ": " + picture.reason.toStdString());
        }
    }
    return picture.icon;
}

void TForm1::reportUnreadablePictures() {
    if (pictureReports_.empty()) {
        return;
    }
    std::string text = pictureReports_.size() == 1 ? "Cannot read the button picture "
                                                   : "Cannot read the button pictures\n";
    for (const std::string& report : pictureReports_) {
        text += report + "\n";
    }
    pictureReports_.clear();
    text.pop_back();
    prompt_->message(text);
}

QString TForm1::statusPanel(int panel) const {
    return statusPanels_.at(static_cast<std::size_t>(panel))->property("fullText").toString();
}

void TForm1::setDocumentDialogs(
    std::function<std::optional<std::string>()> open,
    std::function<std::optional<std::string>(const std::string&)> save) {
    documentOpenDialog_ = std::move(open);
    documentSaveDialog_ = std::move(save);
}

void TForm1::setPictureDialog(std::function<std::optional<std::string>()> open) {
    pictureOpenDialog_ = std::move(open);
}

// --- start-up ----------------------------------------------------------------------------

void TForm1::FormCreate() {
    ReadPara();
    writeStoredButtonPictures();
    refreshLegendPictures();
    Send->setIcon(buttonPicture("s6g.dat"));
}

void TForm1::writeStoredButtonPictures() {
    for (const auto& picture : varnel::ui::storedButtonPictures()) {
        if (settings_.holds(picture.fileName)) {
            continue;  // never overwrite what is there
        }
        const std::filesystem::path path = settings_.writePath(picture.fileName);
        QFile file(QString::fromStdString(path.string()));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(reinterpret_cast<const char*>(picture.bytes.data()),
                       static_cast<qint64>(picture.bytes.size()));
        }
    }
}

void TForm1::FormShow() {
    if (firstRun_) {
        showLanguageSelector();
        SavePara();
    }
    restoreWindowPlace();
    // Messages of the start (a damaged display font) already speak the person's language.
    setWindowTextLanguage(programFolder_, windowLanguage_);
    LoadDisplayFont(true);
    BtnNewClick();
    UpdateActionGlyphs();
    UpdateSpeedGlyphs();
    ReplacePanel(0);
    rows_->edit(1)->setFocus();
    ReadHistory();
    watchPortHints();
    // Once the window is on the screen, so the question has it behind it.
    QTimer::singleShot(0, this, [this] { recoverInterruptedSaves(); });
}

void TForm1::afterFirstPaint() {
    // The port hints look at the devices; nobody sees them before the list opens, where they
    // are brought up to date again.
    refreshPortHints();
}

void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent* e) {
    if (transferRunning()) {
        // The transfer stops after the packet being written; the window closes when it has.
        closeWhenTransferEnds();
        e->ignore();
        return;
    }
    if (confirmCloseWithUnsavedChanges()) {
        storeWindowPlace();
        e->accept();
    } else {
        e->ignore();
    }
}

bool TForm1::event(QEvent* e) {
    if (e->type() == QEvent::Paint && !paintedOnce_) {
        // What the first picture of the window does not need waits until it is on the screen.
        paintedOnce_ = true;
        QTimer::singleShot(0, this, [this] { afterFirstPaint(); });
    }
    if (e->type() == QEvent::StatusTip) {
        // The first panel shows the hint of the control under the mouse pointer.
        setStatusPanel(0, static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (closing_) {
        return QMainWindow::eventFilter(watched, e);
    }
    if (watched == central_ && e->type() == QEvent::Resize) {
        relayout();
    }
    if (filterValueButtonEvent(watched, e)) {
        return true;
    }
    if (watched == EditRunSeq && e->type() == QEvent::FocusOut && !restoring_) {
        suitempEditRunSeqExit();
    }
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::suiImagePanel1Click() {
    setExpanded(!expanded_);
}

void TForm1::ToolButton11Click() {
    previewLink_->showPreview();
}

void TForm1::Preview1Click() {
    ToolButton11Click();
}

void TForm1::About1Click() {
    if (dialogs_.about) {
        dialogs_.about()->exec();
    }
}
