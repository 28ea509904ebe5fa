#include "shell/main_menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "actions/action_registry.h"
#include "edit/edit_menu.h"
#include "language/ui_text_file.h"
#include "project/slot_rules.h"
#include "project/symbol_codes.h"
#include "resources/toolbar_icons.h"
#include "shared/button_pictures.h"
#include "shared/window_text.h"
#include "window_language/window_captions.h"

namespace {

QString latin(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// The caption a menu or item carries until the UI texts are applied.
QString builtInCaption(std::string_view name) {
    for (const varnel::UiTextLine& line : varnel::appliedUiTextLines()) {
        if (line.control == name) {
            return latin(line.builtInCaption);
        }
    }
    return latin(name);
}

// A line between groups of items, under the name the item of dashes had there.
void addSeparator(QMenu* menu, const char* name) {
    QAction* line = menu->addSeparator();
    line->setObjectName(QString::fromLatin1(name));
}

constexpr ActionGroup kChanges = ActionGroup::ChangesDocument;

}  // namespace

MainMenus::MainMenus(QMainWindow* window, ActionRegistry& actions, BadgeDocument& document)
    : QObject(window), actions_(actions), window_(window) {
    buildMenus(document);
    buildToolBar();
}

QMenu* MainMenus::menu(std::string_view name) const {
    const auto found = menus_.find(name);
    return found == menus_.end() ? nullptr : found->second;
}

void MainMenus::buildMenus(BadgeDocument& document) {
    bar_ = new QMenuBar(window_);
    bar_->setObjectName(QStringLiteral("MenuEnglish"));
    window_->setMenuBar(bar_);
    auto addMenu = [this](std::string_view name) {
        QMenu* menu = bar_->addMenu(builtInCaption(name));
        menu->setObjectName(latin(name));
        menus_.emplace(std::string(name), menu);
        return menu;
    };
    auto addItem = [this](QMenu* menu, std::string_view name, ActionGroup groups) {
        QAction* action = menu->addAction(builtInCaption(name));
        action->setObjectName(latin(name));
        actions_.add(name, action, groups);
        return action;
    };

    QMenu* file = addMenu("File1");
    addItem(file, "New1", kChanges)->setShortcut(QKeySequence::New);
    addItem(file, "Open1", kChanges)->setShortcut(QKeySequence::Open);
    addItem(file, "Save1", ActionGroup::None)->setShortcut(QKeySequence::Save);
    addItem(file, "SaveAs1", ActionGroup::None)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    addSeparator(file, "N1");
    addItem(file, "Send1", ActionGroup::StartsTransfer);
    // A badge for every row of a list: an item the window adds, without a numbered caption.
    QAction* roster = file->addAction(windowText("roster.menu"));
    roster->setObjectName(QStringLiteral("Roster1"));
    actions_.add("Roster1", roster, ActionGroup::StartsTransfer);
    // Several badges at once, each with the open document.
    QAction* station = file->addAction(windowText("station.menu"));
    station->setObjectName(QStringLiteral("Station1"));
    actions_.add("Station1", station, ActionGroup::StartsTransfer);
    addSeparator(file, "N2");
    addItem(file, "Exit1", ActionGroup::None)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    addSeparator(file, "N3");
    for (const char* name : {"I01", "I11", "I21", "I31"}) {
        QAction* item = addItem(file, name, kChanges);
        item->setText(QString::fromLatin1(name).left(2));
        item->setVisible(false);
    }

    editMenu_ = new EditMenu(bar_, document);
    for (QAction* item : editMenu_->menu()->actions()) {
        if (!item->objectName().isEmpty()) {
            actions_.add(item->objectName().toStdString(), item);
        }
    }

    QMenu* picture = addMenu("Edit1");
    for (const varnel::SymbolCode& code : varnel::pictureSymbolCodes()) {
        addItem(picture, code.menuItem, kChanges);
    }
    picture->addSeparator();
    QAction* preview = picture->addAction(QStringLiteral("Preview"));
    preview->setObjectName(QStringLiteral("Preview1"));
    preview->setShortcut(Qt::Key_F5);
    actions_.add("Preview1", preview);

    // Speed and Action menus: the values by name, with the button pictures.
    QMenu* speed = addMenu("Edit2");
    for (const varnel::LegendItem& legend : varnel::speedLegend()) {
        QAction* item = addItem(speed, legend.menuItem, ActionGroup::None);
        item->setData(QString::fromStdString(*varnel::speedPictureFile(legend.value)));
    }
    QMenu* action = addMenu("Action1");
    for (const varnel::LegendItem& legend : varnel::actionLegend()) {
        QAction* item = addItem(action, legend.menuItem, ActionGroup::None);
        item->setData(QString::fromStdString(*varnel::actionPictureFile(legend.value)));
        item->setVisible(legend.menuItem != "Rotate1");
    }

    QMenu* font = addMenu("Font1");
    for (const varnel::SymbolCode& code : varnel::switchSymbolCodes()) {
        if (!code.menuItem.empty()) {
            addItem(font, code.menuItem, kChanges);
        }
    }

    QMenu* help = addMenu("Help1");
    QAction* manual = help->addAction(windowText("help.manual"));
    manual->setObjectName(QStringLiteral("Manual1"));
    manual->setShortcut(QKeySequence::HelpContents);
    actions_.add("Manual1", manual);
    QAction* doctor = help->addAction(windowText("help.doctor"));
    doctor->setObjectName(QStringLiteral("CheckConnection1"));
    // It probes the ports, so it waits while a transfer has one open.
    actions_.add("CheckConnection1", doctor, ActionGroup::StartsTransfer);
    addItem(help, "About1", ActionGroup::None);
}

void MainMenus::insertMenuBeforeHelp(QMenu* menu) {
    bar_->insertMenu(this->menu("Help1")->menuAction(), menu);
}

void MainMenus::buildToolBar() {
    tools_ = new QToolBar(window_);
    tools_->setObjectName(QStringLiteral("ToolBar1"));
    tools_->setMovable(false);
    tools_->setFloatable(false);
    tools_->setIconSize(QSize(16, 16));
    tools_->setContextMenuPolicy(Qt::PreventContextMenu);
    window_->addToolBar(Qt::TopToolBarArea, tools_);

    // A tool button runs the action of its command's menu item; a command without one gets an
    // action of its own.
    auto add = [this](std::string_view name, const QString& hint, std::string_view menuItem,
                      ActionGroup groups) {
        QAction* action = nullptr;
        if (!menuItem.empty() && actions_.has(menuItem)) {
            actions_.alias(name, menuItem);
            action = actions_.action(name);
        } else {
            action = new QAction(window_);
            actions_.add(name, action, groups);
        }
        action->setToolTip(hint);
        action->setStatusTip(hint);
        action->setIcon(varnel::ui::toolBarIcon(latin(name)));
        auto* button = new QToolButton(tools_);
        button->setObjectName(latin(name));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);  // the caret stays in the message edit
        tools_->addWidget(button);
        toolButtons_.push_back(button);
        return button;
    };

