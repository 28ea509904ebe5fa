#pragma once

#include <QDialog>
#include <functional>

#include "common/language.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// "Windows Char Set": a map of double-byte codes to pick characters from.  The scroll position
// is the page.  A click on a cell, or Enter or Space on the cell the arrow keys chose, picks
// its code and hands it over at once; the map stays open for more until it is closed (Close,
// Escape).  Page Up and Page Down turn the pages.  Under English and Russian it shows the
// upper half of the code page, one character per cell.
class TForm4 : public QDialog {
  public:
    explicit TForm4(QWidget* parent = nullptr);

    // The language whose code page shows the byte pairs of the cells.
    void setLanguage(varnel::Language language);

    // The code of the last picked cell (low 16 bits); 0 before the first pick.
    unsigned int pickedCode() const { return pickedCode_; }
    // Who takes each pick as it is made (the message with the caret).
    void setPickHandler(std::function<void(unsigned int)> take) { take_ = std::move(take); }

    void DrawCharMap();
    void suitempScrollBar1Change();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void pick(unsigned int code);
    void moveCursor(int rows, int columns);
    void describeCursor();

    QLabel* image1_ = nullptr;
    QPushButton* close_ = nullptr;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    std::function<void(unsigned int)> take_;
    QLabel* addressLabel_ = nullptr;
    QScrollBar* scrollBar1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    varnel::Language language_ = varnel::Language::Japanese;
    unsigned int pickedCode_ = 0;
};
