#pragma once

#include <QObject>
#include <array>

#include "project/badge_project.h"

class BadgeDocument;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The eight message rows of the main window, each with its number, the text field (rows 1 to
// 6) or the picture with its Load and Del buttons (rows 7 and 8), the speed and action
// buttons, the byte count and the on/off box; above them the column headers.
//
// A view of the document: it shows what the document holds for a row and tells what a person
// did to one; the window turns that into commands on the document.  The speed and action
// pictures, the names a screen reader says and the places of the columns are the window's.
class MessageRows : public QObject {
    Q_OBJECT

  public:
    // Builds the rows into the window's central area.
    MessageRows(QWidget* central, const BadgeDocument& document);

    QLineEdit* edit(int slot) const;  // slots 1..6
    QToolButton* speedButton(int slot) const;
    QToolButton* actionButton(int slot) const;
    QCheckBox* enableBox(int slot) const;
    QLabel* counter(int slot) const;
    QLabel* picture(int slot) const;      // slots 7, 8: Image3, Image4
    QLabel* placeholder(int slot) const;  // slots 7, 8: what an empty picture slot is for
    QLabel* bytesHeader() const { return bytesHeader_; }
    QLabel* onHeader() const { return onHeader_; }
    const std::array<QLineEdit*, varnel::kTextSlotCount>& edits() const { return edits_; }

    // Where the caret of a message field stood before the keystroke being taken.
    int caretBefore(int slot) const;
    void setCaretBefore(int slot, int position);

    // Shows what the document holds for a row.
    void showText(int slot);  // the field's text (caret at its end) and the byte count
    void showCounter(int slot);
    void showEnabled(int slot);
    void showPicture(int slot);  // the picture or the placeholder, and the byte count

    // While a transfer runs the rows take nothing: their fields and buttons are disabled.
    void setLocked(bool locked);

  signals:
    void textEdited(int slot);
    void speedClicked(int slot);
    void actionClicked(int slot);
    void enableClicked(int slot);
    void loadClicked(int slot);
    void deleteClicked(int slot);
    // The row's list of speeds or actions by name was asked for (right click, menu key).
    void valueListRequested(int slot, bool speed);

  private:
    void buildRow(QWidget* central, int slot);

    const BadgeDocument& document_;
    std::array<QLineEdit*, varnel::kTextSlotCount> edits_{};
    std::array<int, varnel::kTextSlotCount> caretBefore_{};
    std::array<QToolButton*, varnel::kSlotCount> speedButtons_{};
    std::array<QToolButton*, varnel::kSlotCount> actionButtons_{};
    std::array<QCheckBox*, varnel::kSlotCount> enableBoxes_{};
    std::array<QLabel*, varnel::kSlotCount> counters_{};
    std::array<QLabel*, 2> pictures_{};
    std::array<QLabel*, 2> placeholders_{};
    std::array<QPushButton*, 2> loadButtons_{};
    std::array<QPushButton*, 2> deleteButtons_{};
    QLabel* bytesHeader_ = nullptr;
    QLabel* onHeader_ = nullptr;
};
