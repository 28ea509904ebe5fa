#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_vector.h"
#include "common/error.h"

namespace varnel {

// One badge programmed (or tried) in a roster run.
struct BadgeEntry {
    std::size_t row = 0;  // 1-based
    std::string value;    // the row's values, as RosterChecker::rowValue gives them
    std::string port;     // "COM 3", or the device named
    std::string device;   // the device the port stood for: "/dev/ttyUSB0"
    std::string time;     // UTC, "2026-12-14T06:01:02Z"
    bool passed = false;
    std::string detail;  // how it failed; empty when it passed
};

// A value corrected in place: it stands for the list's own from then on, as long as the list
// still holds there what it held when it was corrected.
struct Correction {
    std::size_t row = 0;  // 1-based
    std::string column;
    std::string value;
    std::string was;  // the list's own value
};

// The record of a roster run, kept in a file of its own beside the list and written whole and
// safely after each badge and each correction, so that a run stopped anyhow (killed, the power
// gone, the window closed) resumes where it stopped.
struct RosterRecord {
    std::vector<Correction> corrections;
    std::vector<BadgeEntry> badges;

    // The last entry of a row, nothing when it was never tried.
    const BadgeEntry* lastOf(std::size_t row) const;
    // The row's last entry passed, for this value.
    bool programmed(std::size_t row, const std::string& value) const;
};

// The file: "varnel roster record 1", then one line per correction ("fix", row, column, value,
// the value it replaced)
// and per badge ("badge", row, value, port, device, time, "passed" or "failed", detail), the
// fields separated by tabs; a backslash, a tab, a carriage return and a line feed inside a field
// are written \\ \t \r \n.
ByteVector rosterRecordBytes(const RosterRecord& record);
// Nothing when the bytes are no record.  A last line cut short (a file written by other means)
// is left out.
std::optional<RosterRecord> parseRosterRecord(const ByteVector& bytes);

// Where the record of a list is kept: "attendees.csv" has "attendees.csv.roster" beside it; a
// list read from standard input ("-") has its record beside the template.
std::filesystem::path rosterRecordPath(const std::filesystem::path& list,
                                       const std::filesystem::path& templateFile);

// Reads the record; an empty one when the file is not there.  An Error when it is there but
// cannot be read or is no record (it is not written over then).
Error loadRosterRecord(const std::filesystem::path& path, RosterRecord& record);
// Writes it whole, safely (writeFileSafely).
Error saveRosterRecord(const std::filesystem::path& path, const RosterRecord& record);

// The badges of a record as CSV (UTF-8, comma, a header row): row, value, port, device, time,
// result, detail.
std::string rosterRecordCsv(const RosterRecord& record);

// The time now, as a record keeps it.
std::string recordTimeNow();

}  // namespace varnel
