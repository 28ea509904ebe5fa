/*
 * Answers the connection doctor's questions from this machine. Port numbers come from the PortMap,
 * USB details from a SerialDeviceSource, names and groups from the reentrant user and group
 * database calls, holders and running processes from /proc, and the probe from a
 * TermiosSerialPorts built on the same map. Each method reads the system afresh and keeps no state
 * between calls, so the doctor may call them in any order.
 */
#include "link/host_doctor_system.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#include "common/port_names.h"
#include "link/termios_serial_ports.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

// Uses a 16 KiB buffer; a failed lookup or unknown gid yields the number as text, e.g. gid 1234
// gives "1234".
std::string groupName(gid_t gid) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::to_string(gid);
    }
    return found->gr_name;
}

// Resolves symlinks so a /dev/serial/by-id link and the node it points to compare equal; on error
// the path comes back unchanged.
fs::path sameFile(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path : canonical;
}

// Drops repeated names, keeping the first one's place; sessionGroups relies on this because it
// appends the effective gid, which may already be in the list.
std::vector<std::string> namesOf(const std::vector<gid_t>& gids) {
    std::vector<std::string> names;
    for (gid_t gid : gids) {
        std::string name = groupName(gid);
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

// How long the probe waits for the answer: longer than a Send's scan, since the doctor has
// time and a busy machine should not make a badge look absent.
constexpr int kProbeTries = 3;
// With three tries a badge that never answers costs about 3 x 100 ms = 300 ms of waiting per port.
constexpr int kProbeWaitMs = 100;

}  // namespace

// udevRuleInstalled only needs the rule in any one of these, so the order does not change its
// answer.
std::vector<fs::path> HostDoctorSystem::udevRuleFolders() {
    return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d",
            "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
}

// With no source given the object creates and owns a system source; a given source stays the
// caller's and must outlive this object.
HostDoctorSystem::HostDoctorSystem(PortMap map, SerialDeviceSource* source,
                                   std::vector<fs::path> ruleFolders)
    : map_(std::move(map)), source_(source), ruleFolders_(std::move(ruleFolders)) {
    if (source_ == nullptr) {
        ownSource_ = makeSystemDeviceSource();
        source_ = ownSource_.get();
    }
}

HostDoctorSystem::~HostDoctorSystem() = default;

// Port n is read from index n - 1 of the map; unmapped ports are left out, so the list holds only
// ports with a device.
std::vector<DoctorPort> HostDoctorSystem::ports() {
    const std::vector<SerialDeviceInfo> known = source_->devices();
    std::vector<DoctorPort> ports;
    const auto targets = map_.all();
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n) {
        const PortTarget& target = targets[static_cast<std::size_t>(n - 1)];
        if (!target.device) {
            continue;
        }
        DoctorPort port;
        port.number = n;
        port.caption = portCaption(n);
        port.device.node = *target.device;
        const fs::path same = sameFile(*target.device);
        for (const SerialDeviceInfo& d : known) {
            // A source entry matches by path or by resolved file; its details are copied, but the
            // node is set back to the mapped path so findings name the path the user mapped.
            if (d.node == *target.device || sameFile(d.node) == same) {
                port.device = d;
                port.device.node = *target.device;
                break;
            }
        }
        ports.push_back(std::move(port));
    }
    return ports;
}

// Uses the effective uid, the same identity faccessat checks; an unknown uid gives its number as
// text.
std::string HostDoctorSystem::userName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return std::to_string(::geteuid());
    }
    return found->pw_name;
}

