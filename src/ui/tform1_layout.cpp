// The main window's controls and where they sit: the message rows, the bands below them and
// the status bar.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>

#include "captioned_controls.h"
#include "common/port_names.h"
#include "edit/edit_menu.h"
#include "language/language_id.h"
#include "resources/button_art.h"
#include "resources/stored_pictures.h"
#include "resources/toolbar_icons.h"
#include "rows/message_rows.h"
#include "rows/row_places.h"
#include "tform1.h"

using namespace row_places;
using varnel::ui::makeButton;
using varnel::ui::makeLabel;

// Returns a fixed rectangle. Its top uses the same formula as the top of the bands in
// buildLowerBands, so it lines up with the Com Port group. Its left edge, 476, is 10 pixels past
// the image-editor button, which spans 356 to 466.
QRect TForm1::meterPlace() {
    // Right of the image-editor button, under no other control.
    return QRect(476, rowTop(8) + kRowPitch + 10, 138, 58);
}

// Creates the message rows on the central widget over the shared document and routes each row
// signal, tagged with its slot number, to the window's matching handler. The event filters let the
// window see the key and wheel events of each row's speed and action buttons.
void TForm1::buildSlotRows(QWidget* central) {
    rows_ = new MessageRows(central, document_);
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        // Only slots up to kTextSlotCount have a text edit; the higher slots are picture rows and
        // have no edit to hand to the edit menu.
        if (slot <= varnel::kTextSlotCount) {
            // The edit menu takes over this edit's undo history, as it does for the run-sequence
            // edit below.
            editMenu_->takeHistoryOf(rows_->edit(slot));
        }
        // Their lists of speeds and actions open from the keyboard too.
        rows_->speedButton(slot)->installEventFilter(this);
        rows_->actionButton(slot)->installEventFilter(this);
    }
    connect(rows_, &MessageRows::textEdited, this, [this](int slot) { suitempEditChange(slot); });
    connect(rows_, &MessageRows::speedClicked, this, [this](int slot) { SpeedButtonClick(slot); });
    connect(rows_, &MessageRows::actionClicked, this,
            [this](int slot) { ActionButtonClick(slot); });
    connect(rows_, &MessageRows::enableClicked, this, [this](int slot) { suiCheckBoxClick(slot); });
    connect(rows_, &MessageRows::valueListRequested, this,
            [this](int slot, bool speed) { showValueMenu(slot, speed); });
    // Load and delete come only from the picture rows. Slot 7 goes to one pair of handlers and
    // every other picture slot to the other pair. This matches the button names that
    // applyWindowTexts gives them: Button2 and suiButton3 on slot 7, Button3 and suiButton2
    // elsewhere.
    connect(rows_, &MessageRows::loadClicked, this,
            [this](int slot) { slot == 7 ? suitempButton2Click() : suitempButton3Click(); });
    connect(rows_, &MessageRows::deleteClicked, this,
            [this](int slot) { slot == 7 ? suiButton3Click() : suiButton2Click(); });
}

