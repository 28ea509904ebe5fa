#pragma once

#include <QMainWindow>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/language.h"
#include "common/user_prompt.h"
#include "document/badge_document.h"
#include "files/document_window.h"
#include "files/settings_folder.h"
#include "link/doctor_system.h"
#include "link/serial_device_source.h"
#include "project/edit_history.h"
#include "send/send_controller.h"

class ActionRegistry;
class ButtonPictures;
class ConnectionDoctorWindow;
class DeviceWatch;
class StationController;
class StationWindow;
class DisplayFont;
class DisplayFontFields;
class DocumentsController;
class EditionBox;
class EditionController;
class EditionIndicator;
class NewEditionMenu;
class LanguageMenu;
class ManualWindow;
class MainMenus;
class MainSheet;
class MessageRows;
class PicturesController;
class PortBox;
class PreviewController;
class RosterOpener;
class RosterWindow;
class ProgramSettings;
class RecentFilesMenu;
class RowsController;
class RunSequenceField;
class SendBand;
class StatusPanels;
class StudioController;
class StudioTools;
class StudioWindow;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class WindowLanguage;

// The message editor's main window: a thin shell over the one document, the registry of its
// actions and one controller per job (documents, edition, send, window language, message rows,
// preview, pictures and the studio), each with the views it keeps up to date.  It builds the
// parts, owns the title and the closing, and keeps the handlers the commands are known by as
// forwards to the controllers (defined in tform1_handlers.cpp).
class TForm1 : public QMainWindow {
  public:
    // The window's smallest size, compact and expanded; it can be made larger.
    static constexpr int kWidth = 620;
    static constexpr int kCompactHeight = 465;
    static constexpr int kExpandedHeight = 565;

    // programFolder: where every data file of the program lies.  prompt: the user's side of
    // operations (message and confirmation boxes); nullptr shows real boxes.
    explicit TForm1(std::filesystem::path programFolder, varnel::UserPrompt* prompt = nullptr);
    ~TForm1() override;

    // The dialogs the main window shows, each made when it is first asked for.
    struct Dialogs {
        std::function<TForm2*()> about;
        std::function<TForm3*()> warning;
        std::function<TForm4*()> charSet;
        std::function<TForm5*()> languageSelector;
    };
    void setDialogs(Dialogs dialogs);

    // What the window edits: the one document every view follows and every command changes.
    BadgeDocument& document() { return *document_; }
    const varnel::BadgeProject& project() const { return document_->project(); }
    // The text of a status-bar panel (0, 1, 2).
    QString statusPanel(int panel) const;
    // The language of the window (menus, labels, messages): the person's own.
    varnel::Language windowLanguage() const;
    void setWindowLanguage(varnel::Language language);
    // Whether the expanded band shows.
    bool expanded() const;
    // The message row the Speed and Action menus act on: the row that had the focus last.
    int focusedRow() const;

    // Scripted use (tests, automation): answers in place of the file dialogs (nothing =
    // cancelled) and of the offers of kept work, the image editors to try, and the serial ports
    // a transfer opens.
    void setDocumentDialogs(std::function<std::optional<std::string>()> open,
                            std::function<std::optional<std::string>(const std::string&)> save);
    void setKeptWorkAnswers(
        std::function<varnel::KeptWorkChoice(const varnel::KeptWorkOffer&)> answer);
    void setPictureDialog(std::function<std::optional<std::string>()> open);
    void setImageEditorPrograms(QStringList programs);
    void setSerialPortsFactory(SendController::SerialPortsFactory factory);
    // The list File > "Program a List of Badges" opens (nothing = cancelled), and the roster
    // window it opened last, while that is open.
    void setRosterListDialog(std::function<std::optional<std::string>()> open);
    RosterWindow* rosterWindow() const;

    // Shows the window, then (once the event loop runs, after the language selector of a first
    // run) opens a document named from outside the program, such as the command line's.
    void showWithDocument(const std::string& path);
    // Opens the picture studio for slot 7 or 8, or brings the one open for it to the front.
    void openPictureStudio(int slot);
    // The studio open for a slot, nullptr when none is.
    StudioWindow* pictureStudio(int slot) const;
    // Whether a Send or an upload is running; while one does, the controls that could change
    // the project or start another are locked.
    bool transferRunning() const;
    // Stops a running transfer after the packet being written (Escape, the Stop button).
    void stopTransfer();

    // --- start-up ---------------------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void afterFirstPaint();
    // Help > Manual: the manual in a window of its own beside the editor.
    void showManual();
    // Help > Check Connection: the connection doctor in a window of its own, checking at once.
    void showConnectionDoctor();
    // The connection doctor's window once it was opened, else nullptr.
    ConnectionDoctorWindow* connectionDoctor() const { return doctor_; }
    // Scripted use: the system the connection doctor asks, and the serial devices the port box
    // follows.
    void setDoctorSystemFactory(std::function<std::unique_ptr<varnel::DoctorSystem>()> factory);
    void setDeviceSource(std::shared_ptr<varnel::SerialDeviceSource> source);
    // File > Program Several Badges at Once: the station view, each badge plugged in taking the
    // open document.
    void showStation();
    StationWindow* stationWindow() const { return stationWindow_; }
    StationController* station() const { return station_; }

