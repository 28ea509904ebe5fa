/*
 * Shows the connection doctor's findings in a top-level window. check starts a QThread that builds
 * a fresh system from the factory, runs examineConnection and posts the report back as a queued
 * call to showReport on the window's thread. thread_ stays non-null from start until that report
 * lands, and while it is set check does nothing, so one check runs at a time. render draws either
 * a "checking" line or the report as HTML, and applyTexts redraws after new window texts.
 */
#include "help/connection_doctor_window.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QThread>
#include <QVBoxLayout>

#include "link/host_doctor_system.h"
#include "link/port_map.h"
#include "shared/window_text.h"

namespace {

// Hands windowText to sayFinding and sayFix as a lookup returning std::string, so findings are
// phrased in the window's language.
std::string inWindowLanguage(std::string_view key) {
    return windowText(key).toStdString();
}

}  // namespace

ConnectionDoctorWindow::ConnectionDoctorWindow(const std::filesystem::path& programFolder,
                                               QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ConnectionDoctor"));
    // The folder is captured by value; setSystemFactory may replace this factory for scripted use.
    factory_ = [programFolder] {
        return std::make_unique<varnel::HostDoctorSystem>(varnel::PortMap(programFolder));
    };
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    browser_ = new QTextBrowser(this);
    // A link in the report does not navigate the browser away from the findings.
    browser_->setOpenLinks(false);
    again_ = new QPushButton(this);
    close_ = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(again_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(browser_, 1);
    layout->addLayout(buttons);
    resize(640, 420);
    connect(again_, &QPushButton::clicked, this, [this] { check(); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
    applyTexts();
}

ConnectionDoctorWindow::~ConnectionDoctorWindow() {
    // Blocks until a running check's thread ends, so the worker never runs on past the window it
    // posts to.
    if (thread_ != nullptr) {
        thread_->wait();
    }
}

void ConnectionDoctorWindow::check() {
    if (thread_ != nullptr) {
        return;
    }
    // With done_ false, render shows the "checking" line and empties the browser until the report
    // arrives.
    done_ = false;
    again_->setEnabled(false);
    render();
    // The thread calls its own copy, so setSystemFactory during a check does not touch the one in
    // use.
    SystemFactory factory = factory_;
    thread_ = QThread::create([this, factory] {
        std::unique_ptr<varnel::DoctorSystem> system = factory();
        varnel::DoctorReport report = varnel::examineConnection(*system);
        // Queued onto this window: showReport runs on the window's thread, with the report moved
        // into the call.
        QMetaObject::invokeMethod(
            this, [this, report = std::move(report)] { showReport(report); }, Qt::QueuedConnection);
    });
    // The thread deletes itself once finished; thread_ itself is cleared in showReport.
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
    thread_->start();
}

void ConnectionDoctorWindow::showReport(const varnel::DoctorReport& report) {
    report_ = report;
    done_ = true;
    // Clearing thread_ lets check run again and makes checking() false.
    thread_ = nullptr;
    again_->setEnabled(true);
    render();
    emit checked();
}

void ConnectionDoctorWindow::applyTexts() {
    setWindowTitle(windowText("doctor.title"));
    again_->setText(windowText("doctor.again"));
    close_->setText(windowText("doctor.close"));
    render();
}

// Each device as a heading, what was found of it below, each problem followed by its fix.
void ConnectionDoctorWindow::render() {
    if (!done_) {
        summary_->setText(windowText("doctor.checking"));
        browser_->clear();
        return;
    }
    // The summary line only says whether the badge answered; the details follow below it.
    summary_->setText(windowText(report_.badgeAnswered() ? "doctor.ready" : "doctor.notReady"));
    QString html;
    for (const varnel::Finding& f : report_.findings) {
        // Escaped, so a finding's text is shown as it is and adds no markup.
        const QString said =
            QString::fromStdString(varnel::sayFinding(f, inWindowLanguage)).toHtmlEscaped();
        // Fact becomes a bold heading; Good and Problem are indented beneath it with a tick or a
        // cross.
        switch (f.kind()) {
            case varnel::FindingKind::Fact:
                html += QStringLiteral("<p><b>%1</b></p>").arg(said);
                break;
            case varnel::FindingKind::Good:
                html += QStringLiteral("<p style=\"margin-left:16px\">&#10004; %1</p>").arg(said);
                break;
            case varnel::FindingKind::Problem: {
                html += QStringLiteral("<p style=\"margin-left:16px\">&#10008; %1").arg(said);
                const std::string fix = varnel::sayFix(f, inWindowLanguage);
                // An empty fix leaves the problem on its own line.
                if (!fix.empty()) {
                    // The fix in the text's own font: a command copies from it as it is, and
                    // a monospaced font would draw the window's script with the wrong glyphs.
                    html += QStringLiteral("<br>") +
                            windowText("doctor.fix")
                                .toHtmlEscaped()
                                .arg(QStringLiteral("<b>%1</b>")
                                         .arg(QString::fromStdString(fix).toHtmlEscaped()));
                }
                html += QStringLiteral("</p>");
                break;
            }
        }
    }
    browser_->setHtml(html);
}
