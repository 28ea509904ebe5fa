#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/error.h"
#include "project/badge_project.h"
#include "roster/roster_check.h"
#include "roster/roster_list.h"
#include "roster/roster_record.h"
#include "roster/roster_template.h"

namespace varnel {

// Where a row of a roster stands.
enum class RowState {
    Ready,       // it makes a badge and none was programmed with it yet
    Refused,     // it breaks a rule (Roster::refusal says which)
    Programmed,  // its badge was programmed, with the values it holds now
    Failed,      // its last badge failed
};

// A template, the rows of a list with the corrections made to them, and the record of what was
// programmed: the state of every row, kept checked as values are corrected, and the next row to
// program.  Rows are numbered from 0 here; the record and the user count from 1.
class Roster {
  public:
    // Every row is checked; the record (nothing: kept nowhere) is read, its corrections applied
    // and its badges taken as programmed where the row still holds the values it had then.
    // The template must name no field the list lacks (missingColumn).
    // The letters are those runs of English and Russian text are measured with.
    Roster(RosterTemplate roster, RosterList list, std::optional<std::filesystem::path> recordPath,
           RosterRecord record = {}, RunLetters letters = {});

    Roster(const Roster&) = delete;
    Roster& operator=(const Roster&) = delete;

    const RosterTemplate& rosterTemplate() const { return *template_; }
    const RosterList& list() const { return list_; }
    const RosterRecord& record() const { return record_; }
    const std::optional<std::filesystem::path>& recordPath() const { return recordPath_; }

    std::size_t size() const { return list_.rows.size(); }
    const std::vector<std::string>& values(std::size_t row) const { return list_.rows.at(row); }
    RowState state(std::size_t row) const;
    // Why a refused row makes no badge.
    const std::optional<RowRefusal>& refusal(std::size_t row) const { return refusals_.at(row); }
    // "row 37, Name: 'Ægir' — ..."; empty for a row that is not refused.
    std::string refusalText(std::size_t row) const;
    // The row's last badge in the record, nothing when none was tried with its values.
    const BadgeEntry* lastBadge(std::size_t row) const;
    std::string rowValue(std::size_t row) const;

    std::size_t programmedCount() const;
    std::size_t refusedCount() const;
    // The first row from `from` on that is still to be programmed: ready, or its last badge
    // failed; nothing when none is left.
    std::optional<std::size_t> nextToProgram(std::size_t from = 0) const;

    // The document of a row.
    BadgeProject project(std::size_t row) const;

    // A value corrected in place: the row is checked again and the correction recorded.
    Error correct(std::size_t row, std::size_t column, std::string value);
    // A badge programmed with a row (or tried), recorded and written to the record at once.
    Error recordBadge(std::size_t row, const std::string& port, const std::string& device,
                      bool passed, const std::string& detail);

  private:
    void checkRow(std::size_t row);
    Error save() const;

    std::unique_ptr<RosterTemplate> template_;
    RosterList list_;
    std::unique_ptr<RosterChecker> checker_;
    std::optional<std::filesystem::path> recordPath_;
    RosterRecord record_;
    std::vector<std::optional<RowRefusal>> refusals_;
    // Where each row's last badge stands in the record (-1: none), so that counting the
    // programmed rows of a long run does not search the record row by row.
    std::vector<std::ptrdiff_t> lastBadge_;
    // The list's own values of the cells corrected, by row and column.
    std::map<std::pair<std::size_t, std::size_t>, std::string> originals_;
};

}  // namespace varnel
