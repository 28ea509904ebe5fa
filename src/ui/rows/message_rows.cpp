#include "rows/message_rows.h"

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include "captioned_controls.h"
#include "document/badge_document.h"
#include "rows/row_places.h"

using varnel::ui::makeButton;
using varnel::ui::makeLabel;
using namespace row_places;

namespace {

constexpr const char* kEditNames[] = {"Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"};
constexpr const char* kSpeedNames[] = {"SpeedButton1",  "SpeedButton2", "SpeedButton3",
                                       "SpeedButton4",  "SpeedButton5", "SpeedButton11",
                                       "SpeedButton13", "SpeedButton15"};
constexpr const char* kActionNames[] = {"SpeedButton6",  "SpeedButton7",  "SpeedButton8",
                                        "SpeedButton9",  "SpeedButton10", "SpeedButton12",
                                        "SpeedButton14", "SpeedButton16"};
constexpr const char* kCounterNames[] = {"Label13", "Label14", "Label15", "Label16",
                                         "Label17", "Label18", "Label19", "Label20"};

std::size_t index(int slot) {
    return static_cast<std::size_t>(slot - 1);
}

std::size_t pictureIndex(int slot) {
    return static_cast<std::size_t>(slot - 7);
}

// The slot picture as the panel shows it: W x 16 in the picture's own colours.
QImage panelImage(const varnel::SlotPicture& picture) {
    QImage image(picture.width(), 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            line[x] = 0xFF000000u | picture.rgbAt(x, y);
        }
    }
    return image;
}

// A speed or action button of a row: a picture, reached with Tab, its list on a right click.
QToolButton* makeValueButton(QWidget* central, const char* name, int x, int y) {
    auto* button = new QToolButton(central);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, 22, 22);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::TabFocus);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    return button;
}

}  // namespace

MessageRows::MessageRows(QWidget* central, const BadgeDocument& document)
    : QObject(central), document_(document) {
    makeLabel(central, "MSG1", QStringLiteral("MSG1"), kEditLeft, 2, 200);
    makeLabel(central, "Label8", QStringLiteral("Speed Action"), kSpeedLeft - 4, 2, 90);
    // Headers of the byte counts and the on/off boxes; their texts come with the window's
    // language.
    bytesHeader_ = makeLabel(central, "BytesHeader", QStringLiteral("Bytes"), kCounterLeft, 2, 32);
    bytesHeader_->setAlignment(Qt::AlignCenter);
    onHeader_ = makeLabel(central, "OnHeader", QStringLiteral("On"), kCheckLeft, 2, 26);
    onHeader_->setAlignment(Qt::AlignCenter);
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        buildRow(central, slot);
    }
}

void MessageRows::buildRow(QWidget* central, int slot) {
    const int y = rowTop(slot);
    const std::size_t i = index(slot);
    auto* number = makeLabel(central, "", QString::number(slot), 8, y + 2, 14);
    number->setObjectName(QStringLiteral("RowLabel%1").arg(slot));
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    if (slot <= varnel::kTextSlotCount) {
        auto* edit = new QLineEdit(central);
        edit->setObjectName(QString::fromLatin1(kEditNames[i]));
        edit->setGeometry(kEditLeft, y, kEditWidth, 22);
        // A document can bring up to 255 bytes, which must show whole; what is typed is held
        // to 250 bytes by the project's rules.
        edit->setMaxLength(255);
        edits_[i] = edit;
        connect(edit, &QLineEdit::cursorPositionChanged, this,
                [this, i](int, int now) { caretBefore_[i] = now; });
        connect(edit, &QLineEdit::textEdited, this, [this, slot] { emit textEdited(slot); });
    } else {
        const bool seven = slot == 7;
        auto* panel = new QFrame(central);
        panel->setObjectName(seven ? QStringLiteral("Panel7") : QStringLiteral("Panel8"));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setGeometry(kEditLeft, y + 1, 353, 20);
        panel->setEnabled(false);  // does not react to the mouse
        auto* image = new QLabel(panel);
        image->setObjectName(seven ? QStringLiteral("Image3") : QStringLiteral("Image4"));
        image->setGeometry(2, 2, 0, 16);
        pictures_[pictureIndex(slot)] = image;
        // An empty picture slot says what it is for.
        auto* placeholder = new QLabel(panel);
        placeholder->setObjectName(seven ? QStringLiteral("Placeholder7")
                                         : QStringLiteral("Placeholder8"));
        placeholder->setGeometry(2, 1, 349, 18);
        placeholder->setIndent(4);
        placeholders_[pictureIndex(slot)] = placeholder;

        auto* load = makeButton(central, seven ? "Button2" : "Button3",
                                seven ? QStringLiteral("Button2") : QStringLiteral("Button3"),
                                kEditLeft + 357, y, 58);
        auto* del = makeButton(central, seven ? "suiButton3" : "suiButton2", QStringLiteral("Del"),
                               kEditLeft + 419, y, 54);
        loadButtons_[pictureIndex(slot)] = load;
        deleteButtons_[pictureIndex(slot)] = del;
        connect(load, &QPushButton::clicked, this, [this, slot] { emit loadClicked(slot); });
        connect(del, &QPushButton::clicked, this, [this, slot] { emit deleteClicked(slot); });
    }

    auto* speed = makeValueButton(central, kSpeedNames[i], kSpeedLeft, y);
    speedButtons_[i] = speed;
    connect(speed, &QWidget::customContextMenuRequested, this,
            [this, slot] { emit valueListRequested(slot, true); });
    connect(speed, &QToolButton::clicked, this, [this, slot] { emit speedClicked(slot); });

    auto* action = makeValueButton(central, kActionNames[i], kActionLeft, y);
    actionButtons_[i] = action;
    connect(action, &QWidget::customContextMenuRequested, this,
            [this, slot] { emit valueListRequested(slot, false); });
    connect(action, &QToolButton::clicked, this, [this, slot] { emit actionClicked(slot); });

    auto* count =
        makeLabel(central, kCounterNames[i], QStringLiteral("0"), kCounterLeft, y + 2, 32);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counters_[i] = count;

    auto* check = new QCheckBox(central);
    check->setObjectName(QStringLiteral("suiCheckBox%1").arg(slot));
    check->setGeometry(kCheckLeft, y + 2, 20, 18);
    check->setChecked(true);
    enableBoxes_[i] = check;
    connect(check, &QCheckBox::clicked, this, [this, slot] { emit enableClicked(slot); });
}

