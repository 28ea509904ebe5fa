/*
 * Shows the badge station's ports in a two-column table, with the run's totals and one start/stop
 * button. Each portChanged report replaces that port's entry in a map keyed by port name, and
 * every row is rebuilt in map order, so rows stay sorted by name rather than by arrival.
 * applyTexts rewrites every text, state cells included, from the kept entries and the last totals,
 * and runs whenever the run starts or ends. Starting clears the map, the rows and the totals
 * before the owner's start action runs.
 */
#include "station/station_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "link/port_messages.h"
#include "shared/window_text.h"
#include "station/station_controller.h"

StationWindow::StationWindow(StationController& station, QWidget* parent)
    : QWidget(parent, Qt::Window), station_(station) {
    setObjectName(QStringLiteral("BadgeStation"));
    hint_ = new QLabel(this);
    hint_->setWordWrap(true);
    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName(QStringLiteral("StationPorts"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 220);
    totals_ = new QLabel(this);
    start_ = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(totals_, 1);
    buttons->addWidget(start_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint_);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    resize(560, 320);
    connect(start_, &QPushButton::clicked, this, [this] {
        // One button for both jobs: during a run it stops; otherwise it starts, but only when a
        // start action was given.
        if (station_.running()) {
            station_.stop();
        } else if (startAction_) {
            // Cleared first so the new run's reports are not mixed with ports left over from the
            // last one.
            ports_.clear();
            table_->setRowCount(0);
            last_ = {};
            startAction_();
        }
    });
    connect(&station_, &StationController::portChanged, this,
            [this](const varnel::StationPort& port, const varnel::StationTotals& totals) {
                showPort(port, totals);
            });
    connect(&station_, &StationController::runningChanged, this, [this] { applyTexts(); });
    applyTexts();
}

// Why a badge failed, in the window's words: the port's own message where the line failed.
QString StationWindow::failureText(const varnel::StationPort& port) {
    switch (port.failure) {
        case varnel::StationFailure::PulledOut:
            return windowText("station.why.pulledOut");
        case varnel::StationFailure::Stopped:
            return windowText("station.why.stopped");
        case varnel::StationFailure::NoAnswer:
            return windowText("station.why.noAnswer");
        case varnel::StationFailure::Line:
            // A line failure with an error attached is explained from the error's keys; with no
            // error it falls through to port.why, as None does.
            if (!port.error.ok()) {
                return QString::fromStdString(varnel::explainInWords(
                    port.error,
                    [](std::string_view key) { return windowText(key).toStdString(); }));
            }
            break;
        case varnel::StationFailure::None:
            break;
    }
    return QString::fromStdString(port.why);
}

QString StationWindow::stateText(const varnel::StationPort& port) {
    const QString name = QString::fromStdString(port.name);
    switch (port.state) {
        case varnel::StationState::Waiting:
            return windowText("station.waiting");
        case varnel::StationState::Sending:
            return windowText("station.sending").arg(port.percent);
        case varnel::StationState::Done:
            return windowText("station.done").arg(name);
        case varnel::StationState::Failed:
            return windowText("station.failed").arg(failureText(port));
    }
    return {};
}

void StationWindow::showPort(const varnel::StationPort& port, const varnel::StationTotals& totals) {
    ports_[port.port] = port;
    last_ = totals;
    // Every row is replaced on each report; setItem deletes the item it replaces.
    table_->setRowCount(static_cast<int>(ports_.size()));
    int row = 0;
    for (const auto& [name, p] : ports_) {
        const QString caption =
            QString::fromStdString(p.serial.empty() ? p.port : p.port + " (" + p.serial + ")");
        auto* portItem = new QTableWidgetItem(caption);
        auto* stateItem = new QTableWidgetItem(stateText(p));
        table_->setItem(row, 0, portItem);
        table_->setItem(row, 1, stateItem);
        ++row;
    }
    totals_->setText(
        windowText("station.totals").arg(totals.done).arg(totals.failed).arg(totals.sending));
}

void StationWindow::applyTexts() {
    setWindowTitle(windowText("station.title"));
    hint_->setText(windowText("station.hint"));
    table_->setHorizontalHeaderLabels(
        {windowText("station.column.port"), windowText("station.column.state")});
    start_->setText(windowText(station_.running() ? "station.stop" : "station.start"));
    totals_->setText(
        windowText("station.totals").arg(last_.done).arg(last_.failed).arg(last_.sending));
    for (int row = 0; row < table_->rowCount(); ++row) {
        // The row-th entry of the map, which matches the row because showPort fills rows in map
        // order.
        auto it = ports_.begin();
        std::advance(it, row);
        if (QTableWidgetItem* item = table_->item(row, 1)) {
            item->setText(stateText(it->second));
        }
    }
}
