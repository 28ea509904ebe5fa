/*
 * Builds the eight message rows of the main window into a central widget and keeps them in step
 * with a read-only BadgeDocument. The constructor lays out the column headers and calls buildRow
 * once per slot: a text field for slots up to kTextSlotCount, and a sunken picture panel with Load
 * and Del buttons for the others. follow() then ties each document change signal to the matching
 * show method, so only the named slot is redrawn. What a person does goes out only as signals
 * carrying the slot number. Focus, caret positions and the wheel and arrow keys on the speed and
 * action buttons are tracked here too.
 */
#include "rows/message_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>
#include <optional>
#include <string>

#include "document/badge_document.h"
#include "project/slot_rules.h"
#include "rows/row_places.h"
#include "shared/button_pictures.h"
#include "shared/captioned_controls.h"
#include "shared/window_text.h"
#include "window_language/window_captions.h"

using varnel::ui::makeButton;
using varnel::ui::makeLabel;
using namespace row_places;

namespace {

// Each name table is read with index(slot) for every slot it serves: up to kTextSlotCount for the
// edit names and up to kSlotCount for the other three. Each must therefore hold at least that many
// entries.
constexpr const char* kEditNames[] = {"Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"};
constexpr const char* kSpeedNames[] = {"SpeedButton1",  "SpeedButton2", "SpeedButton3",
                                       "SpeedButton4",  "SpeedButton5", "SpeedButton11",
                                       "SpeedButton13", "SpeedButton15"};
constexpr const char* kActionNames[] = {"SpeedButton6",  "SpeedButton7",  "SpeedButton8",
                                        "SpeedButton9",  "SpeedButton10", "SpeedButton12",
                                        "SpeedButton14", "SpeedButton16"};
constexpr const char* kCounterNames[] = {"Label13", "Label14", "Label15", "Label16",
                                         "Label17", "Label18", "Label19", "Label20"};

// Slots count from 1, so slot 3 maps to array index 2. A slot of 0 or less wraps to a huge size_t,
// and the at() calls that use this index then throw std::out_of_range.
std::size_t index(int slot) {
    return static_cast<std::size_t>(slot - 1);
}

// The picture slots are fixed at 7 and 8 and map to indexes 0 and 1 of the two-element picture
// arrays. This does not follow kTextSlotCount. Slot 9 gives 2 and any slot below 7 wraps, so at()
// throws in either case.
std::size_t pictureIndex(int slot) {
    return static_cast<std::size_t>(slot - 7);
}

// Puts the slot number in place of "%1" using replace rather than arg, so a "%2" in the same text
// survives. showSettings fills that "%2" afterwards, for example "%1: %2" with slot 3 becomes "3:
// %2".
QString numbered(std::string_view key, int slot) {
    return windowText(key).replace(QStringLiteral("%1"), QString::number(slot));
}

// The next or the previous of the five values, round.
std::uint8_t turned(std::uint8_t value, int by) {
    // A value above 4 counts as 0 first. Adding 5 keeps the sum non-negative when stepping down: 0
    // by -1 gives (0-1+5)%5 = 4, 4 by +1 gives 10%5 = 0, and 9 by +1 gives 1.
    const int v = value <= 4 ? value : 0;
    return static_cast<std::uint8_t>((v + by + 5) % 5);
}

// The slot picture as the panel shows it: W x 16 in the picture's own colours.
QImage panelImage(const varnel::SlotPicture& picture) {
    // The height is fixed at 16 rows. OR-ing 0xFF000000 into each pixel makes it fully opaque,
    // whatever rgbAt puts in its top byte.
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
    // With TabFocus the button is reached only by the keyboard, so a click does not take the
    // focus. CustomContextMenu turns a right click into customContextMenuRequested, which buildRow
    // connects to showValueList.
    auto* button = new QToolButton(central);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, 22, 22);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::TabFocus);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    return button;
}

}  // namespace

