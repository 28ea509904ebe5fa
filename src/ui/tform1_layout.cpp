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

#include "common/port_names.h"
#include "language/language_id.h"
#include "resources/button_art.h"
#include "resources/stored_pictures.h"
#include "resources/toolbar_icons.h"
#include "tform1.h"
#include "tform1_rows.h"

namespace {

using namespace tform1_rows;
constexpr int kEditWidth = 473;
constexpr int kSpeedLeft = 501;
constexpr int kActionLeft = 525;
constexpr int kCounterLeft = 551;
constexpr int kCheckLeft = 588;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = -1,
                  int h = 18) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (w < 0) {
        w = label->sizeHint().width() + 4;
    }
    label->setGeometry(x, y, w, h);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                        int h = 22) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, w, h);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoDefault(true);  // Enter presses the focused button, as Space does
    return button;
}

}  // namespace

QRect TForm1::meterPlace() {
    // Right of the image-editor button, under no other control.
    return QRect(476, rowTop(8) + kRowPitch + 10, 138, 58);
}

void TForm1::buildSlotRows(QWidget* central) {
    makeLabel(central, "MSG1", QStringLiteral("MSG1"), kEditLeft, 2, 200);
    makeLabel(central, "Label8", QStringLiteral("Speed Action"), kSpeedLeft - 4, 2, 90);
    // Headers of the byte counts and the on/off boxes; their texts come with the window's
    // language (tform1_names.cpp).
    bytesHeader_ = makeLabel(central, "BytesHeader", QStringLiteral("Bytes"), kCounterLeft, 2, 32);
    bytesHeader_->setAlignment(Qt::AlignCenter);
    onHeader_ = makeLabel(central, "OnHeader", QStringLiteral("On"), kCheckLeft, 2, 26);
    onHeader_->setAlignment(Qt::AlignCenter);

    static const char* editNames[] = {"Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"};
    static const char* speedNames[] = {"SpeedButton1",  "SpeedButton2", "SpeedButton3",
                                       "SpeedButton4",  "SpeedButton5", "SpeedButton11",
                                       "SpeedButton13", "SpeedButton15"};
    static const char* actionNames[] = {"SpeedButton6",  "SpeedButton7",  "SpeedButton8",
                                        "SpeedButton9",  "SpeedButton10", "SpeedButton12",
                                        "SpeedButton14", "SpeedButton16"};
    static const char* counterNames[] = {"Label13", "Label14", "Label15", "Label16",
                                         "Label17", "Label18", "Label19", "Label20"};

    for (int slot = 1; slot <= 8; ++slot) {
        const int y = rowTop(slot);
        const auto i = static_cast<std::size_t>(slot - 1);
        auto* number = makeLabel(central, "", QString::number(slot), 8, y + 2, 14);
        number->setObjectName(QStringLiteral("RowLabel%1").arg(slot));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        if (slot <= 6) {
            auto* edit = new QLineEdit(central);
            edit->setObjectName(QString::fromLatin1(editNames[i]));
            edit->setGeometry(kEditLeft, y, kEditWidth, 22);
            // A document can bring up to 255 bytes, which must show whole; what is typed is
            // held to 250 bytes by the project's rules.
            edit->setMaxLength(255);
            edits_[i] = edit;
            keepFieldHistoryOut(edit);
            connect(edit, &QLineEdit::cursorPositionChanged, this,
                    [this, i](int, int now) { caretBefore_[i] = now; });
            connect(edit, &QLineEdit::textEdited, this, [this, slot] { suitempEditChange(slot); });
        } else {
            auto* panel = new QFrame(central);
            panel->setObjectName(slot == 7 ? QStringLiteral("Panel7") : QStringLiteral("Panel8"));
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            panel->setGeometry(kEditLeft, y + 1, 353, 20);
            panel->setEnabled(false);  // does not react to the mouse
            auto* image = new QLabel(panel);
            image->setObjectName(slot == 7 ? QStringLiteral("Image3") : QStringLiteral("Image4"));
            image->setGeometry(2, 2, 0, 16);
            pictureImages_[i - 6] = image;
            // An empty picture slot says what it is for.
            auto* placeholder = new QLabel(panel);
            placeholder->setObjectName(slot == 7 ? QStringLiteral("Placeholder7")
                                                 : QStringLiteral("Placeholder8"));
            placeholder->setGeometry(2, 1, 349, 18);
            placeholder->setIndent(4);
            picturePlaceholders_[i - 6] = placeholder;

            auto* load =
                makeButton(central, slot == 7 ? "Button2" : "Button3",
                           slot == 7 ? QStringLiteral("Button2") : QStringLiteral("Button3"),
                           kEditLeft + 357, y, 58);
            auto* del = makeButton(central, slot == 7 ? "suiButton3" : "suiButton2",
                                   QStringLiteral("Del"), kEditLeft + 419, y, 54);
            if (slot == 7) {
                connect(load, &QPushButton::clicked, this, [this] { suitempButton2Click(); });
                connect(del, &QPushButton::clicked, this, [this] { suiButton3Click(); });
            } else {
                connect(load, &QPushButton::clicked, this, [this] { suitempButton3Click(); });
                connect(del, &QPushButton::clicked, this, [this] { suiButton2Click(); });
            }
        }

        auto* speed = new QToolButton(central);
        speed->setObjectName(QString::fromLatin1(speedNames[i]));
        speed->setGeometry(kSpeedLeft, y, 22, 22);
        speed->setIconSize(QSize(16, 16));
        speed->setFocusPolicy(Qt::TabFocus);
        speedButtons_[i] = speed;
        speed->installEventFilter(this);
        speed->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(speed, &QWidget::customContextMenuRequested, this,
                [this, slot] { showValueMenu(slot, true); });
        connect(speed, &QToolButton::clicked, this, [this, slot] { SpeedButtonClick(slot); });

        auto* action = new QToolButton(central);
        action->setObjectName(QString::fromLatin1(actionNames[i]));
        action->setGeometry(kActionLeft, y, 22, 22);
        action->setIconSize(QSize(16, 16));
        action->setFocusPolicy(Qt::TabFocus);
        actionButtons_[i] = action;
        action->installEventFilter(this);
        action->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(action, &QWidget::customContextMenuRequested, this,
                [this, slot] { showValueMenu(slot, false); });
        connect(action, &QToolButton::clicked, this, [this, slot] { ActionButtonClick(slot); });

        auto* counter =
            makeLabel(central, counterNames[i], QStringLiteral("0"), kCounterLeft, y + 2, 32);
        counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counters_[i] = counter;

        auto* check = new QCheckBox(central);
        check->setObjectName(QStringLiteral("suiCheckBox%1").arg(slot));
        check->setGeometry(kCheckLeft, y + 2, 20, 18);
        check->setChecked(true);
        checkBoxes_[i] = check;
        connect(check, &QCheckBox::clicked, this, [this, slot] { suiCheckBoxClick(slot); });
    }
}

