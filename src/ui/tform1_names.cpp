// What the main window says in the window's language beyond its numbered captions: buttons,
// column headers, the expanded band, tool tips and the names a screen reader says; and the
// lists of speeds and actions by name, on each row's buttons and in the Speed and Action menus.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "language/language_id.h"
#include "language/window_texts.h"
#include "project/slot_rules.h"
#include "rows/message_rows.h"
#include "tform1.h"
#include "window_text.h"

namespace {

// A text of main.txt in the window's language.
QString text(std::string_view key) {
    // The checks below treat a result equal to its key as having no text in the window's language.
    return windowText(key);
}

// Every "%1" is replaced. For example, a text "Message %1" with slot 3 gives "Message 3".
QString numbered(std::string_view key, int slot) {
    return text(key).replace(QStringLiteral("%1"), QString::number(slot));
}

// The next or the previous of the five values, round.
std::uint8_t turned(std::uint8_t value, int by) {
    // A value outside 0 to 4 is treated as 0. The added 5 keeps the sum positive when stepping
    // down. For example, 0 by -1 gives (0 - 1 + 5) % 5 = 4, and 4 by +1 gives 10 % 5 = 0.
    const int v = value <= 4 ? value : 0;
    return static_cast<std::uint8_t>((v + by + 5) % 5);
}

}  // namespace

// Takes the caption of the first legend item for this value whose menu action exists.
QString TForm1::speedName(std::uint8_t speed) const {
    for (const varnel::LegendItem& item : varnel::speedLegend()) {
        if (item.value == speed) {
            if (auto* a = MenuEnglish->findChild<QAction*>(QString::fromLatin1(
                    item.menuItem.data(), static_cast<qsizetype>(item.menuItem.size())))) {
                return plainCaption(a->text());
            }
        }
    }
    // With no such item, the name is the value plus one; speed 0 shows as "1".
    return QString::number(speed + 1);
}

QString TForm1::actionName(std::uint8_t action) const {
    for (const varnel::LegendItem& item : varnel::actionLegend()) {
        // Rotate1 is skipped, so its value is named by another legend item or by the fallback.
        if (item.value == action && item.menuItem != "Rotate1") {
            if (auto* a = MenuEnglish->findChild<QAction*>(QString::fromLatin1(
                    item.menuItem.data(), static_cast<qsizetype>(item.menuItem.size())))) {
                return plainCaption(a->text());
            }
        }
    }
    // The fallback is a letter counted from 'A'; action 2 shows as "C".
    return QString(QChar('A' + action));
}

