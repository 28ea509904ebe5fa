/*
 * Keeps a roster's rows, their checks and its record of badges in step. The constructor replays
 * the record's corrections onto the list, indexes each row's last badge and checks every row.
 * After that, correct() and recordBadge() change a row, check it again and write the whole record
 * through save(). A row's state is worked out on each call, not stored: a refusal comes first, and
 * a recorded badge counts only while its value still equals the row's current value, so correcting
 * a programmed row makes it ready again.
 */
#include "roster/roster.h"

namespace varnel {

Roster::Roster(RosterTemplate roster, RosterList list,
               std::optional<std::filesystem::path> recordPath, RosterRecord record,
               RunLetters letters)
    : template_(std::make_unique<RosterTemplate>(std::move(roster))),
      list_(std::move(list)),
      checker_(std::make_unique<RosterChecker>(*template_, list_, letters)),
      recordPath_(std::move(recordPath)),
      record_(std::move(record)) {
    // A correction is replayed only while the cell's list value still equals its `was`. Because
    // correct() records the list's own value as `was` even for a later correction of the same
    // cell, the stored original is compared once one exists. Example: list 'Jon', corrections
    // Jon→John then Jon→Johnny leave 'Johnny'; if the list now says 'Joan', both are skipped.
    for (const Correction& c : record_.corrections) {
        const std::optional<std::size_t> column = list_.column(c.column);
        if (c.row >= 1 && c.row <= list_.rows.size() && column) {
            std::string& cell = list_.rows[c.row - 1][*column];
            const std::pair<std::size_t, std::size_t> key{c.row - 1, *column};
            const auto known = originals_.find(key);
            if ((known != originals_.end() ? known->second : cell) == c.was) {
                originals_.emplace(key, cell);
                cell = c.value;
            }
        }
    }
    // Later entries overwrite earlier ones, so each row keeps the index of its last badge; entries
    // for rows outside the list are ignored.
    lastBadge_.assign(list_.rows.size(), -1);
    for (std::size_t i = 0; i < record_.badges.size(); ++i) {
        const std::size_t row = record_.badges[i].row;
        if (row >= 1 && row <= list_.rows.size()) {
            lastBadge_[row - 1] = static_cast<std::ptrdiff_t>(i);
        }
    }
    // Rows are checked only after the corrections above, so the refusals reflect the corrected
    // values.
    refusals_.resize(list_.rows.size());
    for (std::size_t row = 0; row < list_.rows.size(); ++row) {
        checkRow(row);
    }
}

void Roster::checkRow(std::size_t row) {
    // A row with no extra-field count is taken as having none.
    const std::size_t extra = row < list_.extraFields.size() ? list_.extraFields[row] : 0;
    refusals_[row] = checker_->check(list_.rows[row], extra);
}

RowState Roster::state(std::size_t row) const {
    if (refusals_.at(row)) {
        return RowState::Refused;
    }
    if (const BadgeEntry* last = lastBadge(row)) {
        return last->passed ? RowState::Programmed : RowState::Failed;
    }
    return RowState::Ready;
}

std::string Roster::refusalText(std::size_t row) const {
    return refusals_.at(row) ? refusalLine(row + 1, *refusals_[row]) : std::string();
}

const BadgeEntry* Roster::lastBadge(std::size_t row) const {
    const std::ptrdiff_t at = lastBadge_.at(row);
    if (at < 0) {
        return nullptr;
    }
    const BadgeEntry& last = record_.badges[static_cast<std::size_t>(at)];
    return last.value == rowValue(row) ? &last : nullptr;
}

std::string Roster::rowValue(std::size_t row) const {
    return checker_->rowValue(list_.rows.at(row));
}

std::size_t Roster::programmedCount() const {
    std::size_t n = 0;
    for (std::size_t row = 0; row < size(); ++row) {
        n += state(row) == RowState::Programmed ? 1u : 0u;
    }
    return n;
}

std::size_t Roster::refusedCount() const {
    std::size_t n = 0;
    for (const auto& refusal : refusals_) {
        n += refusal ? 1u : 0u;
    }
    return n;
}

std::optional<std::size_t> Roster::nextToProgram(std::size_t from) const {
    for (std::size_t row = from; row < size(); ++row) {
        const RowState now = state(row);
        if (now == RowState::Ready || now == RowState::Failed) {
            return row;
        }
    }
    return std::nullopt;
}

BadgeProject Roster::project(std::size_t row) const {
    return checker_->expand(list_.rows.at(row));
}

Error Roster::correct(std::size_t row, std::size_t column, std::string value) {
    std::string& cell = list_.rows.at(row).at(column);
    // An unchanged value records nothing and writes nothing.
    if (cell == value) {
        return Error::none();
    }
    // The list's own value is stored once, on the cell's first correction; every later correction
    // reuses it as `was`, which is what the constructor's replay compares against.
    const std::string was = originals_.emplace(std::pair{row, column}, cell).first->second;
    cell = value;
    record_.corrections.push_back({row + 1, list_.columns.at(column), std::move(value), was});
    checkRow(row);
    return save();
}

Error Roster::recordBadge(std::size_t row, const std::string& port, const std::string& device,
                          bool passed, const std::string& detail) {
    record_.badges.push_back(
        {row + 1, rowValue(row), port, device, recordTimeNow(), passed, detail});
    lastBadge_.at(row) = static_cast<std::ptrdiff_t>(record_.badges.size() - 1);
    return save();
}

Error Roster::save() const {
    // Without a path the record lives only in memory and nothing can fail.
    return recordPath_ ? saveRosterRecord(*recordPath_, record_) : Error::none();
}

}  // namespace varnel