    add("BtnNew", QStringLiteral("Create a new file"), "New1", kChanges);
    add("BtnOpen", QStringLiteral("Open a file"), "Open1", kChanges);
    // The Save button is there while the document has changes; the menu item always is.
    saveButton_ = add("BtnSave", QStringLiteral("Save"), "", ActionGroup::None);
    saveButton_->defaultAction()->setEnabled(false);
    for (auto table : {varnel::pictureSymbolCodes(), varnel::switchSymbolCodes()}) {
        tools_->addSeparator();
        for (const varnel::SymbolCode& code : table) {
            add(code.toolButton, latin(code.hint), code.menuItem, kChanges);
        }
    }
    tools_->addSeparator();
    add("ToolButton7", QStringLiteral("Input Chars"), "", kChanges);
    tools_->addSeparator();
    add("ToolButton2", QStringLiteral("Image Editor"), "", ActionGroup::None);
    tools_->addSeparator();
    add("ToolButton11", QStringLiteral("Preview"), "Preview1", ActionGroup::None);

    // The tool buttons without a menu item are reached from the keyboard by their shortcuts.
    actions_.action("ToolButton7")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    actions_.action("ToolButton6")->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
    actions_.action("ToolButton9")->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B));
    actions_.action("ToolButton10")->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
}

