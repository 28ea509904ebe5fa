#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "link/doctor_system.h"

namespace varnel {

// What the connection doctor can find, each said by its text ("doctor." and the name), and each
// problem with its fix ("doctor." the name ".fix").
enum class DoctorFinding {
    NoDevices,           // no serial device at all                                  [-]
    Device,              // a device and what the system knows of it  [port, node, ids, serial,
                         //                                             driver, by-id path]
    NotInGroup,          // [node, group, user]
    GroupNotInSession,   // [node, group, user]
    NoSeatAccess,        // [node, group]
    RuleMissing,         // [node, rule]
    UnknownAdapter,      // [node, ids, driver, group]
    NoAccess,            // [node, group]
    HeldByModemManager,  // [node, pid]
    HeldByBrltty,        // [node, pid]
    HeldBy,              // [node, program, pid]
    InUse,               // [node]
    OpenFailed,          // [node, reason]
    NoAnswer,            // [node]
    BadgeAnswered,       // [port, node]
};

enum class FindingKind { Fact, Problem, Good };

struct Finding {
    DoctorFinding what = DoctorFinding::NoDevices;
    std::vector<std::string> words;

    FindingKind kind() const;
    bool operator==(const Finding&) const = default;
};

struct DoctorReport {
    std::vector<Finding> findings;
    // A badge answered the probe on some port.
    bool badgeAnswered() const;
};

// Examines the whole chain for every port: the device and its IDs, whether this user may open
// it and if not why, who holds it, then a probe of each port that is free and open to the user.
DoctorReport examineConnection(DoctorSystem& system);

// The texts: `text` gives a key's text in the user's language (the English when it has none).
using DoctorTexts = std::function<std::string(std::string_view key)>;
std::string doctorKey(DoctorFinding what);
std::string englishDoctorText(std::string_view key);
std::vector<std::string> doctorTextKeys();
// The finding in words, and its fix (empty for a finding that needs none).
std::string sayFinding(const Finding& finding, const DoctorTexts& text);
std::string sayFix(const Finding& finding, const DoctorTexts& text);

}  // namespace varnel
