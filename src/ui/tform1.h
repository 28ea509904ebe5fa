#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/language.h"
#include "common/user_prompt.h"
#include "document/badge_document.h"
#include "files/settings_folder.h"
#include "language/ui_text_file.h"
#include "link/cancellation.h"
#include "link/link_result.h"
#include "link/link_user.h"
#include "link/serial_port.h"
#include "project/project_editor.h"
#include "resources/button_picture_files.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QRect;
class QScrollArea;
class QPushButton;
class QShortcut;
class QToolBar;
class QToolButton;
class EditMenu;
class MessageRows;
class PreviewLink;
class StudioWindow;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

// The message editor: the controls that show the one badge project and the commands that act on
// it.  The project and its rules live in a ProjectEditor; the handlers keep the names of the
// commands they run and forward to the core.  Each feature's handlers live in a file of their
// own (tform1_<feature>.cpp).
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
    BadgeDocument& document() { return document_; }
    const varnel::BadgeProject& project() const { return document_.project(); }
    // The language the texts are read in: the selected item of LangBox.
    varnel::Language currentLanguage() const;
    // The text of a status-bar panel (0, 1, 2).
    QString statusPanel(int panel) const;

    // Scripted use (tests, automation): answers in place of the file dialogs (nothing =
    // cancelled) and the image editors to try.
    void setDocumentDialogs(std::function<std::optional<std::string>()> open,
                            std::function<std::optional<std::string>(const std::string&)> save);
    void setPictureDialog(std::function<std::optional<std::string>()> open);
    void setImageEditorPrograms(QStringList programs) {
        imageEditorPrograms_ = std::move(programs);
    }

    // --- start-up -------------------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void afterFirstPaint();

    // --- project model (tform1_slots.cpp) -----------------------------------------------------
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

    // Symbol-code tool buttons and menu items.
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

    // --- documents and settings (tform1_documents.cpp) ---------------------------------------
    void BtnNewClick();
    void BtnOpenClick();
    void BtnSaveClick();
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    void MyOpenDocFile(const std::string& path);
    // Shows the window, then (once the event loop runs, after the language selector of a first
    // run) opens a document named from outside the program, such as the command line's.
    void showWithDocument(const std::string& path);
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

    // --- pictures (tform1_pictures.cpp) -------------------------------------------------------
    void suitempButton2Click();
    void suitempButton3Click();
    void suiButton3Click();
    void suiButton2Click();
    void suiButton1Click();
    void ToolButton2Click();

    // --- picture studio (tform1_studio.cpp) ---------------------------------------------------
    // Opens the studio for slot 7 or 8, or brings the one already open for it to the front.
    void openPictureStudio(int slot);
    // The studio open for a slot, nullptr when none is.
    StudioWindow* pictureStudio(int slot) const;

    // --- badge link (tform1_send.cpp) ---------------------------------------------------------
    void suitempSendClick();
    void Send1Click();
    void suiButton5Click();
    // Whether a Send or an upload is running; while one does, the controls that could change
    // the project or start another are disabled.
    bool transferRunning() const;
    // Stops a running transfer after the packet being written (Escape, the Stop button).
    void stopTransfer();
    // Scripted use: the serial ports a transfer opens (nothing: the system's terminals).  The
    // factory runs on the transfer's thread.
    using SerialPortsFactory =
        std::function<std::unique_ptr<varnel::SerialPorts>(const varnel::Cancellation& cancel)>;
    void setSerialPortsFactory(SerialPortsFactory factory);

    // --- language, display font, character map (tform1_language.cpp) -----------------------
    void ReplacePanel(int mode);
    void LangBoxChange();
    void LoadDisplayFont(bool startupMode);
    void ApplyDisplayFont(const QFont& font);
    void suiButton4Click();
    void ToolButton7Click();

    // --- the Edit menu and the history (tform1_edit.cpp) ---------------------------------------
    void UndoClick();
    void RedoClick();

    // --- preview: the "Preview" window and the capacity meter (preview_link.cpp) ----------
    void ToolButton11Click();
    void Preview1Click();

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    class DocumentWindowAdapter;
    class WindowLinkUser;
    class PortHintFilter;
    struct DocumentsState;
    struct SendingState;

    // --- layout (tform1.cpp, tform1_menus.cpp) ----------------------------------------------
    void buildMenus();
    void buildEditMenu();
    // Undo and redo take the caret back to where the step happened.
    void restorePlace(const BadgeDocument::Place& place);
    // The views follow the document (tform1_slots.cpp).
    void followDocument();
    void buildToolBar();
    void buildSlotRows(QWidget* central);
    // Where the capacity meter sits in the central area.
    static QRect meterPlace();
    void buildLowerBands(QWidget* central);
    void buildStatusBar();
    void writeStoredButtonPictures();
    void refreshLegendPictures();
    // A button picture of the program folder; one that cannot be read is reported once.
    QIcon buttonPicture(const std::string& fileName);
    void reportUnreadablePictures();

    // --- showing the project (tform1_slots.cpp, tform1_pictures.cpp) ------------------------
    void insertSymbol(std::string_view toolButtonName);
    void showSlotSettings(int slot);
    void showEditRefusal(const varnel::ProjectEditor::TextEdit& result);
    void showWholeProject();
    void showSlotPicture(int slot);
    void tickEnableBoxes();
    // Shows a text in a status panel; a text wider than the panel is cut with "..." there and
    // shows whole in the panel's tool tip.
    void setStatusPanel(int panel, const QString& text);
    // One of the editor's own status-bar messages in the UI language, "%1" replaced by arg.
    QString statusMessage(varnel::UiMessage message, const QString& arg = QString()) const;

    // --- picture studio (tform1_studio.cpp) ---------------------------------------------------
    void setUpPictureStudio(QMenu* pictureMenu);
    void watchPictureDoubleClicks();
    // The studio's menu items and tool button in the window's language.
    void showPictureStudioTexts();
    // An open studio shows what its slot holds now.
    void followInStudio(int slot);
    // While a transfer runs, no studio opens and the open ones wait.
    void lockPictureStudios(bool locked);

    // --- documents (tform1_documents.cpp) -----------------------------------------------------
    DocumentsState& documents();
    // Shows the recent-files list again when it asked for that.
    void passOnHistoryRefresh();
    // Runs a file command (New, Open, Save...) and lets the document settle after it.
    template <typename Command>
    auto runFileCommand(Command command);
    bool confirmCloseWithUnsavedChanges();
    // Offers the earlier content of files whose save was cut short (at start).
    void recoverInterruptedSaves();

    // --- pictures (tform1_pictures.cpp) -------------------------------------------------------
    void loadSlotPicture(int slot);
    void deleteSlotPicture(int slot);

    // --- sending (tform1_send.cpp) ------------------------------------------------------------
    SendingState& sending();
    std::unique_ptr<varnel::SerialPorts> openSerialPorts(const varnel::Cancellation& cancel);
    void startTransfer(
        std::function<varnel::LinkResult(varnel::LinkUser&, const varnel::Cancellation&)> job);
    void transferEnded(const varnel::LinkResult& result);
    void lockForTransfer(bool locked);
    void closeWhenTransferEnds();
    void endTransferForGood();
    void setEnabledByName(const QString& name, bool enabled);
    // Tool tips of the ComBox items naming the device each port number stands for now.
    void refreshPortHints();
    // From now on the hints are brought up to date whenever the user is about to see them.
    void watchPortHints();

    // --- language (tform1_language.cpp) -------------------------------------------------------
    void showLanguageSelector();
    void setTitlePrefix(const QString& prefix);
    void refreshTitle();

    std::filesystem::path programFolder_;
    // Where the files the user changes live: beside the program or in the user's own folder.
    varnel::SettingsFolder settings_;
    std::unique_ptr<varnel::UserPrompt> ownPrompt_;
    varnel::UserPrompt* prompt_;
    BadgeDocument document_;
    bool firstRun_ = false;
    bool shownOnce_ = false;
    bool paintedOnce_ = false;
    bool closing_ = false;
    // The field whose own edit the document is taking now, which shows it already (0: none; 9:
    // the run-sequence field).
    int fieldBeingTyped_ = 0;
    // Undo or redo is putting a state back: leaving a field cleans nothing then.
    bool restoring_ = false;
    // Where the caret of the run-sequence field stood before the keystroke being taken.
    int runSequenceCaretBefore_ = 0;
    unsigned int pickedCharacterCode_ = 0;
    QString titlePrefix_;
    // The editor's own status-bar messages of the UI language (lines 60 to 64 of its texts).
    std::array<QString, varnel::kUiMessages.size()> statusMessages_;
    varnel::ui::ButtonPictureFiles buttonPictureFiles_;
    std::set<std::string> unreadablePictures_;
    std::vector<std::string> pictureReports_;

    std::function<std::optional<std::string>()> documentOpenDialog_;
    std::function<std::optional<std::string>(const std::string&)> documentSaveDialog_;
    std::function<std::optional<std::string>()> pictureOpenDialog_;
    // The external image editors, tried in this order; the first one found is started.
    QStringList imageEditorPrograms_{QStringLiteral("pinta"),   QStringLiteral("kolourpaint"),
                                     QStringLiteral("drawing"), QStringLiteral("mtpaint"),
                                     QStringLiteral("gimp"),    QStringLiteral("krita")};

    struct DocumentsStateDeleter {
        void operator()(DocumentsState* state) const;
    };
    std::unique_ptr<DocumentsState, DocumentsStateDeleter> documents_;
    struct SendingStateDeleter {
        void operator()(SendingState* state) const;
    };
    std::unique_ptr<SendingState, SendingStateDeleter> sending_;

    Dialogs dialogs_;

    // The eight message rows, a view of the document of their own.
    MessageRows* rows_ = nullptr;
    std::array<QLabel*, 3> statusPanels_{};
    std::array<QAction*, 4> recentItems_{};  // I01, I11, I21, I31
    EditMenu* editMenu_ = nullptr;
    QWidget* expandedBand_ = nullptr;
    QMenuBar* MenuEnglish = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* BtnSave = nullptr;
    QAction* Save1 = nullptr;
    QLineEdit* EditRunSeq = nullptr;
    QComboBox* ComBox = nullptr;
    QComboBox* LangBox = nullptr;
    QPushButton* Send = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLineEdit* suiEdit1 = nullptr;
    QLineEdit* suiEdit2 = nullptr;
    QLineEdit* suiEdit3 = nullptr;
    QToolButton* suiImagePanel1 = nullptr;
    PreviewLink* previewLink_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QShortcut* escapeShortcut_ = nullptr;
    SerialPortsFactory serialPortsFactory_;
    std::array<QPointer<StudioWindow>, 2> studios_;  // slots 7 and 8
    int studioSlot_ = 7;                             // the slot the studio was last opened for

    // --- a window that fits, labels its columns and names its controls (tform1_fit.cpp,
    // tform1_names.cpp) -----------------------------------------------------------------------
  public:
    // Whether the expanded band shows.
    bool expanded() const { return expanded_; }
    // The message row the Speed and Action menus act on: the row that had the focus last.
    int focusedRow() const { return focusedRow_; }

  private:
    // Places the controls for the central area's width: the message fields take what the
    // columns to their right leave; the columns and buttons are as wide as their texts need.
    void relayout();
    // The smallest central area that shows every control whole, and the window around it: the
    // window's own layout at the least, held within the screen.
    QSize centralMinimumSize() const;
    void applyMinimumSize();
    // The height the window manager's frame adds to the window.
    int frameHeight() const;
    void setExpanded(bool expand);
    // The window's size and the expanded band's state, per user.
    void restoreWindowPlace();
    void storeWindowPlace() const;
    // The texts of main.txt, the tool tips and the names a screen reader says.
    void applyWindowTexts();
    void showSlotValueNames(int slot);
    // The lists of speeds and actions by name: a row's buttons and the Speed and Action menus.
    void buildValueMenus();
    void showValueMenu(int slot, bool speed);
    bool filterValueButtonEvent(QObject* watched, QEvent* e);
    QString speedName(std::uint8_t speed) const;
    QString actionName(std::uint8_t action) const;

    QScrollArea* centralScroll_ = nullptr;
    QWidget* central_ = nullptr;
    bool expanded_ = false;
    int focusedRow_ = 1;

    // --- the person's language apart from the document's edition, the send status, the File
    // menu and the dialogs' folders (tform1_language.cpp,
    // tform1_edition.cpp, tform1_documents.cpp, tform1_send.cpp, tform1_menus.cpp) ------------
  public:
    // The language of the window (menus, labels, messages): the person's own, stored in the
    // settings folder and kept whatever edition a document's texts are held in.
    varnel::Language windowLanguage() const { return windowLanguage_; }
    // Takes a language for the window (the Language menu), stores it and shows every caption in
    // it; the edition of the texts stays.
    void setWindowLanguage(varnel::Language language);

  private:
    void buildLanguageMenu();
    void refreshLanguageMenu();
    // The stored window language, or the edition of the parameter file when none is stored.
    void readWindowLanguage();
    void storeWindowLanguage();
    // The edition box follows the document: its recorded edition, the parameter file's for a
    // new one, the current one when it records none.
    void showDocumentEdition();
    // The edition box changed (by anyone): the document's texts read in the new code page.
    void editionBoxChanged();
    // The document's edition changed by undo or redo: the box follows it.
    void followDocumentEdition();
    // Carries out a change of the edition the user made in the box; false when it was cancelled
    // and the box shows the old edition again.
    bool changeTextsEdition(varnel::Language from, varnel::Language to);
    // The folder the open and save dialogs start in.
    QString documentsFolder() const;
    void rememberDocumentsFolder(const std::string& path);

    varnel::Language windowLanguage_ = varnel::Language::English;
    // The edition the texts were in before the box last changed, and whether a change of the
    // box is waiting for its handler (the box reports the new index before the user's pick).
    varnel::Language editionBefore_ = varnel::Language::Japanese;
    bool editionChangePending_ = false;
    // The edition of new documents: the parameter file's.
    varnel::Language newDocumentEdition_ = varnel::Language::Japanese;
    bool newDocumentPending_ = false;
    QMenu* languageMenu_ = nullptr;
    QString lastDocumentsFolder_;
};
