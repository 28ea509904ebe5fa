#pragma once

#include <QDialog>

#include "common/language.h"

class QLabel;
class QLineEdit;
class QScrollBar;

// "Windows Char Set": a map of double-byte codes to pick one character from.  The scroll
// position is the page; a click on a cell picks its code and closes the dialog (accepted).
// Under English and Russian it shows the upper half of the code page, one character per cell.
class TForm4 : public QDialog {
  public:
    explicit TForm4(QWidget* parent = nullptr);

    // The language whose code page shows the byte pairs of the cells.
    void setLanguage(varnel::Language language);

    // The code of the last clicked cell (low 16 bits); 0 before the first pick.
    unsigned int pickedCode() const { return pickedCode_; }

    void DrawCharMap();
    void suitempScrollBar1Change();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QLabel* image1_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QScrollBar* scrollBar1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    varnel::Language language_ = varnel::Language::Japanese;
    unsigned int pickedCode_ = 0;
};
