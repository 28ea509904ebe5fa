#pragma once

#include <QObject>
#include <filesystem>

class QComboBox;
class QEvent;
class QFont;
class QGroupBox;
class QWidget;
class DeviceWatch;
class SendController;
class WindowCaptions;

// The " Com Port " box: "AUTO" and the port numbers 1 to 10, each with the device it stands for
// now, which its tool tips name; the choice is the send controller's.  The hints are brought up
// to date whenever the person is about to see them, and as devices are plugged in and pulled out.
class PortBox : public QObject {
  public:
    PortBox(QWidget* central, std::filesystem::path programFolder, SendController& send,
            const DeviceWatch& devices, const WindowCaptions& captions);

    QGroupBox* group() const { return group_; }
    QComboBox* box() const { return box_; }

    // Shows the controller's port.
    void showChoice();
    // Tool tips of the items naming the device each port number stands for now.
    void refreshHints();
    void applyTexts();
    void applyFont(const QFont& font);
    void setLocked(bool locked);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    std::filesystem::path programFolder_;
    SendController& send_;
    const DeviceWatch& devices_;
    const WindowCaptions& captions_;
    QGroupBox* group_;
    QComboBox* box_;
    bool hinted_ = false;  // the hints were shown once
};
