/*
 * Shows the controller's current roster as a table without a copy of its own: column 0 is the row
 * number from 1, then one column for each list column, then the state. Counts and values are read
 * from the roster at each call, so with no roster the table is empty. rowChanged from the
 * controller repaints one whole row, reset answers a replaced roster, and edits go back through
 * the controller's correct.
 */
#include "roster/roster_table_model.h"

#include <QColor>

#include "roster/roster.h"
#include "roster/roster_controller.h"
#include "shared/window_text.h"

RosterTableModel::RosterTableModel(RosterController& controller, QObject* parent)
    : QAbstractTableModel(parent), controller_(controller) {
    // Every column of the changed row, from the number to the state, is repainted.
    connect(&controller_, &RosterController::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

int RosterTableModel::rowCount(const QModelIndex& parent) const {
    const varnel::Roster* roster = controller_.roster();
    return parent.isValid() || roster == nullptr ? 0 : static_cast<int>(roster->size());
}

int RosterTableModel::columnCount(const QModelIndex& parent) const {
    const varnel::Roster* roster = controller_.roster();
    // Two more than the list's columns: three list columns give five, with the state in column 4.
    return parent.isValid() || roster == nullptr
               ? 0
               : static_cast<int>(roster->list().columns.size()) + 2;
}

int RosterTableModel::stateColumn() const {
    return columnCount() - 1;
}

// Nothing changes between begin and end: the roster is read live, and the reset makes views drop
// all they hold and ask again.
void RosterTableModel::reset() {
    beginResetModel();
    endResetModel();
}

// Reads the roster without a null check; data calls it only after checking for one.
QString RosterTableModel::stateText(std::size_t row) const {
    const varnel::Roster& roster = *controller_.roster();
    switch (roster.state(row)) {
        case varnel::RowState::Ready:
            return windowText("roster.state.ready");
        case varnel::RowState::Refused:
            return windowText("roster.state.refused")
                .arg(QString::fromStdString(roster.refusal(row)->detail));
        // A programmed row gives the last entry's time and port, with the device added in
        // parentheses when it is known.
        case varnel::RowState::Programmed: {
            const varnel::BadgeEntry* last = roster.lastBadge(row);
            QString where = QString::fromStdString(last->port);
            if (!last->device.empty()) {
                where += QStringLiteral(" (%1)").arg(QString::fromStdString(last->device));
            }
            return windowText("roster.state.programmed")
                .arg(QString::fromStdString(last->time), where);
        }
        case varnel::RowState::Failed:
            return windowText("roster.state.failed")
                .arg(QString::fromStdString(roster.lastBadge(row)->detail));
    }
    return {};
}

QVariant RosterTableModel::data(const QModelIndex& index, int role) const {
    const varnel::Roster* roster = controller_.roster();
    if (roster == nullptr || !index.isValid()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const int column = index.column();
    // Display, edit and tool-tip share the text, so an edit begins from the value shown; only a
    // refused row's state tool tip gives the longer refusal text.
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole) {
        if (column == 0) {
            return index.row() + 1;
        }
        if (column == stateColumn()) {
            return role == Qt::ToolTipRole && roster->refusal(row)
                       ? QString::fromStdString(roster->refusalText(row))
                       : stateText(row);
        }
        // List column n sits in table column n + 1.
        return QString::fromStdString(roster->values(row).at(static_cast<std::size_t>(column - 1)));
    }
    if (role == Qt::ForegroundRole && column == stateColumn()) {
        // State text is red for refused and failed rows, green for programmed ones, and keeps the
        // view's colour for ready ones.
        switch (roster->state(row)) {
            case varnel::RowState::Refused:
            case varnel::RowState::Failed:
                return QColor(0xB0, 0x10, 0x10);
            case varnel::RowState::Programmed:
                return QColor(0x10, 0x80, 0x20);
            case varnel::RowState::Ready:
                break;
        }
    }
    if (role == Qt::TextAlignmentRole && column == 0) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant RosterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const varnel::Roster* roster = controller_.roster();
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || roster == nullptr) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section == 0) {
        return windowText("roster.column.row");
    }
    if (section == stateColumn()) {
        return windowText("roster.column.state");
    }
    return QString::fromStdString(roster->list().columns.at(static_cast<std::size_t>(section - 1)));
}

Qt::ItemFlags RosterTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the list's columns can be edited, never the number or the state.
    if (index.isValid() && index.column() > 0 && index.column() < stateColumn()) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool RosterTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    // The value is trimmed, and the table column less one gives the list column the controller
    // corrects.
    controller_.correct(static_cast<std::size_t>(index.row()),
                        static_cast<std::size_t>(index.column() - 1),
                        value.toString().trimmed().toStdString());
    return true;
}
