#pragma once

#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "encoder/badge_encoder.h"
#include "roster/badge_station.h"
#include "roster/roster.h"

namespace varnel {

// The rows of a roster, each badge the next row that is ready (or failed before) and not being
// programmed; each badge recorded as it ends, a failed row offered again.  A row the encoder
// refuses is left out (its glyph problems told through the encoder's prompt), and so is a row
// that would ask the size question unless such badges are sent.
class RosterStationJobs : public StationJobs {
  public:
    RosterStationJobs(Roster& roster, BadgeEncoder& encoder, bool sendLarge, std::size_t from = 0);

    std::optional<StationJob> take() override;
    void finished(const StationJob& job, const StationBadge& badge) override;
    bool exhausted() const override;

    // A record that could not be written (the first such error).
    Error recordError() const;
    // The rows left out, and why.
    std::vector<std::pair<std::size_t, std::string>> leftOut() const;

  private:
    std::optional<std::size_t> nextRow() const;

    Roster& roster_;
    BadgeEncoder& encoder_;
    std::size_t from_;
    mutable std::mutex mutex_;
    std::set<std::size_t> inFlight_;
    bool sendLarge_;
    std::map<std::size_t, std::string> leftOut_;
    Error recordError_;
};

// The open document for every badge, as many as are plugged in.
class DocumentStationJobs : public StationJobs {
  public:
    explicit DocumentStationJobs(StationJob job) : job_(std::move(job)) {}
    std::optional<StationJob> take() override { return job_; }
    void finished(const StationJob&, const StationBadge&) override {}
    bool exhausted() const override { return false; }

  private:
    StationJob job_;
};

}  // namespace varnel