    // --- the handlers of the commands, forwarded to their controllers --------------------------
    void SpeedButtonClick(int slot);
    void ActionButtonClick(int slot);
    void suiCheckBoxClick(int slot);
    void suitempEditChange(int slot);
    void suitempEditRunSeqChange();
    void suitempEditRunSeqExit();
    void UpdateSpeedGlyphs();
    void UpdateActionGlyphs();
    void InsertChar(const std::string& code, varnel::EditKind kind = varnel::EditKind::Symbol);
    void suiImagePanel1Click();

    void PicStarClick();
    void BtnHeartClick();
    void BtnLeftClick();
    void BtnRightClick();
    void BtnPhoneClick();
    void BtnPhone0Click();
    void BtnSmileClick();
    void BtnCircleSolidClick();
    void BtnCircleClick();
    void ToolButton5Click();
    void ToolButton4Click();
    void BtnNullClick();
    void ToolFont0Click();
    void ToolFont1Click();
    void ToolFont2Click();
    void ToolButton6Click();
    void ToolButton9Click();
    void ToolButton10Click();
    void Star1Click();
    void Heart1Click();
    void LeftArrow1Click();
    void RightArrow1Click();
    void Phone1Click();
    void Plane1Click();
    void Smile1Click();
    void Circle01Click();
    void Circle1Click();
    void UserDefine1Click();
    void Question1Click();
    void Full1Click();
    void Normal3Click();
    void Bold1Click();
    void Font31Click();
    void About1Click();

    void BtnNewClick();
    void BtnOpenClick();
    void BtnSaveClick();
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    void MyOpenDocFile(const std::string& path);
    void I01Click();
    void I11Click();
    void I21Click();
    void I31Click();
    void ReadPara();
    void SavePara();
    void ReadHistory();
    void SaveHistory(const std::string& path);
    void ShowHistory();
    void ComBoxChange();

    void suitempButton2Click();
    void suitempButton3Click();
    void suiButton3Click();
    void suiButton2Click();
    void suiButton1Click();
    void ToolButton2Click();

    void suitempSendClick();
    void Send1Click();
    void suiButton5Click();

    void ReplacePanel(int mode);
    void LangBoxChange();
    void LoadDisplayFont(bool startupMode);
    void ApplyDisplayFont(const QFont& font);
    void suiButton4Click();
    void ToolButton7Click();

    void UndoClick();
    void RedoClick();
    void ToolButton11Click();
    void Preview1Click();

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildViews();
    void wireActions();
    void followLanguageAndFont();
    void showLanguageSelector();
    void refreshTitle();

    std::filesystem::path programFolder_;
    // Where the files the user changes live: beside the program or in the user's own folder.
    varnel::SettingsFolder settings_;
    std::unique_ptr<varnel::UserPrompt> ownPrompt_;
    std::unique_ptr<varnel::UserPrompt> languagePrompt_;
    varnel::UserPrompt* prompt_;
    // Declared first, so it is there until every controller that follows it is gone.
    std::unique_ptr<BadgeDocument> document_;
    std::unique_ptr<ProgramSettings> programSettings_;
    Dialogs dialogs_;
    bool shownOnce_ = false;
    bool paintedOnce_ = false;
    bool exiting_ = false;  // File -> Exit: the program ends once the window has closed
    unsigned int pickedCharacterCode_ = 0;

    // The parts: the window's own, then one controller per job, then the views.
    WindowLanguage* language_ = nullptr;
    ButtonPictures* pictures_ = nullptr;
    ActionRegistry* actions_ = nullptr;
    MainMenus* menus_ = nullptr;
    MainSheet* sheet_ = nullptr;
    StatusPanels* status_ = nullptr;
    DocumentsController* documents_ = nullptr;
    EditionController* edition_ = nullptr;
    DisplayFont* displayFont_ = nullptr;
    SendController* send_ = nullptr;
    StudioController* studio_ = nullptr;
    PicturesController* pictureSlots_ = nullptr;
    RowsController* rowsController_ = nullptr;
    PreviewController* preview_ = nullptr;
    RosterOpener* roster_ = nullptr;
    MessageRows* rows_ = nullptr;
    RunSequenceField* runSequence_ = nullptr;
    PortBox* portBox_ = nullptr;
    SendBand* sendBand_ = nullptr;
    EditionBox* editionBox_ = nullptr;
    EditionIndicator* editionIndicator_ = nullptr;
    NewEditionMenu* newEditionMenu_ = nullptr;
    ManualWindow* manual_ = nullptr;
    ConnectionDoctorWindow* doctor_ = nullptr;
    std::function<std::unique_ptr<varnel::DoctorSystem>()> doctorFactory_;
    DeviceWatch* devices_ = nullptr;
    StationController* station_ = nullptr;
    StationWindow* stationWindow_ = nullptr;
    DisplayFontFields* fontFields_ = nullptr;
    StudioTools* studioTools_ = nullptr;
    LanguageMenu* languageMenu_ = nullptr;
    RecentFilesMenu* recentMenu_ = nullptr;
};
