#pragma once

#include <QObject>
#include <QPointer>

class ButtonPictures;
class QFont;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QShortcut;
class QWidget;
class SendController;
class WindowCaptions;

// The Send band: the Send button with the picture of how the last transfer ended, the progress
// bar, and the Stop button (and Escape) that show while a transfer runs; and the "Initial
// Screen" button of the expanded band.  A view of the send controller: the keyboard goes to
// Stop while a transfer runs and comes back where it was.
class SendBand : public QObject {
  public:
    SendBand(QWidget* central, SendController& send, ButtonPictures& pictures,
             const WindowCaptions& captions);
    // The "Initial Screen" button, made in the expanded band.
    void addInitialScreenButton(QWidget* expandedBand);

    QGroupBox* group() const { return group_; }
    QPushButton* sendButton() const { return send_; }
    QProgressBar* progressBar() const { return progress_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* initialScreenButton() const { return initialScreen_; }

    // The Send button's picture at start: the green disc.
    void showStartPicture();
    void applyTexts();
    void applyFont(const QFont& font);

  private:
    void setLocked(bool locked);

    SendController& controller_;
    ButtonPictures& pictures_;
    const WindowCaptions& captions_;
    QGroupBox* group_;
    QPushButton* send_;
    QProgressBar* progress_;
    QPushButton* stop_;
    QShortcut* escape_;
    QPushButton* initialScreen_ = nullptr;
    QPointer<QWidget> focusBefore_;
};
