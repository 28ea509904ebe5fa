#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "roster/badge_station.h"

class QLabel;
class QPushButton;
class QTableWidget;
class StationController;

// The station view: each port with its state (waiting, sending 45%, done - the badge's name,
// failed - why) and the run's totals, and the button that starts and stops the run.
class StationWindow : public QWidget {
  public:
    StationWindow(StationController& station, QWidget* parent);

    QTableWidget* table() const { return table_; }
    QLabel* totals() const { return totals_; }
    QPushButton* startButton() const { return start_; }
    void applyTexts();

    // Start asks for the work to program; the window's owner gives it.
    void setStartAction(std::function<void()> start) { startAction_ = std::move(start); }

  private:
    void showPort(const varnel::StationPort& port, const varnel::StationTotals& totals);
    static QString stateText(const varnel::StationPort& port);
    static QString failureText(const varnel::StationPort& port);

    StationController& station_;
    QLabel* hint_;
    QTableWidget* table_;
    QLabel* totals_;
    QPushButton* start_;
    std::map<std::string, varnel::StationPort> ports_;
    varnel::StationTotals last_;
    std::function<void()> startAction_;
};