void MainMenus::insertToolBeforeImageEditor(QWidget* tool) {
    QAction* before = nullptr;
    for (QAction* action : tools_->actions()) {
        if (QWidget* shown = tools_->widgetForAction(action);
            shown != nullptr && shown->objectName() == QLatin1String("ToolButton2")) {
            before = action;
        }
    }
    tools_->insertWidget(before, tool);
}

void MainMenus::applyTexts(const WindowCaptions& captions) {
    for (const varnel::UiTextLine& entry : varnel::appliedUiTextLines()) {
        if (entry.place != varnel::UiTextPlace::Menu) {
            continue;
        }
        const QString caption = captions.caption(entry.control);
        if (QMenu* shown = menu(entry.control)) {
            shown->setTitle(caption);
        } else if (actions_.has(entry.control)) {
            actions_.action(entry.control)->setText(caption);
        }
    }
    actions_.action("Manual1")->setText(windowText("help.manual"));
    actions_.action("CheckConnection1")->setText(windowText("help.doctor"));
    // The item the window adds to the Picture menu has no numbered caption.
    actions_.action("Preview1")->setText(windowText("main.menu.preview"));
    actions_.action("Roster1")->setText(windowText("roster.menu"));
    actions_.action("Station1")->setText(windowText("station.menu"));
    // The font tool buttons show their Font menu items' captions as their hints.
    for (const varnel::FontHintSource& source : varnel::fontHintSources()) {
        QAction* item = actions_.action(source.menuItem);
        const QString hint = plainCaption(item->text());
        item->setToolTip(hint);
        item->setStatusTip(hint);
    }
    // Each other button's hint, which is also what a screen reader says of it.
    for (QToolButton* tool : toolButtons_) {
        const QString name = tool->objectName();
        const std::string key = "main.hint." + name.toStdString();
        const QString hint = windowText(key);
        // Buttons this file has no hint for (the font buttons) keep theirs.
        if (hint != QString::fromStdString(key)) {
            tool->defaultAction()->setToolTip(hint);
            tool->defaultAction()->setStatusTip(hint);
        }
        tool->setAccessibleName(tool->toolTip());
    }
    // A symbol's button is named by what it does, as its menu item names the symbol ("Insert
    // Phone 2"), not by its hint's code ("~x   Phone"), which stays its description.
    for (auto table : {varnel::pictureSymbolCodes(), varnel::switchSymbolCodes()}) {
        for (const varnel::SymbolCode& code : table) {
            QToolButton* tool = toolButton(code.toolButton);
            if (tool == nullptr) {
                continue;
            }
            QString name;
            if (!code.menuItem.empty() && actions_.has(code.menuItem)) {
                name = plainCaption(actions_.action(code.menuItem)->text());
            } else {
                // The hint without its code: "~B Bold" is "Bold".
                name = tool->toolTip().mid(static_cast<qsizetype>(code.code.size())).trimmed();
            }
            tool->setAccessibleName(windowText("main.a11y.insert").arg(name));
            tool->setAccessibleDescription(tool->toolTip());
        }
    }
}

QToolButton* MainMenus::toolButton(std::string_view name) const {
    for (QToolButton* tool : toolButtons_) {
        if (tool->objectName() == latin(name)) {
            return tool;
        }
    }
    return nullptr;
}

void MainMenus::showLegendPictures(ButtonPictures& pictures) {
    for (QMenu* legend : {menu("Edit2"), menu("Action1")}) {
        for (QAction* item : legend->actions()) {
            item->setIcon(pictures.picture(item->data().toString().toStdString()));
        }
    }
}
