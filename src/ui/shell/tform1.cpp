#include "shell/tform1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "actions/action_registry.h"
#include "common/badge_memory.h"
#include "dialogs/tform3.h"
#include "dialogs/tform5.h"
#include "documents/documents_controller.h"
#include "documents/program_settings.h"
#include "documents/recent_files_menu.h"
#include "edit/edit_menu.h"
#include "edition/display_font.h"
#include "edition/display_font_fields.h"
#include "edition/edition_box.h"
#include "edition/edition_controller.h"
#include "edition/edition_indicator.h"
#include "edition/new_edition_menu.h"
#include "encoder/badge_encoder.h"
#include "encoder/run_letters_file.h"
#include "help/connection_doctor_window.h"
#include "help/manual_window.h"
#include "link/badge_send.h"
#include "link/link_texts.h"
#include "pictures/pictures_controller.h"
#include "preview/capacity_meter.h"
#include "preview/preview_controller.h"
#include "roster/roster_opener.h"
#include "rows/message_rows.h"
#include "rows/rows_controller.h"
#include "rows/run_sequence_field.h"
#include "send/device_watch.h"
#include "send/port_box.h"
#include "send/send_band.h"
#include "shared/access_keys.h"
#include "shared/button_pictures.h"
#include "shared/place_beside.h"
#include "shared/qt_user_prompt.h"
#include "shared/status_panels.h"
#include "shared/window_language_prompt.h"
#include "shared/window_text.h"
#include "shell/main_menus.h"
#include "shell/main_sheet.h"
#include "station/station_controller.h"
#include "station/station_window.h"
#include "studio/studio_controller.h"
#include "studio/studio_tools.h"
#include "window_language/language_menu.h"
#include "window_language/window_language.h"

namespace {

// Calls `then` once the window is on the screen: exposed, its place given by the window
// manager, so a box opened then stands over it and not where the window was before it was
// placed.  A window that is not shown, or not exposed within a second, does not hold it up.
void whenOnScreen(QWidget* window, std::function<void()> then, int triesLeft = 50) {
    const QWindow* handle = window->windowHandle();
    if (!window->isVisible() || triesLeft == 0 || (handle != nullptr && handle->isExposed())) {
        then();
        return;
    }
    QTimer::singleShot(20, window, [window, then = std::move(then), triesLeft]() mutable {
        whenOnScreen(window, std::move(then), triesLeft - 1);
    });
}

}  // namespace

TForm1::TForm1(std::filesystem::path programFolder, varnel::UserPrompt* prompt)
    : programFolder_(std::move(programFolder)),
      settings_(varnel::SettingsFolder::forProgram(programFolder_)),
      document_(std::make_unique<BadgeDocument>()),
      programSettings_(std::make_unique<ProgramSettings>(settings_)) {
    if (prompt == nullptr) {
        ownPrompt_ = std::make_unique<QtUserPrompt>(this);
        prompt = ownPrompt_.get();
    }
    // Every box in the window's language, the core's fixed phrases too.
    languagePrompt_ = std::make_unique<WindowLanguagePrompt>(*prompt);
    prompt_ = languagePrompt_.get();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Badge[38400]"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);

    BadgeDocument& document = *document_;
    document.setRunLetters(varnel::readRunLetters(programFolder_));
    language_ = new WindowLanguage(programFolder_, settings_, *prompt_, this);
    pictures_ = new ButtonPictures(settings_, *prompt_, this);
    actions_ = new ActionRegistry(this);
    menus_ = new MainMenus(this, *actions_, document);
    sheet_ = new MainSheet(this, settings_, language_->captions());
    status_ = new StatusPanels(this);

    documents_ = new DocumentsController(document, programFolder_, settings_, *programSettings_,
                                         language_->captions(), *prompt_, this);
    edition_ = new EditionController(document, *prompt_, this);
    displayFont_ = new DisplayFont(programFolder_, document, *prompt_, this);
    send_ =
        new SendController(programFolder_, document, *programSettings_, *language_, *prompt_, this);
    send_->setNoBadgeWarning([this] {
        if (dialogs_.warning) {
            dialogs_.warning()->exec();
        }
    });
    studio_ = new StudioController(document, this);
    pictureSlots_ = new PicturesController(document, *status_, *prompt_, this);
    pictureSlots_->sharePictureFolder(studio_->pictureFolder());
    buildViews();
    wireActions();
    followLanguageAndFont();
    FormCreate();
}

