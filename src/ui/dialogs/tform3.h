#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Warning !": the port scan found no badge.  Below its two lines, what to check, in the
// window's language.
class TForm3 : public QDialog {
  public:
    explicit TForm3(QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void layOut();

    QLabel* line1_ = nullptr;
    QLabel* line2_ = nullptr;
    QLabel* checks_ = nullptr;
    QPushButton* ok_ = nullptr;
};