// The rows are a child of the central widget and are deleted with it. Nothing here shows the
// document's current contents: that happens once a document signal arrives or a caller runs
// showWholeProject and applyTexts.
MessageRows::MessageRows(QWidget* central, const BadgeDocument& document, ButtonPictures& pictures,
                         const WindowCaptions& captions)
    : QObject(central), document_(document), buttonPictures_(pictures), captions_(captions) {
    messageHeader_ = makeLabel(central, "MSG1", QStringLiteral("MSG1"), kEditLeft, 2, 200);
    valuesHeader_ =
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
    // follow() runs after every row exists, because the show methods it connects look up the row
    // widgets through the at() accessors.
    follow();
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
        // Every caret move is stored for caretBefore. When showText sets a text with signals
        // blocked, no cursorPositionChanged arrives, so showText stores the new caret itself.
        connect(edit, &QLineEdit::cursorPositionChanged, this,
                [this, i](int, int now) { caretBefore_[i] = now; });
        // textEdited fires only for typing and pasting, never for setText. Text the document
        // pushes in through showText therefore does not come back out as an edit.
        connect(edit, &QLineEdit::textEdited, this, [this, slot] { emit textEdited(slot); });
    } else {
        const bool seven = slot == 7;
        auto* panel = new QFrame(central);
        panel->setObjectName(seven ? QStringLiteral("Panel7") : QStringLiteral("Panel8"));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setGeometry(kEditLeft, y + 1, 353, 20);
        panel->setEnabled(false);  // does not react to the mouse
        panels_[pictureIndex(slot)] = panel;
        auto* image = new QLabel(panel);
        image->setObjectName(seven ? QStringLiteral("Image3") : QStringLiteral("Image4"));
        // The image starts zero pixels wide; showPicture sizes it to the picture's width, or back
        // to zero when there is none.
        image->setGeometry(2, 2, 0, 16);
        pictures_[pictureIndex(slot)] = image;
        // An empty picture slot says what it is for.
        auto* placeholder = new QLabel(panel);
        placeholder->setObjectName(seven ? QStringLiteral("Placeholder7")
                                         : QStringLiteral("Placeholder8"));
        // The placeholder fills the panel's inside. showPicture shows it only while the slot holds
        // no picture.
        placeholder->setGeometry(2, 1, 349, 18);
        placeholder->setIndent(4);
        placeholders_[pictureIndex(slot)] = placeholder;

        // Load and Del sit to the right of the 353-pixel panel, with a 4-pixel gap between each
        // control.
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

    // Speed and action buttons exist for every slot, both text and picture rows. Their click,
    // right click and event filter all carry the same slot number.
    auto* speed = makeValueButton(central, kSpeedNames[i], kSpeedLeft, y);
    speedButtons_[i] = speed;
    connect(speed, &QWidget::customContextMenuRequested, this,
            [this, slot] { showValueList(slot, true); });
    connect(speed, &QToolButton::clicked, this, [this, slot] { emit speedClicked(slot); });
    // Their lists of speeds and actions open from the keyboard too.
    speed->installEventFilter(this);

    auto* action = makeValueButton(central, kActionNames[i], kActionLeft, y);
    actionButtons_[i] = action;
    connect(action, &QWidget::customContextMenuRequested, this,
            [this, slot] { showValueList(slot, false); });
    connect(action, &QToolButton::clicked, this, [this, slot] { emit actionClicked(slot); });
    action->installEventFilter(this);

    auto* count =
        makeLabel(central, kCounterNames[i], QStringLiteral("0"), kCounterLeft, y + 2, 32);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counters_[i] = count;

    auto* check = new QCheckBox(central);
    check->setObjectName(QStringLiteral("suiCheckBox%1").arg(slot));
    check->setGeometry(kCheckLeft, y + 2, 20, 18);
    // The box starts checked. It shows the document's state only once showEnabled runs for the
    // slot.
    check->setChecked(true);
    enableBoxes_[i] = check;
    connect(check, &QCheckBox::clicked, this, [this, slot] { emit enableClicked(slot); });
}