TForm1::~TForm1() {
    // A transfer still running ends first: it reports to this window.
    send_->finish();
    // So does a station run: its workers stop after their packet.
    delete station_;
    station_ = nullptr;
    // The views go before the document they show: the focus moves as they go.
    delete takeCentralWidget();
}

void TForm1::buildViews() {
    BadgeDocument& document = *document_;
    const WindowCaptions& captions = language_->captions();
    QWidget* sheet = sheet_->sheet();
    // Made in the order the keyboard and a screen reader go through them: the rows, the port,
    // the run sequence, the image editor, the labels, the send band, the toggle and the
    // expanded band; the meter last.
    rows_ = new MessageRows(sheet, document, *pictures_, captions);
    devices_ = new DeviceWatch(this);
    station_ = new StationController(this);
    portBox_ = new PortBox(sheet, programFolder_, *send_, *devices_, captions);
    runSequence_ = new RunSequenceField(sheet, document, captions);
    studioTools_ = new StudioTools(sheet, menus_->menu("Edit1"), *actions_, *rows_, *studio_);
    menus_->insertToolBeforeImageEditor(studioTools_->toolButton());
    sheet_->addLabels();
    sendBand_ = new SendBand(sheet, *send_, *pictures_, captions);
    sheet_->addToggleAndBand();
    editionBox_ = new EditionBox(sheet_->expandedBand(), document);
    fontFields_ = new DisplayFontFields(sheet_->expandedBand(), *displayFont_);
    sendBand_->addInitialScreenButton(sheet_->expandedBand());
    preview_ = new PreviewController(document, *rows_, actions_->action("Preview1"), sheet,
                                     programFolder_);
    roster_ = new RosterOpener(programFolder_, document, *send_, *prompt_, this);
    languageMenu_ = new LanguageMenu(menus_->menuBar(), *language_);
    menus_->insertMenuBeforeHelp(languageMenu_->menu());
    newEditionMenu_ = new NewEditionMenu(languageMenu_->menu(), *programSettings_, *language_);
    editionIndicator_ = new EditionIndicator(status_->bar(), document);
    recentMenu_ = new RecentFilesMenu(*actions_, *documents_);
    rowsController_ = new RowsController(*rows_, *runSequence_, document, *menus_->editMenu(),
                                         captions, *status_, this);
    rowsController_->followValueMenus(menus_->menu("Edit2"), menus_->menu("Action1"));

    MainSheet::Controls controls;
    controls.rows = rows_;
    controls.runLabel = runSequence_->label();
    controls.runField = runSequence_->field();
    controls.imageEditor = studioTools_->imageEditorButton();
    controls.meter = preview_->meter();
    controls.portGroup = portBox_->group();
    controls.sendGroup = sendBand_->group();
    controls.send = sendBand_->sendButton();
    controls.progress = sendBand_->progressBar();
    controls.stop = sendBand_->stopButton();
    controls.editionGroup = editionBox_->group();
    controls.editionBox = editionBox_->box();
    controls.fontLabels = fontFields_->labels();
    controls.fontFields = fontFields_->fields();
    controls.displayFont = fontFields_->chooseButton();
    controls.initialScreen = sendBand_->initialScreenButton();
    sheet_->place(controls);

    connect(send_, &SendController::statusText, status_, &StatusPanels::show);
    connect(editionBox_, &EditionBox::picked, edition_,
            [this](varnel::Language edition) { edition_->choose(edition); });
    connect(editionIndicator_, &EditionIndicator::picked, edition_,
            [this](varnel::Language edition) { edition_->choose(edition); });
    // The limit the window states is the one of the open document's edition.
    const auto showLimit = [this] { sheet_->showEditionLimit(document_->edition()); };
    connect(document_.get(), &BadgeDocument::editionChanged, sheet_, showLimit);
    connect(document_.get(), &BadgeDocument::projectReplaced, sheet_, showLimit);
    // A save says that it succeeded, where the person looks after one.
    connect(document_.get(), &BadgeDocument::savedToFile, this, [this] {
        const QString name =
            QFile::decodeName(QByteArray::fromStdString(document_->documentName()));
        status_->showNote(windowText("main.saved").arg(QFileInfo(name).fileName()), 5000);
    });
    // The title names the document and says whether it has changes not saved.
    connect(document_.get(), &BadgeDocument::documentNameChanged, this, [this] { refreshTitle(); });
    connect(document_.get(), &BadgeDocument::modifiedChanged, this, [this](bool modified) {
        menus_->saveButton()->defaultAction()->setEnabled(modified);
        refreshTitle();
    });
}

