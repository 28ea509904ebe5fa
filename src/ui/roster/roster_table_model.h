#pragma once

#include <QAbstractTableModel>
#include <cstddef>

namespace varnel {
class Roster;
}
class RosterController;

// The rows of a roster as a table: the row number, the list's columns and the row's state
// (ready, refused and why, programmed when and where, failed and why).  The list's values can
// be corrected in place.  It reads the roster as it stands; the controller says what changed.
class RosterTableModel : public QAbstractTableModel {
  public:
    RosterTableModel(RosterController& controller, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The column of the state; the list's columns lie between it and the row number.
    int stateColumn() const;
    // The roster was replaced, or the window's language changed.
    void reset();

  private:
    QString stateText(std::size_t row) const;

    RosterController& controller_;
};