void MessageRows::follow() {
    // Each connection redraws only the slot the signal names, while projectReplaced redraws
    // everything.
    connect(&document_, &BadgeDocument::textChanged, this, [this](int slot) { showText(slot); });
    connect(&document_, &BadgeDocument::slotSettingsChanged, this,
            [this](int slot) { showSettings(slot); });
    connect(&document_, &BadgeDocument::pictureChanged, this,
            [this](int slot) { showPicture(slot); });
    connect(&document_, &BadgeDocument::enabledChanged, this,
            [this](int slot) { showEnabled(slot); });
    connect(&document_, &BadgeDocument::projectReplaced, this, [this] { showWholeProject(); });
    // The same bytes read as other characters in another edition.
    connect(&document_, &BadgeDocument::editionChanged, this, [this] {
        for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
            showText(slot);
        }
    });
    // focusChanged fires for focus moves anywhere in the application. noteFocus ignores every
    // widget that is not part of a row.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { noteFocus(now); });
}

// All accessors use at(), so a slot outside the arrays throws instead of reading past them. edit()
// serves only slots 1 to kTextSlotCount, and the picture accessors serve only 7 and 8.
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
QWidget* MessageRows::picturePanel(int slot) const {
    return panels_.at(pictureIndex(slot));
}
QPushButton* MessageRows::loadButton(int slot) const {
    return loadButtons_.at(pictureIndex(slot));
}
QPushButton* MessageRows::deleteButton(int slot) const {
    return deleteButtons_.at(pictureIndex(slot));
}

int MessageRows::caretBefore(int slot) const {
    return caretBefore_.at(index(slot));
}

// A focus move to a widget outside the rows, or to no widget, leaves both focusedRow_ and
// focusedMessage_ as they were, so they keep naming the last row used.
void MessageRows::noteFocus(const QWidget* now) {
    if (now == nullptr) {
        return;
    }
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        const bool text = slot <= varnel::kTextSlotCount;
        const bool inRow = now == speedButton(slot) || now == actionButton(slot) ||
                           now == enableBox(slot) || (text && now == edit(slot)) ||
                           (!text && (now == loadButton(slot) || now == deleteButton(slot)));
        if (!inRow) {
            continue;
        }
        focusedRow_ = slot;
        // focusedMessageChanged is emitted only when a different message field gets the focus, not
        // when focus comes back to the same field.
        if (text && now == edit(slot) && focusedMessage_ != slot) {
            focusedMessage_ = slot;
            emit focusedMessageChanged(slot);
        }
        return;
    }
}

void MessageRows::setFocusedRow(int slot) {
    focusedRow_ = slot;
}

void MessageRows::showText(int slot) {
    QLineEdit* field = edit(slot);
    // A field that took the edit itself shows it already, with its caret where it is.
    const QString text = QString::fromStdU16String(document_.slotText(slot));
    // Comparing first means a field that already shows the document's text keeps its caret and
    // selection untouched.
    if (field->text() != text) {
        QSignalBlocker block(field);
        field->setText(text);
        caretBefore_.at(index(slot)) = field->cursorPosition();
    }
    // The byte count is refreshed even when the text was already equal, since the document's count
    // can change without the text changing.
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
    // A slot that holds a picture of width 0 gets the white background and zero width, like an
    // empty slot, but its placeholder stays hidden because holds is true.
    if (holds && shown.width() > 0) {
        palette.setBrush(QPalette::All, QPalette::Window,
                         QBrush(QPixmap::fromImage(panelImage(shown))));
        image->resize(shown.width(), 16);
    } else {
        palette.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
        image->resize(0, 16);
    }
    // clear() drops any pixmap or text on the label, so only the palette background is drawn.
    image->clear();
    placeholder(slot)->setVisible(!holds);
    // Without autoFillBackground the label would not paint its Window brush, and the picture would
    // not appear.
    image->setAutoFillBackground(true);
    image->setPalette(palette);
    counter(slot)->setText(QString::number(document_.counter(slot)));
}

// Looks the value up in the speed legend and uses the matching menu caption without its
// accelerator mark. A value missing from the legend is shown one-based, so speed 7 becomes "8".
QString MessageRows::speedName(std::uint8_t speed) const {
    for (const varnel::LegendItem& item : varnel::speedLegend()) {
        if (item.value == speed) {
            return plainCaption(captions_.caption(item.menuItem));
        }
    }
    return QString::number(speed + 1);
}

