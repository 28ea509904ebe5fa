#pragma once

#include <QDialog>
#include <array>

#include "common/language.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Language Selector", shown at a first start: a world map with one radio button per
// language.  Each click selects that language at once; "&OK" or the close box ends the dialog
// with the last selection standing, which is the language it gives.
class TForm5 : public QDialog {
  public:
    explicit TForm5(QWidget* parent = nullptr);

    // Shows the dialog and gives the language selected when it ended (English, the first
    // selection, when none other was made).
    varnel::Language chooseLanguage();
    // The language selected now.
    varnel::Language selected() const { return selected_; }

    void FormShow();
    void suiRadioButton1Click();
    void suiRadioButton2Click();
    void suiRadioButton3Click();
    void suiRadioButton4Click();
    void suiRadioButton5Click();
    void suiRadioButton6Click();
    void suiButton1Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void applyTexts();
    void pick(varnel::Language language);
    void placeMapAndNames();

    varnel::Language selected_ = varnel::Language::English;
    std::array<QRadioButton*, 6> buttons_{};  // in the order of the buttons' table
    QLabel* image1_ = nullptr;
    QLabel* accents_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QPushButton* suiButton1_ = nullptr;
};