void TForm1::wireActions() {
    using Handler = void (TForm1::*)();
    // Each command's action runs the handler it is known by.
    const std::pair<const char*, Handler> handlers[] = {
        {"New1", &TForm1::New1Click},
        {"Open1", &TForm1::Open1Click},
        {"Save1", &TForm1::Save1Click},
        {"BtnSave", &TForm1::BtnSaveClick},
        {"SaveAs1", &TForm1::SaveAs1Click},
        {"Send1", &TForm1::Send1Click},
        {"Exit1", &TForm1::Exit1Click},
        {"I01", &TForm1::I01Click},
        {"I11", &TForm1::I11Click},
        {"I21", &TForm1::I21Click},
        {"I31", &TForm1::I31Click},
        {"Star1", &TForm1::Star1Click},
        {"Heart1", &TForm1::Heart1Click},
        {"LeftArrow1", &TForm1::LeftArrow1Click},
        {"RightArrow1", &TForm1::RightArrow1Click},
        {"Phone1", &TForm1::Phone1Click},
        {"Plane1", &TForm1::Plane1Click},
        {"Smile1", &TForm1::Smile1Click},
        {"Circle01", &TForm1::Circle01Click},
        {"Circle1", &TForm1::Circle1Click},
        {"UserDefine1", &TForm1::UserDefine1Click},
        {"Question1", &TForm1::Question1Click},
        {"Full1", &TForm1::Full1Click},
        {"Normal3", &TForm1::Normal3Click},
        {"Bold1", &TForm1::Bold1Click},
        {"Font31", &TForm1::Font31Click},
        {"ToolButton6", &TForm1::ToolButton6Click},
        {"ToolButton9", &TForm1::ToolButton9Click},
        {"ToolButton10", &TForm1::ToolButton10Click},
        {"ToolButton7", &TForm1::ToolButton7Click},
        {"ToolButton2", &TForm1::ToolButton2Click},
        {"Preview1", &TForm1::Preview1Click},
        {"About1", &TForm1::About1Click},
    };
    for (const auto& [name, handler] : handlers) {
        connect(actions_->action(name), &QAction::triggered, this,
                [this, handler] { (this->*handler)(); });
    }
    connect(actions_->action("Manual1"), &QAction::triggered, this, [this] { showManual(); });
    connect(actions_->action("CheckConnection1"), &QAction::triggered, this,
            [this] { showConnectionDoctor(); });
    connect(actions_->action("Station1"), &QAction::triggered, this, [this] { showStation(); });
    connect(actions_->action("Roster1"), &QAction::triggered, roster_, [this] { roster_->open(); });
    connect(sendBand_->sendButton(), &QAbstractButton::clicked, this,
            [this] { suitempSendClick(); });
    connect(sendBand_->initialScreenButton(), &QAbstractButton::clicked, this,
            [this] { suiButton5Click(); });
    connect(studioTools_->imageEditorButton(), &QAbstractButton::clicked, this,
            [this] { suiButton1Click(); });
    connect(rows_, &MessageRows::loadClicked, this,
            [this](int slot) { slot == 7 ? suitempButton2Click() : suitempButton3Click(); });
    connect(rows_, &MessageRows::deleteClicked, this,
            [this](int slot) { slot == 7 ? suiButton3Click() : suiButton2Click(); });
}