QString MessageRows::actionName(std::uint8_t action) const {
    for (const varnel::LegendItem& item : varnel::actionLegend()) {
        // Legend items named "Rotate1" are never used as names, the same as in showValueList. A
        // value found nowhere else becomes a letter: action 2 gives "C".
        if (item.value == action && item.menuItem != "Rotate1") {
            return plainCaption(captions_.caption(item.menuItem));
        }
    }
    return QString(QChar('A' + action));
}

// The icon, tool tip and accessible name are all set from the same speed and action values, so
// they always describe the value the document holds.
void MessageRows::showSettings(int slot) {
    // A value outside the table has no picture: the button keeps the one it had.
    const std::uint8_t speed = document_.project().speed(slot);
    if (auto file = varnel::speedPictureFile(speed)) {
        speedButton(slot)->setIcon(buttonPictures_.picture(*file));
    }
    const std::uint8_t action = document_.project().action(slot);
    if (auto file = varnel::actionPictureFile(action)) {
        actionButton(slot)->setIcon(buttonPictures_.picture(*file));
    }
    // The tool tips and what a screen reader says name the values.
    const QString speedText = speedName(speed);
    const QString actionText = actionName(action);
    speedButton(slot)->setToolTip(
        windowText("main.speed.tip").replace(QStringLiteral("%1"), speedText));
    actionButton(slot)->setToolTip(
        windowText("main.action.tip").replace(QStringLiteral("%1"), actionText));
    speedButton(slot)->setAccessibleName(
        numbered("main.a11y.speed", slot).replace(QStringLiteral("%2"), speedText));
    actionButton(slot)->setAccessibleName(
        numbered("main.a11y.action", slot).replace(QStringLiteral("%2"), actionText));
}

// Redraws each slot in full: its text or picture, its on/off box, and its speed and action.
void MessageRows::showWholeProject() {
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        if (slot <= varnel::kTextSlotCount) {
            showText(slot);
        } else {
            showPicture(slot);
        }
        showEnabled(slot);
        showSettings(slot);
    }
}

// Calls showSettings for every slot because speedName and actionName read captions, so tool tips
// and accessible names have to follow the language too.
void MessageRows::applyTexts() {
    messageHeader_->setText(captions_.caption("MSG1"));
    valuesHeader_->setText(captions_.caption("Label8"));
    bytesHeader_->setText(windowText("main.header.bytes"));
    bytesHeader_->setToolTip(windowText("main.header.bytes.hint"));
    onHeader_->setText(windowText("main.header.on"));
    onHeader_->setToolTip(windowText("main.header.on.hint"));
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        if (slot <= varnel::kTextSlotCount) {
            edit(slot)->setAccessibleName(numbered("main.a11y.message", slot));
        } else {
            loadButton(slot)->setText(captions_.caption(slot == 7 ? "Button2" : "Button3"));
            deleteButton(slot)->setText(windowText("main.del"));
            placeholder(slot)->setText(windowText("main.picture.empty"));
            loadButton(slot)->setAccessibleName(numbered("main.a11y.load", slot));
            deleteButton(slot)->setAccessibleName(numbered("main.a11y.delete", slot));
            picturePanel(slot)->setAccessibleName(numbered("main.a11y.picture", slot));
        }
        enableBox(slot)->setAccessibleName(numbered("main.a11y.on", slot));
        counter(slot)->setAccessibleDescription(numbered("main.a11y.bytes", slot));
        showSettings(slot);
    }
}

// Only the message fields, the two caption headers and the Load buttons take the display font. The
// other controls keep the font they already had.
void MessageRows::applyFont(const QFont& font) {
    for (QLineEdit* field : edits_) {
        field->setFont(font);
    }
    messageHeader_->setFont(font);
    valuesHeader_->setFont(font);
    for (QPushButton* load : loadButtons_) {
        load->setFont(font);
    }
}

