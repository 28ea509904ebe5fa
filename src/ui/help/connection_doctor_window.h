#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "link/connection_doctor.h"

class QLabel;
class QPushButton;
class QTextBrowser;
class QThread;

// Help > Check Connection: the connection doctor's findings in the window's language, each
// problem with its fix, and whether a badge is ready.  The ports are examined on a thread of
// their own, so the window stays responsive while a silent port is probed.
class ConnectionDoctorWindow : public QWidget {
    Q_OBJECT

  public:
    // The system the doctor asks; made afresh for each check, on the check's thread.
    using SystemFactory = std::function<std::unique_ptr<varnel::DoctorSystem>()>;

    ConnectionDoctorWindow(const std::filesystem::path& programFolder, QWidget* parent);
    ~ConnectionDoctorWindow() override;

    void setSystemFactory(SystemFactory factory) { factory_ = std::move(factory); }
    // Examines the ports again (nothing happens while a check runs).
    void check();
    bool checking() const { return thread_ != nullptr; }
    const varnel::DoctorReport& report() const { return report_; }
    QTextBrowser* browser() const { return browser_; }
    void applyTexts();

  signals:
    // A check ended and its findings are shown.
    void checked();

  private:
    void showReport(const varnel::DoctorReport& report);
    void render();

    SystemFactory factory_;
    QLabel* summary_;
    QTextBrowser* browser_;
    QPushButton* again_;
    QPushButton* close_;
    QThread* thread_ = nullptr;
    varnel::DoctorReport report_;
    bool done_ = false;
};