void TForm1::followLanguageAndFont() {
    // A change of the window's language goes to each view, which says its own texts; then the
    // window fits itself to them once.
    connect(language_, &WindowLanguage::changed, this, [this] { refreshTitle(); });
    connect(language_, &WindowLanguage::titleChanged, this, [this] { refreshTitle(); });
    connect(language_, &WindowLanguage::changed, menus_,
            [this] { menus_->applyTexts(language_->captions()); });
    const auto texts = [this](auto* view) {
        connect(language_, &WindowLanguage::changed, view, [view] { view->applyTexts(); });
    };
    texts(menus_->editMenu());
    texts(languageMenu_);
    texts(rows_);
    texts(runSequence_);
    texts(portBox_);
    texts(sendBand_);
    texts(editionBox_);
    texts(editionIndicator_);
    texts(fontFields_);
    texts(studioTools_);
    texts(sheet_);
    connect(language_, &WindowLanguage::changed, preview_, [this] { preview_->languageChanged(); });
    connect(language_, &WindowLanguage::changed, roster_, [this] { roster_->languageChanged(); });
    connect(language_, &WindowLanguage::applied, sheet_, [this] { sheet_->fit(); });
    // Once every menu has its captions, each item without an access key gets one.
    connect(language_, &WindowLanguage::applied, this, [this] {
        for (QAction* entry : menus_->menuBar()->actions()) {
            if (entry->menu() != nullptr) {
                giveAccessKeys(entry->menu());
            }
        }
    });

    // The display font goes to each view that shows the edition's script; then the window fits
    // itself to it once.
    const auto font = [this](auto* view) {
        connect(displayFont_, &DisplayFont::fontChanged, view,
                [view](const QFont& shown) { view->applyFont(shown); });
    };
    font(rows_);
    font(runSequence_);
    font(portBox_);
    font(sendBand_);
    font(fontFields_);
    font(studioTools_);
    font(sheet_);
    connect(displayFont_, &DisplayFont::fontApplied, sheet_, [this] { sheet_->fit(); });

    // While a transfer runs, whatever could change the document or start another transfer
    // waits: one call locks the actions of those groups, and each view locks its own controls.
    connect(send_, &SendController::runningChanged, actions_, [this](bool running) {
        actions_->setLocked(ActionGroup::ChangesDocument | ActionGroup::StartsTransfer, running);
    });
    const auto locks = [this](auto* view) {
        connect(send_, &SendController::runningChanged, view,
                [view](bool running) { view->setLocked(running); });
    };
    locks(menus_->editMenu());
    locks(rows_);
    locks(runSequence_);
    locks(editionBox_);
    locks(editionIndicator_);
    locks(studio_);
}

void TForm1::setDialogs(Dialogs dialogs) {
    dialogs_ = std::move(dialogs);
}

QString TForm1::statusPanel(int panel) const {
    return status_->text(panel);
}

varnel::Language TForm1::windowLanguage() const {
    return language_->language();
}

void TForm1::setWindowLanguage(varnel::Language language) {
    language_->choose(language);
}

bool TForm1::expanded() const {
    return sheet_->expanded();
}

int TForm1::focusedRow() const {
    return rows_->focusedRow();
}

void TForm1::setDocumentDialogs(
    std::function<std::optional<std::string>()> open,
    std::function<std::optional<std::string>(const std::string&)> save) {
    documents_->setDialogs(std::move(open), std::move(save));
}

void TForm1::setKeptWorkAnswers(
    std::function<varnel::KeptWorkChoice(const varnel::KeptWorkOffer&)> answer) {
    documents_->setKeptWorkAnswers(std::move(answer));
}

void TForm1::setPictureDialog(std::function<std::optional<std::string>()> open) {
    pictureSlots_->setPictureDialog(std::move(open));
}

void TForm1::setImageEditorPrograms(QStringList programs) {
    studio_->setImageEditorPrograms(std::move(programs));
}

void TForm1::setSerialPortsFactory(SendController::SerialPortsFactory factory) {
    roster_->setSerialPortsFactory(factory);
    send_->setSerialPortsFactory(std::move(factory));
}

void TForm1::setRosterListDialog(std::function<std::optional<std::string>()> open) {
    roster_->setListDialog(std::move(open));
}

RosterWindow* TForm1::rosterWindow() const {
    return roster_->window();
}

void TForm1::openPictureStudio(int slot) {
    studio_->open(slot);
}

StudioWindow* TForm1::pictureStudio(int slot) const {
    return studio_->studio(slot);
}

bool TForm1::transferRunning() const {
    return send_->running();
}

void TForm1::stopTransfer() {
    send_->stop();
}

void TForm1::refreshTitle() {
    // A document with changes not yet saved carries a star before its name.
    setWindowTitle(language_->captions().title() + QStringLiteral("[") +
                   (document_->modified() ? QStringLiteral("*") : QString()) +
                   shownDocumentName(document_->documentName()) + QStringLiteral("]"));
}

// --- start-up --------------------------------------------------------------------------------

void TForm1::FormCreate() {
    ReadPara();
    pictures_->writeStoredPictures();
    menus_->showLegendPictures(*pictures_);
    sendBand_->showStartPicture();
}

