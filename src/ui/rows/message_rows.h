#pragma once

#include <QObject>
#include <array>
#include <cstdint>

#include "project/badge_project.h"

class BadgeDocument;
class ButtonPictures;
class QCheckBox;
class QEvent;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class WindowCaptions;

// The eight message rows of the main window, each with its number, the text field (rows 1 to
// 6) or the picture with its Load and Del buttons (rows 7 and 8), the speed and action buttons
// with their pictures, the byte count and the on/off box; above them the column headers.
//
// A view of the document: it shows what the document holds for each row, in the window's
// language and display font, and tells what a person did to which row.  It follows the
// document by itself; the row that has the focus is tracked here, once.
class MessageRows : public QObject {
    Q_OBJECT

  public:
    // Builds the rows into the window's central area.
    MessageRows(QWidget* central, const BadgeDocument& document, ButtonPictures& pictures,
                const WindowCaptions& captions);

    QLineEdit* edit(int slot) const;  // slots 1..6
    QToolButton* speedButton(int slot) const;
    QToolButton* actionButton(int slot) const;
    QCheckBox* enableBox(int slot) const;
    QLabel* counter(int slot) const;
    QLabel* picture(int slot) const;      // slots 7, 8: Image3, Image4
    QLabel* placeholder(int slot) const;  // slots 7, 8: what an empty picture slot is for
    QWidget* picturePanel(int slot) const;
    QPushButton* loadButton(int slot) const;    // slots 7, 8
    QPushButton* deleteButton(int slot) const;  // slots 7, 8
    QLabel* messageHeader() const { return messageHeader_; }
    QLabel* valuesHeader() const { return valuesHeader_; }
    QLabel* bytesHeader() const { return bytesHeader_; }
    QLabel* onHeader() const { return onHeader_; }

    // Where the caret of a message field stood before the keystroke being taken.
    int caretBefore(int slot) const;

    // The row that had the focus last (1..8), for the Speed and Action menus; and the message
    // field that had it last (1..6), whose message the capacity meter measures.
    int focusedRow() const { return focusedRow_; }
    int focusedMessage() const { return focusedMessage_; }
    void setFocusedRow(int slot);
    // A speed and an action by the names the Speed and Action menus give them.
    QString speedName(std::uint8_t speed) const;
    QString actionName(std::uint8_t action) const;

    // Shows what the document holds for a row.
    void showText(int slot);  // the field's text and the byte count, when the field differs
    void showEnabled(int slot);
    void showPicture(int slot);   // the picture or the placeholder, and the byte count
    void showSettings(int slot);  // the speed and action pictures and their names
    void showWholeProject();

    // The headers, names and captions in the window's language; the display font.
    void applyTexts();
    void applyFont(const QFont& font);
    // While a transfer runs the rows take nothing: their fields and buttons are disabled.
    void setLocked(bool locked);

  signals:
    void textEdited(int slot);
    void speedClicked(int slot);
    void actionClicked(int slot);
    void enableClicked(int slot);
    void loadClicked(int slot);
    void deleteClicked(int slot);
    // A value picked from a row's list by name, or turned with the keys or the wheel.
    void speedChosen(int slot, std::uint8_t speed);
    void actionChosen(int slot, std::uint8_t action);
    // Another message field has the focus.
    void focusedMessageChanged(int slot);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void buildRow(QWidget* central, int slot);
    void follow();
    void noteFocus(const QWidget* now);
    void showValueList(int slot, bool speed);

    const BadgeDocument& document_;
    ButtonPictures& buttonPictures_;
    const WindowCaptions& captions_;
    std::array<QLineEdit*, varnel::kTextSlotCount> edits_{};
    std::array<int, varnel::kTextSlotCount> caretBefore_{};
    std::array<QToolButton*, varnel::kSlotCount> speedButtons_{};
    std::array<QToolButton*, varnel::kSlotCount> actionButtons_{};
    std::array<QCheckBox*, varnel::kSlotCount> enableBoxes_{};
    std::array<QLabel*, varnel::kSlotCount> counters_{};
    std::array<QWidget*, 2> panels_{};
    std::array<QLabel*, 2> pictures_{};
    std::array<QLabel*, 2> placeholders_{};
    std::array<QPushButton*, 2> loadButtons_{};
    std::array<QPushButton*, 2> deleteButtons_{};
    QLabel* messageHeader_ = nullptr;
    QLabel* valuesHeader_ = nullptr;
    QLabel* bytesHeader_ = nullptr;
    QLabel* onHeader_ = nullptr;
    int focusedRow_ = 1;
    int focusedMessage_ = 1;
};
