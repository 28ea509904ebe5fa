// Menu bar and tool bar of the main window.

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "language/ui_text_file.h"
#include "project/slot_rules.h"
#include "project/symbol_codes.h"
#include "resources/toolbar_icons.h"
#include "tform1.h"

namespace {

// Builds the string from a pointer and a length, so the view need not end in a null character.
QString latin(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// The caption a menu or item carries until the UI texts are applied.
QString builtInCaption(std::string_view name) {
    // The first line whose control matches wins. With no match, the control name itself becomes
    // the caption, for example "Help1" for a menu the texts do not cover.
    for (const varnel::UiTextLine& line : varnel::appliedUiTextLines()) {
        if (line.control == name) {
            return latin(line.builtInCaption);
        }
    }
    return latin(name);
}

// The object name is the control name, so the item can be found later with findChild, as
// buildToolBar and the value menus do.
QAction* addItem(QMenu* menu, std::string_view name) {
    QAction* action = menu->addAction(builtInCaption(name));
    action->setObjectName(latin(name));
    return action;
}

// The menu carries the control name as its object name, which lets buildToolBar,
// refreshLegendPictures and buildValueMenus find it by name.
QMenu* addMenu(QMenuBar* bar, std::string_view name) {
    QMenu* menu = bar->addMenu(builtInCaption(name));
    menu->setObjectName(latin(name));
    return menu;
}

// A line between groups of items, under the name the item of dashes had there.
void addSeparator(QMenu* menu, const char* name) {
    // The separator action carries the name given, so it can be found by name like the items.
    QAction* line = menu->addSeparator();
    line->setObjectName(QString::fromLatin1(name));
}

}  // namespace

namespace {

using Handler = void (TForm1::*)();
// Pairs a control name with a member-function pointer of the window. The table below must hold
// every menu item and tool button name that the symbol code tables use.
struct NamedHandler {
    std::string_view control;
    Handler handler;
};

// The handlers of the symbol-code tool buttons and menu items, by control name; the codes
// themselves, hints and which menu item goes with which button come from the code table.
constexpr NamedHandler kSymbolHandlers[] = {
    {"PicStar", &TForm1::PicStarClick},
    {"BtnHeart", &TForm1::BtnHeartClick},
    {"BtnLeft", &TForm1::BtnLeftClick},
    {"BtnRight", &TForm1::BtnRightClick},
    {"BtnPhone", &TForm1::BtnPhoneClick},
    {"BtnPhone0", &TForm1::BtnPhone0Click},
    {"BtnSmile", &TForm1::BtnSmileClick},
    {"BtnCircleSolid", &TForm1::BtnCircleSolidClick},
    {"BtnCircle", &TForm1::BtnCircleClick},
    {"ToolButton5", &TForm1::ToolButton5Click},
    {"ToolButton4", &TForm1::ToolButton4Click},
    {"BtnNull", &TForm1::BtnNullClick},
    {"ToolFont0", &TForm1::ToolFont0Click},
    {"ToolFont1", &TForm1::ToolFont1Click},
    {"ToolFont2", &TForm1::ToolFont2Click},
    {"ToolButton6", &TForm1::ToolButton6Click},
    {"ToolButton9", &TForm1::ToolButton9Click},
    {"ToolButton10", &TForm1::ToolButton10Click},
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
};

// Searches the table linearly. An unknown name stops the program through qFatal, so a missing
// entry shows up when the menus are first built rather than as a dead button.
Handler symbolHandler(std::string_view control) {
    for (const NamedHandler& named : kSymbolHandlers) {
        if (named.control == control) {
            return named.handler;
        }
    }
    qFatal("no handler for the control %.*s", static_cast<int>(control.size()), control.data());
}

}  // namespace

// Builds the menu bar in its on-screen order: File, the edit menu, Edit1 (pictures), Edit2
// (speed), Action1, Font1, Help1, then the language menu. Each addMenu appends, so moving a call
// moves the menu.
void TForm1::buildMenus() {
    MenuEnglish = new QMenuBar(this);
    MenuEnglish->setObjectName(QStringLiteral("MenuEnglish"));
    setMenuBar(MenuEnglish);
    // The handler is captured by value in each connection. The item is returned so a shortcut can
    // be chained on.
    auto wire = [this](QAction* item, Handler handler) {
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return item;
    };

    QMenu* file = addMenu(MenuEnglish, "File1");
    wire(addItem(file, "New1"), &TForm1::New1Click)->setShortcut(QKeySequence::New);
    wire(addItem(file, "Open1"), &TForm1::Open1Click)->setShortcut(QKeySequence::Open);
    Save1 = wire(addItem(file, "Save1"), &TForm1::Save1Click);
    Save1->setShortcut(QKeySequence::Save);
    wire(addItem(file, "SaveAs1"), &TForm1::SaveAs1Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    addSeparator(file, "N1");
    wire(addItem(file, "Send1"), &TForm1::Send1Click);
    addSeparator(file, "N2");
    wire(addItem(file, "Exit1"), &TForm1::Exit1Click);
    addSeparator(file, "N3");
    // Four recent-file slots start hidden with placeholder captions "I0" to "I3". Their object
    // names are I01 to I31, and recentItems_[0..3] keeps them in that order.
    const std::array<std::pair<const char*, Handler>, 4> recent = {{{"I01", &TForm1::I01Click},
                                                                    {"I11", &TForm1::I11Click},
                                                                    {"I21", &TForm1::I21Click},
                                                                    {"I31", &TForm1::I31Click}}};
    for (std::size_t i = 0; i < recent.size(); ++i) {
        QAction* item = file->addAction(QStringLiteral("I%1").arg(i));
        item->setObjectName(QString::fromLatin1(recent[i].first));
        item->setVisible(false);
        wire(item, recent[i].second);
        recentItems_[i] = item;
    }

    buildEditMenu();

    QMenu* picture = addMenu(MenuEnglish, "Edit1");
    for (const varnel::SymbolCode& code : varnel::pictureSymbolCodes()) {
        // A code's menuItem names both the action and its handler in kSymbolHandlers.
        wire(addItem(picture, code.menuItem), symbolHandler(code.menuItem));
    }
    picture->addSeparator();
    // Preview1 is also the menu item that the Preview tool button shares in buildToolBar.
    QAction* preview = picture->addAction(QStringLiteral("Preview"));
    preview->setObjectName(QStringLiteral("Preview1"));
    preview->setShortcut(Qt::Key_F5);
    wire(preview, &TForm1::Preview1Click);

    // Speed and Action menus: legends of disabled items with the button pictures.
    QMenu* speed = addMenu(MenuEnglish, "Edit2");
    // Each item's data holds the picture file name for its value. This assumes that
    // speedPictureFile yields a name for every legend value, since the result is dereferenced.
    for (const varnel::LegendItem& legend : varnel::speedLegend()) {
        QAction* item = addItem(speed, legend.menuItem);
        item->setData(QString::fromStdString(*varnel::speedPictureFile(legend.value)));
        // The item starts disabled, as a legend only; buildValueMenus later enables it and makes
        // it checkable.
        item->setEnabled(false);
    }
    QMenu* action = addMenu(MenuEnglish, "Action1");
    for (const varnel::LegendItem& legend : varnel::actionLegend()) {
        QAction* item = addItem(action, legend.menuItem);
        item->setData(QString::fromStdString(*varnel::actionPictureFile(legend.value)));
        item->setEnabled(false);
        // Rotate1 stays as a hidden action rather than being left out; the row lists and
        // actionName skip it by name.
        item->setVisible(legend.menuItem != "Rotate1");
    }

    QMenu* font = addMenu(MenuEnglish, "Font1");
    // Switch codes without a menu item get only a tool button in buildToolBar.
    for (const varnel::SymbolCode& code : varnel::switchSymbolCodes()) {
        if (!code.menuItem.empty()) {
            wire(addItem(font, code.menuItem), symbolHandler(code.menuItem));
        }
    }

    QMenu* help = addMenu(MenuEnglish, "Help1");
    wire(addItem(help, "About1"), &TForm1::About1Click);
    buildLanguageMenu();
}

// Needs buildMenus to have run first, because buttons look up their menu actions in MenuEnglish by
// name, and the picture studio is handed the Edit1 menu.
void TForm1::buildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    // A tool button runs the same action as the menu item of its command, so the two can never
    // disagree; a command without a menu item gets an action of its own.
    auto add = [this](std::string_view name, const QString& hint, std::string_view menuItem,
                      Handler handler) {
        // With an empty menuItem, or no action of that name, the button gets its own action wired
        // to the handler. Otherwise the handler is not used, because the shared menu action is
        // already wired.
        QAction* action =
            menuItem.empty() ? nullptr : MenuEnglish->findChild<QAction*>(latin(menuItem));
        if (action == nullptr) {
            action = new QAction(this);
            connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        }
        // On a shared action, the hint and icon also appear on the menu item.
        action->setToolTip(hint);
        action->setStatusTip(hint);
        action->setIcon(varnel::ui::toolBarIcon(latin(name)));
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(latin(name));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);  // the caret stays in the message edit
        ToolBar1->addWidget(button);
        return button;
    };

