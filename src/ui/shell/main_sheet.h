#pragma once

#include "common/language.h"

#include <QObject>
#include <QSize>
#include <array>

#include "files/settings_folder.h"

class MessageRows;
class QCheckBox;
class QComboBox;
class QEvent;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;
class WindowCaptions;

// The main window's central area: a sheet that takes the window's size (and scrolls where the
// screen is too small for it) with the message rows, the bands below them and the expanded band
// that the small toggle shows or hides.  It places the views' controls for the width the window
// has: the message fields take what the columns to their right leave, the columns and buttons
// are as wide as their texts need in the window's language; and it keeps the window at least as
// large as the controls need, the window's own sizes at the least.  The size and whether the
// band is open are remembered per user.
class MainSheet : public QObject {
  public:
    // The window's smallest size, compact and expanded; it can be made larger.
    static constexpr int kWidth = 620;
    static constexpr int kCompactHeight = 465;
    static constexpr int kExpandedHeight = 565;

    // The controls of the views that the sheet places.
    struct Controls {
        MessageRows* rows = nullptr;
        QLabel* runLabel = nullptr;
        QLineEdit* runField = nullptr;
        QPushButton* imageEditor = nullptr;
        QWidget* meter = nullptr;
        QGroupBox* portGroup = nullptr;
        QGroupBox* sendGroup = nullptr;
        QPushButton* send = nullptr;
        QProgressBar* progress = nullptr;
        QPushButton* stop = nullptr;
        QGroupBox* editionGroup = nullptr;
        QComboBox* editionBox = nullptr;
        std::array<QLabel*, 3> fontLabels{};
        std::array<QLineEdit*, 3> fontFields{};
        QPushButton* displayFont = nullptr;
        QPushButton* initialScreen = nullptr;
    };

    MainSheet(QMainWindow* window, const varnel::SettingsFolder& settings,
              const WindowCaptions& captions);

    QWidget* sheet() const { return sheet_; }
    QWidget* expandedBand() const { return band_; }
    // The sheet's own controls, made in their place among the views' (which decides the order
    // the keyboard and a screen reader go through them): the labels under the run sequence, and
    // after the send band the height toggle with the expanded band.
    void addLabels();
    void addToggleAndBand();
    // From now on the sheet places these.
    void place(const Controls& controls);

    bool expanded() const { return expanded_; }
    // The height toggle: the expanded band shows or hides.
    void toggle();

    // Places the controls again and holds the window to what they need (after their texts or
    // font changed).
    void fit();

    // The window's size and band as the user left them last time, held to this screen.
    void restorePlace();
    void storePlace() const;

    void applyTexts();
    void applyFont(const QFont& font);
    // The "Max Chars" line says what a message holds in the open document's edition.
    void showEditionLimit(varnel::Language edition);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void relayout();
    QSize centralMinimumSize() const;
    void applyMinimumSize();
    int frameHeight() const;
    void setExpanded(bool expand);
    // The window's frame is held inside the screen's free area: smaller and moved if need be.
    void holdOnScreen();

    QMainWindow* window_;
    const varnel::SettingsFolder& settings_;
    const WindowCaptions& captions_;
    QScrollArea* scroll_;
    QWidget* sheet_;
    QWidget* band_ = nullptr;
    QLabel* maxChars_ = nullptr;
    QCheckBox* autoSpeed_ = nullptr;
    QToolButton* toggle_ = nullptr;
    Controls c_;
    bool expanded_ = false;
    varnel::Language edition_ = varnel::Language::English;
};
