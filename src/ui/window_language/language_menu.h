#pragma once

#include <QObject>

class QMenu;
class QMenuBar;
class WindowLanguage;

// The Language menu: each language by its own name, which its speakers find whatever the
// window shows; the window's language is ticked.
class LanguageMenu : public QObject {
  public:
    LanguageMenu(QMenuBar* bar, WindowLanguage& language);

    QMenu* menu() const { return menu_; }
    void applyTexts();

  private:
    WindowLanguage& language_;
    QMenu* menu_;
};
