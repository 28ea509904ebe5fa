/*
 * Hands roster rows out as jobs to stations that may call from several threads; each public method
 * takes mutex_. take encodes the next eligible row and marks it in flight, and finished clears the
 * mark and records the badge. exhausted is true once nothing is in flight and no row is left to
 * take.
 */
#include "roster/station_jobs.h"

#include "link/badge_send.h"
#include "roster/roster_send.h"

namespace varnel {

RosterStationJobs::RosterStationJobs(Roster& roster, BadgeEncoder& encoder, bool sendLarge,
                                     std::size_t from)
    : roster_(roster), encoder_(encoder), from_(from), sendLarge_(sendLarge) {}

std::optional<std::size_t> RosterStationJobs::nextRow() const {
    // Called with mutex_ held. Failed rows count as eligible, so a row is offered again after it
    // fails.
    for (std::size_t row = from_; row < roster_.size(); ++row) {
        const RowState state = roster_.state(row);
        if ((state == RowState::Ready || state == RowState::Failed) && inFlight_.count(row) == 0 &&
            leftOut_.count(row) == 0) {
            return row;
        }
    }
    return std::nullopt;
}

std::optional<StationJob> RosterStationJobs::take() {
    std::lock_guard lock(mutex_);
    // A refused row goes into leftOut_, which nextRow then skips, so the loop always moves on.
    while (const std::optional<std::size_t> row = nextRow()) {
        RosterBadge badge = encodeRosterRow(roster_, *row, encoder_);
        if (!badge.refusal.empty()) {
            leftOut_[*row] = badge.refusal;
            continue;
        }
        if (badge.cells >= kSizeQuestionCells && !sendLarge_) {
            leftOut_[*row] = "too many words for one badge (--yes sends it anyway)";
            continue;
        }
        inFlight_.insert(*row);
        StationJob job;
        job.row = *row;
        job.name = roster_.rowValue(*row);
        job.sequence = std::move(badge.sequence);
        job.image = std::move(badge.image);
        job.cells = badge.cells;
        return job;
    }
    return std::nullopt;
}

void RosterStationJobs::finished(const StationJob& job, const StationBadge& badge) {
    std::lock_guard lock(mutex_);
    inFlight_.erase(job.row);
    const Error error =
        roster_.recordBadge(job.row, badge.port, badge.device, badge.passed, badge.detail);
    // Only the first failed write is kept; later ones are not.
    if (error && !recordError_) {
        recordError_ = error;
    }
}

bool RosterStationJobs::exhausted() const {
    std::lock_guard lock(mutex_);
    // Both checks are needed: a row still in flight may fail and become eligible again.
    return inFlight_.empty() && !nextRow();
}

Error RosterStationJobs::recordError() const {
    std::lock_guard lock(mutex_);
    return recordError_;
}

std::vector<std::pair<std::size_t, std::string>> RosterStationJobs::leftOut() const {
    std::lock_guard lock(mutex_);
    return {leftOut_.begin(), leftOut_.end()};
}

}  // namespace varnel
