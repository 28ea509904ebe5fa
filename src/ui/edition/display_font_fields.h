#pragma once

#include <QObject>
#include <array>

class DisplayFont;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The display font's record in the expanded band ("FONT NAME", "HIGH", "CSET", whose fields
// show the record and are never read) and the "Display Font" button.
class DisplayFontFields : public QObject {
  public:
    DisplayFontFields(QWidget* band, DisplayFont& font);

    const std::array<QLabel*, 3>& labels() const { return labels_; }
    const std::array<QLineEdit*, 3>& fields() const { return fields_; }
    QPushButton* chooseButton() const { return choose_; }

    void applyTexts();
    void applyFont(const QFont& font);

  private:
    std::array<QLabel*, 3> labels_{};
    std::array<QLineEdit*, 3> fields_{};
    QPushButton* choose_;
};