void TForm1::buildLowerBands(QWidget* central) {
    const int top = rowTop(8) + kRowPitch + 10;

    auto* comGroup = new QGroupBox(QStringLiteral(" Com Port "), central);
    comGroup->setObjectName(QStringLiteral("GroupBox2"));
    comGroup->setGeometry(6, top, 132, 56);
    ComBox = new QComboBox(comGroup);
    ComBox->setObjectName(QStringLiteral("ComBox"));
    ComBox->setGeometry(10, 24, 112, 24);
    for (int item = 0; item < varnel::kPortBoxItemCount; ++item) {
        ComBox->addItem(QString::fromStdString(varnel::portBoxItem(item)));
    }
    connect(ComBox, qOverload<int>(&QComboBox::activated), this, [this] { ComBoxChange(); });

    makeLabel(central, "Label12", QStringLiteral("Run Sequence:"), 150, top + 12, 96);
    EditRunSeq = new QLineEdit(central);
    EditRunSeq->setObjectName(QStringLiteral("EditRunSeq"));
    EditRunSeq->setGeometry(250, top + 10, 90, 22);
    // A document can bring a longer run sequence, which shows whole; typing is held to eight
    // characters by the project's rules.
    EditRunSeq->setMaxLength(255);
    EditRunSeq->installEventFilter(this);
    keepFieldHistoryOut(EditRunSeq);
    connect(EditRunSeq, &QLineEdit::cursorPositionChanged, this,
            [this](int, int now) { caretBefore_[6] = now; });
    connect(EditRunSeq, &QLineEdit::textEdited, this, [this] { suitempEditRunSeqChange(); });

    auto* imageEditor =
        makeButton(central, "suiButton1", QStringLiteral("Image Editor"), 356, top + 9, 110, 24);
    connect(imageEditor, &QPushButton::clicked, this, [this] { suiButton1Click(); });

    makeLabel(central, "Label1", QStringLiteral("Max Chars : 250 x 5 = 1250 :"), 150, top + 36,
              320);

    auto* autoSpeed = new QCheckBox(QStringLiteral("Auto Speed"), central);
    autoSpeed->setObjectName(QStringLiteral("CheckBox1"));
    autoSpeed->setGeometry(480, top + 34, 100, 20);
    autoSpeed->hide();

    const int sendTop = top + 64;
    auto* sendGroup = new QGroupBox(central);
    sendGroup->setObjectName(QStringLiteral("GroupBox1"));
    sendGroup->setGeometry(6, sendTop, kWidth - 12, 52);
    Send = makeButton(sendGroup, "Send", QStringLiteral("Send"), 8, 9, 100, 34);
    Send->setIconSize(QSize(16, 16));
    connect(Send, &QPushButton::clicked, this, [this] { suitempSendClick(); });
    ProgressBar1 = new QProgressBar(sendGroup);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(120, 17, kWidth - 12 - 130, 18);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // Stops a running transfer; shown only while one runs, under the right end of the
    // progress bar.  Escape does the same.
    stopButton_ = makeButton(central, "StopButton", QStringLiteral("Stop"),
                             kWidth - 6 - 17 - 8 - 90, sendTop + 56, 90, 22);
    stopButton_->setToolTip(QStringLiteral("Stop the transfer (Esc)"));
    stopButton_->hide();
    connect(stopButton_, &QPushButton::clicked, this, [this] { stopTransfer(); });
    escapeShortcut_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escapeShortcut_->setObjectName(QStringLiteral("StopShortcut"));
    escapeShortcut_->setContext(Qt::WindowShortcut);
    escapeShortcut_->setEnabled(false);
    connect(escapeShortcut_, &QShortcut::activated, this, [this] { stopTransfer(); });

    // The height toggle: a small picture that takes clicks and, for the keyboard, Space.
    suiImagePanel1 = new QToolButton(central);
    suiImagePanel1->setObjectName(QStringLiteral("suiImagePanel1"));
    suiImagePanel1->setGeometry(kWidth - 6 - 17, sendTop + 58, 17, 17);
    suiImagePanel1->setIcon(varnel::ui::sharpIcon(varnel::ui::expandTogglePixmap(false)));
    suiImagePanel1->setIconSize(QSize(17, 17));
    suiImagePanel1->setAutoRaise(true);
    suiImagePanel1->setFocusPolicy(Qt::TabFocus);
    suiImagePanel1->setCursor(Qt::PointingHandCursor);
    suiImagePanel1->setToolTip(QStringLiteral("More settings"));
    connect(suiImagePanel1, &QToolButton::clicked, this, [this] { suiImagePanel1Click(); });

    // The expanded band: only visible while the window has its expanded height.
    expandedBand_ = new QWidget(central);
    expandedBand_->setObjectName(QStringLiteral("ExpandedBand"));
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
    LangBox->setCurrentIndex(0);
    // The texts are read in the chosen language however it was chosen: by the user, the
    // parameter file or the Language Selector.
    connect(LangBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { editionBoxChanged(); });
    connect(&document_, &BadgeDocument::languageChanged, this, [this] { followDocumentEdition(); });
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
        statusPanels_[static_cast<std::size_t>(i)] = panel;
    }
    setStatusBar(bar);
}