// Applies the texts of main.txt to the controls the numbered captions do not cover. Afterwards it
// reruns the speed glyphs, the minimum size and the layout, so that they are worked out from the
// new captions.
void TForm1::applyWindowTexts() {
    // Used only for the expanded band's group title.
    const bool english = windowTextLanguage() == varnel::Language::English;
    // Finds buttons by the object names given in buildLowerBands and by the message rows.
    auto button = [this](const char* name) {
        return central_->findChild<QAbstractButton*>(QString::fromLatin1(name));
    };
    // suiButton3 and suiButton2 are the delete buttons of the picture rows, so both get the same
    // caption.
    button("suiButton3")->setText(text("main.del"));
    button("suiButton2")->setText(text("main.del"));
    button("suiButton1")->setText(text("main.image-editor"));
    stopButton_->setToolTip(text("main.stop.hint"));
    // The hint follows expanded_, and the accessible name copies whichever hint was set.
    suiImagePanel1->setToolTip(text(expanded_ ? "main.fewer" : "main.more"));
    suiImagePanel1->setAccessibleName(suiImagePanel1->toolTip());

    // The expanded band.  The group's English title keeps its closing blank.
    auto* language = central_->findChild<QGroupBox*>(QStringLiteral("Language"));
    // The stored English title is used as it stands; other languages take main.windows-version.
    language->setTitle(english ? QStringLiteral("Windows Version ") : text("main.windows-version"));
    const std::pair<const char*, const char*> bandLabels[] = {
        {"Label21", "main.font-name"}, {"Label22", "main.high"}, {"Label23", "main.cset"}};
    // bandFields lines up index by index with bandLabels, so each edit is named after the label
    // above it.
    const std::array<QLineEdit*, 3> bandFields{suiEdit1, suiEdit2, suiEdit3};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* label = central_->findChild<QLabel*>(QString::fromLatin1(bandLabels[i].first));
        label->setText(text(bandLabels[i].second));
        bandFields.at(i)->setAccessibleName(label->text());
    }
    button("suiButton4")->setText(text("main.display-font"));
    button("suiButton5")->setText(text("main.initial-screen"));
    // trimmed drops the English title's closing blank from the spoken name.
    LangBox->setAccessibleName(language->title().trimmed());

    // Column headers and empty picture slots.
    rows_->bytesHeader()->setText(text("main.header.bytes"));
    // Header hints and texts are set on the labels that the message rows own.
    rows_->bytesHeader()->setToolTip(text("main.header.bytes.hint"));
    rows_->onHeader()->setText(text("main.header.on"));
    rows_->onHeader()->setToolTip(text("main.header.on.hint"));
    // Only the picture slots, above kTextSlotCount, have a placeholder.
    for (int slot = varnel::kTextSlotCount + 1; slot <= varnel::kSlotCount; ++slot) {
        rows_->placeholder(slot)->setText(text("main.picture.empty"));
    }

    // The tool bar: each button's hint, which is also what a screen reader says of it.  The
    // font buttons show their Font menu items' captions, set with the numbered captions.
    for (auto* tool : ToolBar1->findChildren<QToolButton*>()) {
        // The search covers all tool buttons under ToolBar1, including ones the picture studio
        // added.
        const QString name = tool->objectName();
        // Buttons without an object name have no key to look up and are left alone.
        if (name.isEmpty()) {
            continue;
        }
        // For example, the button BtnOpen looks up "main.hint.BtnOpen".
        const std::string key = "main.hint." + name.toStdString();
        const QString hint = text(key);
        // Buttons this file has no hint for (the font buttons, the picture studio's) keep theirs.
        if (tool->defaultAction() != nullptr && hint != QString::fromStdString(key)) {
            // Because a tool button often shares its action with a menu item, the new status tip
            // also shows on that menu item.
            tool->defaultAction()->setToolTip(hint);
            tool->defaultAction()->setStatusTip(hint);
        }
        // The spoken name follows the tool tip, whether it was just set or kept.
        tool->setAccessibleName(tool->toolTip());
    }

    // The rows and the bands below them.
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        // Text rows name their edit; picture rows name their load and delete buttons and the
        // picture's container.
        if (slot <= varnel::kTextSlotCount) {
            rows_->edit(slot)->setAccessibleName(numbered("main.a11y.message", slot));
        } else {
            const bool seven = slot == 7;
            // The same slot-7 split as in buildSlotRows: slot 7 has Button2 and suiButton3, other
            // picture slots have Button3 and suiButton2.
            button(seven ? "Button2" : "Button3")
                ->setAccessibleName(numbered("main.a11y.load", slot));
            button(seven ? "suiButton3" : "suiButton2")
                ->setAccessibleName(numbered("main.a11y.delete", slot));
            rows_->picture(slot)->parentWidget()->setAccessibleName(
                numbered("main.a11y.picture", slot));
        }
        rows_->enableBox(slot)->setAccessibleName(numbered("main.a11y.on", slot));
        rows_->counter(slot)->setAccessibleDescription(numbered("main.a11y.bytes", slot));
    }
    ComBox->setAccessibleName(text("main.a11y.port"));
    // Item 0 is replaced only when a translated text exists for send.port.auto.
    if (const QString automatic = windowText("send.port.auto");
        automatic != QLatin1String("send.port.auto")) {
        ComBox->setItemText(0, automatic);
    }
    EditRunSeq->setAccessibleName(text("main.a11y.run"));
    ProgressBar1->setAccessibleName(text("main.a11y.progress"));

    UpdateSpeedGlyphs();
    applyMinimumSize();
    relayout();
}

// Shows the slot's current speed and action names in the two buttons' tool tips and spoken names.
// In the spoken names, "%1" becomes the slot number and "%2" the value name.
void TForm1::showSlotValueNames(int slot) {
    const QString speed = speedName(project().speed(slot));
    const QString action = actionName(project().action(slot));
    rows_->speedButton(slot)->setToolTip(
        text("main.speed.tip").replace(QStringLiteral("%1"), speed));
    rows_->actionButton(slot)->setToolTip(
        text("main.action.tip").replace(QStringLiteral("%1"), action));
    rows_->speedButton(slot)->setAccessibleName(
        numbered("main.a11y.speed", slot).replace(QStringLiteral("%2"), speed));
    rows_->actionButton(slot)->setAccessibleName(
        numbered("main.a11y.action", slot).replace(QStringLiteral("%2"), action));
}