void TForm1::FormShow() {
    if (programSettings_->firstRun()) {
        showLanguageSelector();
        SavePara();
    }
    sheet_->restorePlace();
    // Messages of the start (a damaged display font) already speak the person's language.
    language_->prepare();
    displayFont_->loadAtStart();
    BtnNewClick();
    UpdateActionGlyphs();
    UpdateSpeedGlyphs();
    ReplacePanel(0);
    rows_->edit(1)->setFocus();
    ReadHistory();
    // Once the window is on the screen, so the question has it behind it.
    whenOnScreen(this, [this] {
        tellSettingsFolderProblem(settings_, *prompt_);
        documents_->recoverInterruptedSaves();
        documents_->recoverUnsavedWork();
    });
}

void TForm1::showManual() {
    if (manual_ == nullptr) {
        manual_ = new ManualWindow(programFolder_, this);
        connect(language_, &WindowLanguage::changed, manual_, [this] { manual_->applyTexts(); });
    }
    if (!manual_->isVisible()) {
        moveBeside(manual_, this);
    }
    manual_->show();
    manual_->raise();
    manual_->activateWindow();
}

void TForm1::showConnectionDoctor() {
    if (doctor_ == nullptr) {
        doctor_ = new ConnectionDoctorWindow(programFolder_, this);
        if (doctorFactory_) {
            doctor_->setSystemFactory(doctorFactory_);
        }
        connect(language_, &WindowLanguage::changed, doctor_, [this] { doctor_->applyTexts(); });
    }
    if (!doctor_->isVisible()) {
        moveBeside(doctor_, this);
    }
    doctor_->show();
    doctor_->raise();
    doctor_->activateWindow();
    doctor_->check();
}

void TForm1::setDoctorSystemFactory(
    std::function<std::unique_ptr<varnel::DoctorSystem>()> factory) {
    doctorFactory_ = std::move(factory);
    if (doctor_ != nullptr) {
        doctor_->setSystemFactory(doctorFactory_);
    }
}

void TForm1::setDeviceSource(std::shared_ptr<varnel::SerialDeviceSource> source) {
    devices_->setSource(std::move(source));
}

void TForm1::showStation() {
    if (stationWindow_ == nullptr) {
        stationWindow_ = new StationWindow(*station_, this);
        connect(language_, &WindowLanguage::changed, stationWindow_,
                [this] { stationWindow_->applyTexts(); });
        // Each run takes the document as it is when it starts.
        stationWindow_->setStartAction([this] {
            varnel::BadgeEncoder encoder(programFolder_, *prompt_);
            const varnel::EncodedBadge encoded =
                encoder.encode(document_->project(), document_->edition());
            if (!encoded.refusal.empty()) {
                prompt_->message(encoded.refusal);
                return;
            }
            bool sendLarge = false;
            if (encoded.cells >= varnel::kSizeQuestionCells) {
                sendLarge = prompt_->confirm(varnel::link_texts::kSizeQuestion);
                if (!sendLarge) {
                    return;
                }
            }
            varnel::StationJob job;
            job.name = document_->documentName();
            job.sequence = encoded.sequence;
            job.cells = encoded.cells;
            job.image.assign(encoder.image().data(),
                             encoder.image().data() + varnel::badge_memory::kSize);
            station_->start(std::move(job), sendLarge);
        });
    }
    if (!stationWindow_->isVisible()) {
        moveBeside(stationWindow_, this);
    }
    stationWindow_->show();
    stationWindow_->raise();
    stationWindow_->activateWindow();
}

void TForm1::afterFirstPaint() {
    // The port hints look at the devices; nobody sees them before the list opens, where they
    // are brought up to date again.
    portBox_->refreshHints();
}

void TForm1::showLanguageSelector() {
    varnel::Language chosen = varnel::Language::English;
    if (dialogs_.languageSelector) {
        chosen = dialogs_.languageSelector()->chooseLanguage();
    }
    // The language chosen at the first start is the window's and the first edition of new
    // documents alike.
    language_->remember(chosen);
    programSettings_->startWithWindowLanguage(chosen);
    programSettings_->setNewDocumentEdition(chosen);
    document_->startIn(chosen);
}

void TForm1::showWithDocument(const std::string& path) {
    show();
    // Queued behind whatever the first show leaves to the event loop, so nothing of the start
    // replaces the document afterwards.
    QTimer::singleShot(0, this, [this, path] { documents_->openNamed(path); });
}

void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent* e) {
    if (send_->running()) {
        // The transfer stops after the packet being written; the window closes when it has.
        send_->stopThen([this] { close(); });
        e->ignore();
        return;
    }
    if (documents_->mayClose()) {
        sheet_->storePlace();
        e->accept();
        if (exiting_) {
            QApplication::exit(0);
        }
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
        status_->show(0, static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}