// A failed stat means "not there" and leaves the group empty; AT_EACCESS checks with the effective
// ids, and readWrite needs both read and write.
NodeAccess HostDoctorSystem::access(const fs::path& node) {
    NodeAccess a;
    struct stat status {};
    if (::stat(node.c_str(), &status) != 0) {
        a.exists = false;
        return a;
    }
    a.group = groupName(status.st_gid);
    a.readWrite = ::faccessat(AT_FDCWD, node.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
    return a;
}

// Reads the group database as it is now, so it can list a group the running session does not have
// yet; an unknown user gives an empty list.
std::vector<std::string> HostDoctorSystem::groupsOfUser() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return {};
    }
    int count = 64;
    std::vector<gid_t> gids(static_cast<std::size_t>(count));
    // getgrouplist fails when the array is too small and sets count to the size it needs; the
    // array grows to that plus one and the call is retried.
    while (::getgrouplist(found->pw_name, found->pw_gid, gids.data(), &count) < 0) {
        gids.resize(static_cast<std::size_t>(count) + 1);
        count = static_cast<int>(gids.size());
    }
    gids.resize(static_cast<std::size_t>(count));
    return namesOf(gids);
}

// The groups this process actually carries: the supplementary list plus the effective gid; a
// failed getgroups counts as zero groups.
std::vector<std::string> HostDoctorSystem::sessionGroups() {
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> gids(static_cast<std::size_t>(std::max(count, 0)));
    const int got = ::getgroups(static_cast<int>(gids.size()), gids.data());
    gids.resize(static_cast<std::size_t>(std::max(got, 0)));
    gids.push_back(::getegid());
    return namesOf(gids);
}

// Passes this process's pid so it does not report itself as a holder.
std::vector<PortHolder> HostDoctorSystem::holders(const fs::path& node) {
    return findPortHolders(node, "/proc", static_cast<int>(::getpid()));
}

// Only numeric /proc entries are processes; the name is the first line of comm, and the results
// are sorted by pid so the findings come out in a stable order.
std::vector<PortHolder> HostDoctorSystem::running(const std::vector<std::string>& names) {
    std::vector<PortHolder> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            found.push_back({std::stoi(pid), name});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return found;
}

// An error while checking a folder counts as the rule not being there.
bool HostDoctorSystem::udevRuleInstalled() {
    std::error_code ec;
    return std::any_of(ruleFolders_.begin(), ruleFolders_.end(), [&](const fs::path& folder) {
        return fs::exists(folder / kUdevRuleName, ec);
    });
}

// Uses its own TermiosSerialPorts over the same map, so the port is opened by number exactly as a
// transfer would open it.
ProbeOutcome HostDoctorSystem::probe(const DoctorPort& port) {
    TermiosSerialPorts ports(map_);
    ProbeOutcome outcome;
    const SerialError opened = ports.open(port.number);
    if (!opened.ok()) {
        // Only a Busy open error maps to Busy; every other open error, and a failed line setup,
        // becomes OpenFailed with the error's explanation.
        outcome.kind = opened.kind == ErrorKind::Busy ? ProbeOutcome::Kind::Busy
                                                      : ProbeOutcome::Kind::OpenFailed;
        outcome.reason = opened.explanation;
        return outcome;
    }
    if (const SerialError set = ports.setLine(port.number, kBadgeLine); !set.ok()) {
        ports.close(port.number);
        outcome.kind = ProbeOutcome::Kind::OpenFailed;
        outcome.reason = set.explanation;
        return outcome;
    }
    ports.setReadTimeouts(port.number, 10, 10);
    // Writes 'T' up to three times and stops as soon as an answer arrives; a failed write ends all
    // tries and leaves the outcome Silent.
    for (int attempt = 0; attempt < kProbeTries && outcome.kind != ProbeOutcome::Kind::Answered;
         ++attempt) {
        if (!ports.writeByte(port.number, 'T').ok()) {
            break;
        }
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeWaitMs);
        while (std::chrono::steady_clock::now() < until) {
            const ReadResult read = ports.readByte(port.number);
            if (!read.error.ok()) {
                break;
            }
            // The first byte received ends this try's wait; only 'T' counts as an answer, so any
            // other byte starts the next try.
            if (read.byte) {
                if (*read.byte == 'T') {
                    outcome.kind = ProbeOutcome::Kind::Answered;
                }
                break;
            }
        }
    }
    // Closed on every path after a successful open, so the port is free for the transfer that
    // follows.
    ports.close(port.number);
    return outcome;
}

}  // namespace varnel