// The picture panels are left alone because they stay disabled all the time. Labels stay enabled,
// so the byte counts remain readable during a transfer.
void MessageRows::setLocked(bool locked) {
    for (QWidget* control : edits_) {
        control->setEnabled(!locked);
    }
    // Loops over pointers to both button arrays, so one loop serves Load and Del without copying
    // either array.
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

// Records the slot as the focused row before the menu opens. The menu is rebuilt on each call and
// destroyed when the call returns, together with its actions.
void MessageRows::showValueList(int slot, bool speed) {
    QToolButton* owner = speed ? speedButton(slot) : actionButton(slot);
    focusedRow_ = slot;
    QMenu list(owner);
    list.setObjectName(speed ? QStringLiteral("SpeedList") : QStringLiteral("ActionList"));
    const std::uint8_t now =
        speed ? document_.project().speed(slot) : document_.project().action(slot);
    QAction* current = nullptr;
    // Items named "Rotate1" are left out, so they can be neither seen nor chosen here.
    for (const varnel::LegendItem& item : speed ? varnel::speedLegend() : varnel::actionLegend()) {
        if (item.menuItem == "Rotate1") {
            continue;
        }
        const std::uint8_t value = item.value;
        const std::optional<std::string> file =
            speed ? varnel::speedPictureFile(value) : varnel::actionPictureFile(value);
        QAction* a = list.addAction(file ? buttonPictures_.picture(*file) : QIcon(),
                                    speed ? speedName(value) : actionName(value));
        a->setCheckable(true);
        a->setChecked(value == now);
        if (value == now) {
            // Marked plainly, beside the frame a style draws round a checked item's picture,
            // and where the keyboard starts.
            QFont bold = a->font();
            bold.setBold(true);
            a->setFont(bold);
            current = a;
        }
        // The choice is sent as a signal while exec is still running. The document only changes if
        // a listener applies it, and showSettings then redraws the button.
        connect(a, &QAction::triggered, this, [this, slot, speed, value] {
            if (speed) {
                emit speedChosen(slot, value);
            } else {
                emit actionChosen(slot, value);
            }
        });
    }
    // When the current value matches no listed item, no action is active and the keyboard starts
    // at the top of the list.
    if (current != nullptr) {
        list.setActiveAction(current);
    }
    // exec blocks until an item is chosen or the menu is dismissed, and opens it just below the
    // button's left edge.
    list.exec(owner->mapToGlobal(QPoint(0, owner->height())));
}

// Finds which row's speed or action button the event belongs to. Up or a wheel turned away from
// the user steps +1, and Down steps -1. For example, speed 4 with Up gives turned(4, 1) = 0. Only
// the sign of the wheel delta counts, so each event with any vertical movement steps exactly once.
bool MessageRows::eventFilter(QObject* watched, QEvent* e) {
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        const bool speed = watched == speedButton(slot);
        if (!speed && watched != actionButton(slot)) {
            continue;
        }
        // A disabled button, such as one locked during a transfer, lets the event pass on
        // unchanged, so neither the wheel nor the keys can change its value.
        if (!static_cast<QWidget*>(watched)->isEnabled()) {
            return false;
        }
        int by = 0;
        if (e->type() == QEvent::Wheel) {
            const int dy = static_cast<QWheelEvent*>(e)->angleDelta().y();
            by = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
        } else if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            // Menu, F4 and Alt+Down open the list and consume the key. A Down without Alt falls
            // through and steps the value down instead.
            if (key->key() == Qt::Key_Menu || key->key() == Qt::Key_F4 ||
                (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
                showValueList(slot, speed);
                return true;
            }
            by = key->key() == Qt::Key_Up ? 1 : (key->key() == Qt::Key_Down ? -1 : 0);
        }
        // Other keys and events, and a wheel event with no vertical movement, go on to the button
        // as usual. Tab still moves the focus, for example.
        if (by == 0) {
            return false;
        }
        if (speed) {
            emit speedChosen(slot, turned(document_.project().speed(slot), by));
        } else {
            emit actionChosen(slot, turned(document_.project().action(slot), by));
        }
        return true;
    }
    // Events for objects that are not row buttons go to the default handling.
    return QObject::eventFilter(watched, e);
}
