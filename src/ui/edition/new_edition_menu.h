#pragma once

#include <QObject>

class ProgramSettings;
class QAction;
class QMenu;
class WindowLanguage;

// Where a person chooses the edition new documents start in, a submenu of the Language menu
// that says so: "the window's language" (the default, which follows the window) or one of the
// six editions.  The choice is kept in the parameter file; changing the window's language
// carries the edition of new documents along while it follows the window.
class NewEditionMenu : public QObject {
  public:
    NewEditionMenu(QMenu* languageMenu, ProgramSettings& settings, WindowLanguage& language);

    QMenu* menu() const { return menu_; }
    void applyTexts();

  private:
    void showChoice();

    ProgramSettings& settings_;
    WindowLanguage& language_;
    QMenu* menu_;
    QAction* followWindow_;
};