QLineEdit* MessageRows::edit(int slot) const {
    return edits_.at(index(slot));
}
QToolButton* MessageRows::speedButton(int slot) const {
    return speedButtons_.at(index(slot));
}
QToolButton* MessageRows::actionButton(int slot) const {
    return actionButtons_.at(index(slot));
}
QCheckBox* MessageRows::enableBox(int slot) const {
    return enableBoxes_.at(index(slot));
}
QLabel* MessageRows::counter(int slot) const {
    return counters_.at(index(slot));
}
QLabel* MessageRows::picture(int slot) const {
    return pictures_.at(pictureIndex(slot));
}
QLabel* MessageRows::placeholder(int slot) const {
    return placeholders_.at(pictureIndex(slot));
}

int MessageRows::caretBefore(int slot) const {
    return caretBefore_.at(index(slot));
}

void MessageRows::setCaretBefore(int slot, int position) {
    caretBefore_.at(index(slot)) = position;
}

void MessageRows::showText(int slot) {
    QLineEdit* field = edit(slot);
    {
        QSignalBlocker block(field);
        field->setText(QString::fromStdU16String(document_.slotText(slot)));
    }
    caretBefore_.at(index(slot)) = field->cursorPosition();
    showCounter(slot);
}

void MessageRows::showCounter(int slot) {
    counter(slot)->setText(QString::number(document_.counter(slot)));
}

void MessageRows::showEnabled(int slot) {
    enableBox(slot)->setChecked(document_.slotEnabled(slot));
}

void MessageRows::showPicture(int slot) {
    const varnel::SlotPicture& shown = document_.project().picture(slot);
    const bool holds = document_.project().holdsPicture(slot);
    QLabel* image = picture(slot);
    // The panel around the picture is disabled, and a disabled label would grey a pixmap; the
    // picture is therefore the label's background, the same in every state.
    QPalette palette = image->palette();
    if (holds && shown.width() > 0) {
        palette.setBrush(QPalette::All, QPalette::Window,
                         QBrush(QPixmap::fromImage(panelImage(shown))));
        image->resize(shown.width(), 16);
    } else {
        palette.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
        image->resize(0, 16);
    }
    image->clear();
    placeholder(slot)->setVisible(!holds);
    image->setAutoFillBackground(true);
    image->setPalette(palette);
    showCounter(slot);
}

void MessageRows::setLocked(bool locked) {
    for (QWidget* control : edits_) {
        control->setEnabled(!locked);
    }
    for (const auto* controls : {&loadButtons_, &deleteButtons_}) {
        for (QWidget* control : *controls) {
            control->setEnabled(!locked);
        }
    }
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        speedButton(slot)->setEnabled(!locked);
        actionButton(slot)->setEnabled(!locked);
        enableBox(slot)->setEnabled(!locked);
    }
}