// Lays out everything under the last row, each piece placed from one shared top. The Com Port
// group, run sequence, image-editor button and capacity label come first. The Send group with its
// progress bar sits 64 pixels lower. The stop button and the height toggle sit under that group.
// The hidden expanded band comes last.
void TForm1::buildLowerBands(QWidget* central) {
    // rowTop(8) + kRowPitch is where a ninth row would start; the bands begin 10 pixels below it.
    const int top = rowTop(8) + kRowPitch + 10;

    auto* comGroup = new QGroupBox(QStringLiteral(" Com Port "), central);
    comGroup->setObjectName(QStringLiteral("GroupBox2"));
    comGroup->setGeometry(6, top, 132, 56);
    ComBox = new QComboBox(comGroup);
    ComBox->setObjectName(QStringLiteral("ComBox"));
    ComBox->setGeometry(10, 24, 112, 24);
    // Items are added in index order, so item 0 is the one that applyWindowTexts may later replace
    // with the translated automatic-port text.
    for (int item = 0; item < varnel::kPortBoxItemCount; ++item) {
        ComBox->addItem(QString::fromStdString(varnel::portBoxItem(item)));
    }
    // activated fires only on a choice made by the user, not when the index is set from code.
    connect(ComBox, qOverload<int>(&QComboBox::activated), this, [this] { ComBoxChange(); });

    makeLabel(central, "Label12", QStringLiteral("Run Sequence:"), 150, top + 12, 96);
    EditRunSeq = new QLineEdit(central);
    EditRunSeq->setObjectName(QStringLiteral("EditRunSeq"));
    EditRunSeq->setGeometry(250, top + 10, 90, 22);
    // A document can bring a longer run sequence, which shows whole; typing is held to eight
    // characters by the project's rules.
    EditRunSeq->setMaxLength(255);
    EditRunSeq->installEventFilter(this);
    editMenu_->takeHistoryOf(EditRunSeq);
    // Keeps runSequenceCaretBefore_ at the caret's latest position.
    connect(EditRunSeq, &QLineEdit::cursorPositionChanged, this,
            [this](int, int now) { runSequenceCaretBefore_ = now; });
    connect(EditRunSeq, &QLineEdit::textEdited, this, [this] { suitempEditRunSeqChange(); });

    auto* imageEditor =
        makeButton(central, "suiButton1", QStringLiteral("Image Editor"), 356, top + 9, 110, 24);
    connect(imageEditor, &QPushButton::clicked, this, [this] { suiButton1Click(); });

    // The label text states the capacity as 250 characters per text row times 5 rows.
    makeLabel(central, "Label1", QStringLiteral("Max Chars : 250 x 5 = 1250 :"), 150, top + 36,
              320);

    // The check box is created but hidden, so it takes no clicks, though it still exists under its
    // object name.
    auto* autoSpeed = new QCheckBox(QStringLiteral("Auto Speed"), central);
    autoSpeed->setObjectName(QStringLiteral("CheckBox1"));
    autoSpeed->setGeometry(480, top + 34, 100, 20);
    autoSpeed->hide();

    // 64 is the Com Port group's 56-pixel height plus an 8-pixel gap.
    const int sendTop = top + 64;
    auto* sendGroup = new QGroupBox(central);
    sendGroup->setObjectName(QStringLiteral("GroupBox1"));
    // Spans the window width less a 6-pixel margin on each side.
    sendGroup->setGeometry(6, sendTop, kWidth - 12, 52);
    Send = makeButton(sendGroup, "Send", QStringLiteral("Send"), 8, 9, 100, 34);
    Send->setIconSize(QSize(16, 16));
    connect(Send, &QPushButton::clicked, this, [this] { suitempSendClick(); });
    ProgressBar1 = new QProgressBar(sendGroup);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Starts 12 pixels right of the Send button (8 + 100 = 108). It is kWidth - 142 wide, so it
    // ends at kWidth - 22, which is 10 pixels inside the group's right edge at kWidth - 12.
    ProgressBar1->setGeometry(120, 17, kWidth - 12 - 130, 18);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // Stops a running transfer; shown only while one runs, under the right end of the
    // progress bar.  Escape does the same.
    stopButton_ = makeButton(central, "StopButton", QStringLiteral("Stop"),
                             kWidth - 6 - 17 - 8 - 90, sendTop + 56, 90, 22);
    // The left edge kWidth - 6 - 17 - 8 - 90 puts the button's right edge 8 pixels left of the
    // height toggle at kWidth - 23. Its top, sendTop + 56, is 4 pixels below the 52-pixel Send
    // group.
    stopButton_->setToolTip(QStringLiteral("Stop the transfer (Esc)"));
    stopButton_->hide();
    connect(stopButton_, &QPushButton::clicked, this, [this] { stopTransfer(); });
    // The shortcut starts disabled, so Escape does nothing until a transfer is running. The window
    // context lets it fire whichever child of the window has focus.
    escapeShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escapeShortcut_->setObjectName(QStringLiteral("StopShortcut"));
    escapeShortcut_->setContext(Qt::WindowShortcut);
    escapeShortcut_->setEnabled(false);
    connect(escapeShortcut_, &QShortcut::activated, this, [this] { stopTransfer(); });

    // The height toggle: a small picture that takes clicks and, for the keyboard, Space.
    suiImagePanel1 = new QToolButton(central);
    suiImagePanel1->setObjectName(QStringLiteral("suiImagePanel1"));
    // The right edge lands at kWidth - 6, flush with the Send group's right edge (6 + kWidth -
    // 12).
    suiImagePanel1->setGeometry(kWidth - 6 - 17, sendTop + 58, 17, 17);
    // The picture is the one for the collapsed state, matching the band, which starts hidden.
    suiImagePanel1->setIcon(varnel::ui::sharpIcon(varnel::ui::expandTogglePixmap(false)));
    suiImagePanel1->setIconSize(QSize(17, 17));
    suiImagePanel1->setAutoRaise(true);
    // Tab reaches the toggle, but clicking it does not take focus from the control that has it.
    suiImagePanel1->setFocusPolicy(Qt::TabFocus);
    suiImagePanel1->setCursor(Qt::PointingHandCursor);
    suiImagePanel1->setToolTip(QStringLiteral("More settings"));
    connect(suiImagePanel1, &QToolButton::clicked, this, [this] { suiImagePanel1Click(); });

    // The expanded band: only visible while the window has its expanded height.
    expandedBand_ = new QWidget(central);
    expandedBand_->setObjectName(QStringLiteral("ExpandedBand"));
    // The band starts 110 pixels below the Send group's top and is 90 pixels tall across the full
    // width. It is hidden again at the end of this method.
    expandedBand_->setGeometry(0, sendTop + 110, kWidth, 90);
    auto* languageGroup = new QGroupBox(QStringLiteral("Windows Version "), expandedBand_);
    languageGroup->setObjectName(QStringLiteral("Language"));
    languageGroup->setGeometry(6, 0, 150, 52);
    LangBox = new QComboBox(languageGroup);
    LangBox->setObjectName(QStringLiteral("LangBox"));
    LangBox->setGeometry(10, 20, 130, 22);
    for (varnel::Language language : varnel::kAllLanguages) {
        const std::string_view item = varnel::languageInfo(language).langBoxItem;
        LangBox->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
    }
    // The index is set before any signal is connected, so neither handler below runs for this
    // first selection.
    LangBox->setCurrentIndex(0);
    // The texts are read in the chosen language however it was chosen: by the user, the
    // parameter file or the Language Selector.
    connect(LangBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { editionBoxChanged(); });
    // A language change that comes from the document, rather than from the box, goes to
    // followDocumentEdition.
    connect(&document_, &BadgeDocument::languageChanged, this, [this] { followDocumentEdition(); });
    // Both connections fire on a user choice: currentIndexChanged runs editionBoxChanged, and
    // activated also runs LangBoxChange.
    connect(LangBox, qOverload<int>(&QComboBox::activated), this, [this] { LangBoxChange(); });

    makeLabel(expandedBand_, "Label21", QStringLiteral("FONT NAME"), 166, 4, 150);
    suiEdit1 = new QLineEdit(expandedBand_);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    suiEdit1->setGeometry(166, 22, 150, 22);
    makeLabel(expandedBand_, "Label22", QStringLiteral("HIGH"), 324, 4, 50);
    suiEdit2 = new QLineEdit(expandedBand_);
    suiEdit2->setObjectName(QStringLiteral("suiEdit2"));
    suiEdit2->setGeometry(324, 22, 50, 22);
    makeLabel(expandedBand_, "Label23", QStringLiteral("CSET"), 382, 4, 50);
    suiEdit3 = new QLineEdit(expandedBand_);
    suiEdit3->setObjectName(QStringLiteral("suiEdit3"));
    suiEdit3->setGeometry(382, 22, 50, 22);
    auto* displayFont =
        makeButton(expandedBand_, "suiButton4", QStringLiteral("Display Font"), 442, 0, 104, 24);
    connect(displayFont, &QPushButton::clicked, this, [this] { suiButton4Click(); });
    auto* initialScreen =
        makeButton(expandedBand_, "suiButton5", QStringLiteral("Initial Screen"), 442, 28, 104, 24);
    connect(initialScreen, &QPushButton::clicked, this, [this] { suiButton5Click(); });
    expandedBand_->hide();
}

// Builds a status bar without a size grip, holding three sunken panels of fixed widths 200, 100
// and 50 pixels.
void TForm1::buildStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[] = {200, 100, 50};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(panel);
        // statusPanels_ holds the panels in left-to-right order, index 0 being the 200-pixel one.
        statusPanels_[static_cast<std::size_t>(i)] = panel;
    }
    setStatusBar(bar);
}
