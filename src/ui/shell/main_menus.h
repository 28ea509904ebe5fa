#pragma once

#include <QObject>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ActionRegistry;
class BadgeDocument;
class ButtonPictures;
class EditMenu;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;
class WindowCaptions;

// The menu bar and the tool bar of the main window, built from the actions of the registry
// under their own names: File, Edit, Picture, Speed, Action, Font, Language, Help, and
// the tool buttons in the order of the commands.  A tool button shows the action of its menu
// item; a command without a menu item has an action of its own.  What the actions do is wired
// by whoever builds the window.
class MainMenus : public QObject {
  public:
    MainMenus(QMainWindow* window, ActionRegistry& actions, BadgeDocument& document);

    QMenuBar* menuBar() const { return bar_; }
    QToolBar* toolBar() const { return tools_; }
    EditMenu* editMenu() const { return editMenu_; }
    // A menu of the bar by its name ("File1", "Edit1" is the Picture menu...).
    QMenu* menu(std::string_view name) const;
    // The Save button, enabled only while the document has changes.
    QToolButton* saveButton() const { return saveButton_; }

    // A menu of another view's, placed before the Help menu (the Language menu).
    void insertMenuBeforeHelp(QMenu* menu);
    // A tool of another view's, placed before the image editor's button (the picture studio's).
    void insertToolBeforeImageEditor(QWidget* tool);

    // The menus' and items' captions and the tool buttons' hints in the window's language.
    void applyTexts(const WindowCaptions& captions);
    // The Speed and Action menus show the button pictures of the program folder, which exist
    // only once the stored ones have been written.
    void showLegendPictures(ButtonPictures& pictures);

  private:
    void buildMenus(BadgeDocument& document);
    // One of the bar's own buttons by its control name; nullptr for none.
    QToolButton* toolButton(std::string_view name) const;
    void buildToolBar();

    ActionRegistry& actions_;
    QMainWindow* window_;
    QMenuBar* bar_ = nullptr;
    QToolBar* tools_ = nullptr;
    EditMenu* editMenu_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    std::vector<QToolButton*> toolButtons_;  // the bar's own buttons, in their order
    std::map<std::string, QMenu*, std::less<>> menus_;
};
