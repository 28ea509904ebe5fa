#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About dialog: the version line, then the build's version, the licence and where the
// manual is, in the window's language.
class TForm2 : public QDialog {
  public:
    explicit TForm2(QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void layOut();

    QLabel* line_ = nullptr;
    QLabel* details_ = nullptr;
    QPushButton* ok_ = nullptr;
};