    add("BtnNew", QStringLiteral("Create a new file"), "New1", &TForm1::BtnNewClick);
    add("BtnOpen", QStringLiteral("Open a file"), "Open1", &TForm1::BtnOpenClick);
    // The Save button is there while the document has changes; the menu item always is.
    BtnSave = add("BtnSave", QStringLiteral("Save"), "", &TForm1::BtnSaveClick);
    // BtnSave is given no menu item, so it has its own action. Disabling it here leaves Save1 in
    // the File menu enabled.
    BtnSave->defaultAction()->setEnabled(false);
    // Each table is preceded by a separator. Handlers are looked up by tool-button name, so every
    // toolButton in both tables needs an entry in kSymbolHandlers.
    for (auto table : {varnel::pictureSymbolCodes(), varnel::switchSymbolCodes()}) {
        ToolBar1->addSeparator();
        for (const varnel::SymbolCode& code : table) {
            add(code.toolButton, latin(code.hint), code.menuItem, symbolHandler(code.toolButton));
        }
    }
    ToolBar1->addSeparator();
    add("ToolButton7", QStringLiteral("Input Chars"), "", &TForm1::ToolButton7Click);
    ToolBar1->addSeparator();
    add("ToolButton2", QStringLiteral("Image Editor"), "", &TForm1::ToolButton2Click);
    ToolBar1->addSeparator();
    add("ToolButton11", QStringLiteral("Preview"), "Preview1", &TForm1::ToolButton11Click);
    setUpPictureStudio(findChild<QMenu*>(QStringLiteral("Edit1")));
}

// Sets each Speed and Action legend item's icon from the file name stored in its data in
// buildMenus.
void TForm1::refreshLegendPictures() {
    // The Speed and Action legends show the button pictures of the program folder, which exist
    // only once the stored ones have been written.
    for (QMenu* legend : {findChild<QMenu*>(QStringLiteral("Edit2")),
                          findChild<QMenu*>(QStringLiteral("Action1"))}) {
        for (QAction* item : legend->actions()) {
            item->setIcon(buttonPicture(item->data().toString().toStdString()));
        }
    }
}