void TForm1::buildValueMenus() {
    // The tool buttons without a menu item are reached from the keyboard by their shortcuts.
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"ToolButton7", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"ToolButton6", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)},
        {"ToolButton9", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B)},
        {"ToolButton10", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R)},
    };
    // A button not found on the tool bar is skipped without error.
    for (const auto& [name, keys] : shortcuts) {
        if (auto* tool = ToolBar1->findChild<QToolButton*>(QString::fromLatin1(name))) {
            tool->defaultAction()->setShortcut(keys);
        }
    }
    // The Speed and Action menus set the value of the row that had the focus last.
    auto wire = [this](const char* menuName, std::span<const varnel::LegendItem> legend,
                       bool speed) {
        // Turns the Speed and Action legends built in buildMenus into working menus. Each item
        // sets its value on the row in focusedRow_ at the time it is triggered.
        auto* menu = MenuEnglish->findChild<QMenu*>(QString::fromLatin1(menuName));
        for (const varnel::LegendItem& item : legend) {
            auto* a = menu->findChild<QAction*>(QString::fromLatin1(
                item.menuItem.data(), static_cast<qsizetype>(item.menuItem.size())));
            if (a == nullptr) {
                continue;
            }
            a->setEnabled(true);
            a->setCheckable(true);
            const std::uint8_t value = item.value;
            connect(a, &QAction::triggered, this, [this, speed, value] {
                if (speed) {
                    document_.setSpeed(focusedRow_, value);
                } else {
                    document_.setAction(focusedRow_, value);
                }
            });
        }
        connect(menu, &QMenu::aboutToShow, this, [this, menu, legend, speed] {
            // Before the menu opens, only the item whose value equals the focused row's current
            // value is checked.
            const std::uint8_t now =
                speed ? project().speed(focusedRow_) : project().action(focusedRow_);
            for (const varnel::LegendItem& item : legend) {
                if (auto* a = menu->findChild<QAction*>(QString::fromLatin1(
                        item.menuItem.data(), static_cast<qsizetype>(item.menuItem.size())))) {
                    a->setChecked(item.value == now);
                }
            }
        });
    };
    wire("Edit2", varnel::speedLegend(), true);
    wire("Action1", varnel::actionLegend(), false);

    // Tracks which row last held the focus, so the Speed and Action menus act on it. Focus leaving
    // to nothing, or any change while the window is closing, is ignored.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (closing_ || now == nullptr) {
            return;
        }
        for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
            // Picture rows have no edit. There, a direct child of the central widget whose top
            // matches the row's speed button top counts as part of the row.
            const bool inRow =
                now == rows_->speedButton(slot) || now == rows_->actionButton(slot) ||
                now == rows_->enableBox(slot) ||
                (slot <= varnel::kTextSlotCount && now == rows_->edit(slot)) ||
                (slot > varnel::kTextSlotCount && now->parentWidget() == central_ &&
                 now->geometry().top() == rows_->speedButton(slot)->geometry().top());
            // The first matching slot wins. Focus outside every row leaves focusedRow_ as it was.
            if (inRow) {
                focusedRow_ = slot;
                return;
            }
        }
    });
}

// Builds the row's list of values with their pictures and names, checking the current one. exec
// blocks until a choice is made or the list is dismissed. The list opens under the button's
// bottom-left corner.
void TForm1::showValueMenu(int slot, bool speed) {
    QToolButton* owner = speed ? rows_->speedButton(slot) : rows_->actionButton(slot);
    // The menu-bar Speed and Action menus then also act on this row.
    focusedRow_ = slot;
    QMenu list(owner);
    list.setObjectName(speed ? QStringLiteral("SpeedList") : QStringLiteral("ActionList"));
    const std::uint8_t now = speed ? project().speed(slot) : project().action(slot);
    for (const varnel::LegendItem& item : speed ? varnel::speedLegend() : varnel::actionLegend()) {
        // Rotate1 is left out, matching actionName.
        if (item.menuItem == "Rotate1") {
            continue;
        }
        const std::uint8_t value = item.value;
        const std::optional<std::string> picture =
            speed ? varnel::speedPictureFile(value) : varnel::actionPictureFile(value);
        QAction* a = list.addAction(picture ? buttonPicture(*picture) : QIcon(),
                                    speed ? speedName(value) : actionName(value));
        a->setCheckable(true);
        a->setChecked(value == now);
        connect(a, &QAction::triggered, this, [this, slot, speed, value] {
            if (speed) {
                document_.setSpeed(slot, value);
            } else {
                document_.setAction(slot, value);
            }
        });
    }
    list.exec(owner->mapToGlobal(QPoint(0, owner->height())));
}

// Handles wheel and key events for the rows' speed and action buttons. It returns true when the
// event is used, so the button never sees it. Events on other objects, disabled buttons and unused
// keys return false.
bool TForm1::filterValueButtonEvent(QObject* watched, QEvent* e) {
    for (int slot = 1; slot <= varnel::kSlotCount; ++slot) {
        const bool speed = watched == rows_->speedButton(slot);
        if (!speed && watched != rows_->actionButton(slot)) {
            continue;
        }
        if (!static_cast<QWidget*>(watched)->isEnabled()) {
            return false;
        }
        int by = 0;
        // A wheel turned up steps the value by +1, and turned down by -1.
        if (e->type() == QEvent::Wheel) {
            const int dy = static_cast<QWheelEvent*>(e)->angleDelta().y();
            by = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
        } else if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            // Menu, F4 and Alt+Down open the list. Because this is checked first, Alt+Down never
            // steps the value down.
            if (key->key() == Qt::Key_Menu || key->key() == Qt::Key_F4 ||
                (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
                showValueMenu(slot, speed);
                return true;
            }
            by = key->key() == Qt::Key_Up ? 1 : (key->key() == Qt::Key_Down ? -1 : 0);
        }
        // Any other key, or a wheel event with no vertical turn, is passed on.
        if (by == 0) {
            return false;
        }
        // Steps round through the five values. For example, speed 4 with Up becomes turned(4, 1) =
        // 0.
        if (speed) {
            document_.setSpeed(slot, turned(project().speed(slot), by));
        } else {
            document_.setAction(slot, turned(project().action(slot), by));
        }
        return true;
    }
    return false;
}
