/*
 * Diagnoses each mapped serial port and turns what it finds into text. examineConnection asks a
 * DoctorSystem about every port and checks it in stages: a Device fact first, then whether the
 * node exists, whether this user may open it, who holds it, and last a probe. A stage that fails
 * adds its problem findings and skips the rest for that port. Each Finding holds only an enum and
 * positional words. sayFinding and sayFix turn it into text through the key "doctor.<name>" (plus
 * ".fix"), use the kTexts English when no translation exists, and put the words into %1 to %9.
 */
#include "link/connection_doctor.h"

#include <algorithm>

namespace varnel {

namespace {

// One row of the table: the key name, the kind and the English template for a finding, and its fix
// template.
struct FindingText {
    DoctorFinding what;
    const char* name;
    FindingKind kind;
    const char* english;  // %1, %2... stand for the words in order
    const char* fix;      // nullptr: nothing to fix
};

// The single source of every key, kind and English text; doctorTextKeys lists keys in this row
// order, and a fix template may use words its finding text leaves out (NotInGroup's fix uses only
// %2).
constexpr FindingText kTexts[] = {
    {DoctorFinding::NoDevices, "noDevices", FindingKind::Problem, "No serial device is there.",
     "Plug the badge in and switch it on. If still no device shows up, try another USB cable: "
     "some carry power only, no data (\"sudo dmesg -w\" shows what the system sees as the badge "
     "is plugged in)."},
    {DoctorFinding::Device, "device", FindingKind::Fact,
     "%1: %2 (USB IDs %3, serial number %4, driver %5, stable path %6)", nullptr},
    {DoctorFinding::NotInGroup, "notInGroup", FindingKind::Problem,
     "You may not open %1: it belongs to the group %2, and the user %3 is not in that group.",
     "sudo usermod -aG %2 $USER, then log out and back in"},
    {DoctorFinding::GroupNotInSession, "groupNotInSession", FindingKind::Problem,
     "You may not open %1 yet: the user %3 is in the group %2, but this login session started "
     "before that.",
     "Log out and back in (or restart the computer)."},
    {DoctorFinding::NoSeatAccess, "noSeatAccess", FindingKind::Problem,
     "%1 is given to the user logged in at the computer, and this session is not that one (a "
     "remote login, or another user's screen).",
     "Log in at the computer itself, or: sudo usermod -aG %2 $USER, then log out and back in"},
    {DoctorFinding::RuleMissing, "ruleMissing", FindingKind::Problem,
     "The udev rule %2 is not installed, so %1 is not given to the user at the computer.",
     "sudo apt install --reinstall varnel (it installs /usr/lib/udev/rules.d/%2), then unplug "
     "the badge and plug it in again"},
    {DoctorFinding::UnknownAdapter, "unknownAdapter", FindingKind::Problem,
     "%1 (USB IDs %2, driver %3) is not an adapter the udev rule knows, so it is not given to "
     "the user at the computer.",
     "sudo usermod -aG %4 $USER, then log out and back in"},
    {DoctorFinding::NoAccess, "noAccess", FindingKind::Problem,
     "You may not open %1, and being in its group %2 would not help.",
     "Ask the administrator to give the user access to %1 (a udev rule that sets "
     "GROUP=\"dialout\", MODE=\"0660\")."},
    {DoctorFinding::HeldByModemManager, "heldByModemManager", FindingKind::Problem,
     "%1 is held by ModemManager (pid %2), which probes new serial adapters.",
     "sudo systemctl stop ModemManager (for good: sudo systemctl disable --now ModemManager), "
     "then unplug the badge and plug it in again"},
    {DoctorFinding::HeldByBrltty, "heldByBrltty", FindingKind::Problem,
     "%1 is held by brltty (pid %2), which takes some USB serial adapters for Braille displays.",
     "sudo systemctl mask --now brltty-udev.service brltty.service (without a Braille display: "
     "sudo apt remove brltty), then unplug the badge and plug it in again"},
    {DoctorFinding::HeldBy, "heldBy", FindingKind::Problem, "%1 is held by %2 (pid %3).",
     "Close %2, or: kill %3"},
    {DoctorFinding::InUse, "inUse", FindingKind::Problem,
     "%1 is in use by a program this user cannot see.",
     "sudo fuser -v %1 names it; close it and try again"},
    {DoctorFinding::OpenFailed, "openFailed", FindingKind::Problem, "%1 could not be opened (%2).",
     "Unplug the badge and plug it in again."},
    {DoctorFinding::NoAnswer, "noAnswer", FindingKind::Problem, "No badge answered on %1.",
     "Switch the badge on, unplug it and plug it in again. If it still does not answer, try "
     "another USB cable: some carry power only, no data."},
    {DoctorFinding::BadgeAnswered, "badgeAnswered", FindingKind::Good,
     "A badge answered on %1 (%2).", nullptr},
};

constexpr std::string_view kPrefix = "doctor.";
constexpr std::string_view kFixSuffix = ".fix";

// Linear search; a value with no row gets the first row (NoDevices), so every enum value needs its
// own row here.
const FindingText& textOf(DoctorFinding what) {
    for (const FindingText& t : kTexts) {
        if (t.what == what) {
            return t;
        }
    }
    return kTexts[0];
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Keeps a template readable when the system knows nothing: an empty serial number gives "serial
// number -" rather than "serial number ".
std::string orDash(const std::string& value) {
    return value.empty() ? "-" : value;
}

// Replaces %1 to %9 with words[0] to words[8], one digit only, so "%10" becomes word 1 followed by
// "0"; a placeholder past the end of words becomes empty ("%1-%3" with {"a","b"} gives "a-"); a
// '%' before anything else, or at the end, is copied as it is.
std::string filled(std::string text, const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
            out += n < words.size() ? words[n] : std::string();
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A null function, an empty answer, or an answer that is the key itself (a lookup that found
// nothing) all fall back to the English text.
std::string said(const std::string& key, const DoctorTexts& text) {
    std::string s = text ? text(key) : std::string();
    return s.empty() || s == key ? englishDoctorText(key) : s;
}

// Why this user may not open the device: each cause that applies, with its fix.
void explainNoAccess(DoctorSystem& system, const DoctorPort& port, const NodeAccess& access,
                     std::vector<Finding>& findings) {
    const std::string node = port.device.node.string();
    const std::string user = system.userName();
    const std::string& group = access.group;
    // The device-specific cause comes first: a seat-access device is reserved for the user at the
    // computer; a USB device (known vendor ID) lacks either the rule or a rule match; a device
    // with no USB details adds no cause here.
    if (port.device.seatAccess) {
        findings.push_back({DoctorFinding::NoSeatAccess, {node, group}});
    } else if (!port.device.vendorId.empty()) {
        if (!system.udevRuleInstalled()) {
            findings.push_back({DoctorFinding::RuleMissing, {node, kUdevRuleName}});
        } else {
            findings.push_back({DoctorFinding::UnknownAdapter,
                                {node, port.device.usbIds(), orDash(port.device.driver), group}});
        }
    }
    const bool inFile = contains(system.groupsOfUser(), group);
    const bool inSession = contains(system.sessionGroups(), group);
    // Joining the group cannot help when the node has no named group, belongs to root, or the
    // session already has that group; e.g. node in "dialout", user listed in the group file but
    // not in the session groups gives GroupNotInSession instead.
    if (group.empty() || group == "root" || inSession) {
        findings.push_back({DoctorFinding::NoAccess, {node, orDash(group)}});
    } else if (inFile) {
        findings.push_back({DoctorFinding::GroupNotInSession, {node, group, user}});
    } else {
        findings.push_back({DoctorFinding::NotInGroup, {node, group, user}});
    }
}

// A port another program holds, where this user may not see which: the programs known to take
// serial adapters, when they run (ModemManager only where the device is not marked for it to
// leave alone), else a program to be named with fuser.
void explainBusy(DoctorSystem& system, const DoctorPort& port, std::vector<Finding>& findings) {
    const std::string node = port.device.node.string();
    bool named = false;
    // Only these two programs are looked for by name, since holders() already came back empty for
    // this port; more than one running instance adds one finding each.
    for (const PortHolder& h : system.running({"ModemManager", "brltty"})) {
        const std::string pid = std::to_string(h.pid);
        if (h.name == "ModemManager" && !port.device.modemManagerIgnores) {
            findings.push_back({DoctorFinding::HeldByModemManager, {node, pid}});
            named = true;
        } else if (h.name == "brltty") {
            findings.push_back({DoctorFinding::HeldByBrltty, {node, pid}});
            named = true;
        }
    }
    // Neither program matched, so the holder stays unnamed and the fix points to fuser.
    if (!named) {
        findings.push_back({DoctorFinding::InUse, {node}});
    }
}

}  // namespace

// The kind comes from the table row, so it cannot differ between two findings of the same value.
FindingKind Finding::kind() const {
    return textOf(what).kind;
}

// True if any port in the report answered, not only the last one examined.
bool DoctorReport::badgeAnswered() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.what == DoctorFinding::BadgeAnswered; });
}

DoctorReport examineConnection(DoctorSystem& system) {
    DoctorReport report;
    std::vector<Finding>& findings = report.findings;
    const std::vector<DoctorPort> ports = system.ports();
    // With no mapped port the report holds this single finding and nothing else.
    if (ports.empty()) {
        findings.push_back({DoctorFinding::NoDevices, {}});
        return report;
    }
    for (const DoctorPort& port : ports) {
        const SerialDeviceInfo& d = port.device;
        const std::string node = d.node.string();
        // Words in the order the Device template uses: %1 caption, %2 node, %3 USB IDs, %4 serial,
        // %5 driver, %6 by-id path.
        findings.push_back({DoctorFinding::Device,
                            {port.caption, node, orDash(d.usbIds()), orDash(d.serial),
                             orDash(d.driver), orDash(d.byId.string())}});
        const NodeAccess access = system.access(d.node);
        // A mapped node that has vanished gets a fixed reason instead of an errno text, and no
        // later stage runs for it.
        if (!access.exists) {
            findings.push_back({DoctorFinding::OpenFailed, {node, "it is not there"}});
            continue;
        }
        if (!access.readWrite) {
            explainNoAccess(system, port, access, findings);
            continue;
        }
        // Every visible holder is named, and the probe is skipped when there is at least one.
        const std::vector<PortHolder> holders = system.holders(d.node);
        for (const PortHolder& h : holders) {
            const std::string pid = std::to_string(h.pid);
            if (h.name == "ModemManager") {
                findings.push_back({DoctorFinding::HeldByModemManager, {node, pid}});
            } else if (h.name == "brltty") {
                findings.push_back({DoctorFinding::HeldByBrltty, {node, pid}});
            } else {
                findings.push_back({DoctorFinding::HeldBy, {node, h.name, pid}});
            }
        }
        if (!holders.empty()) {
            continue;
        }
        // Reached only for a node that exists, is open to this user and has no visible holder.
        const ProbeOutcome probe = system.probe(port);
        switch (probe.kind) {
            case ProbeOutcome::Kind::Answered:
                findings.push_back({DoctorFinding::BadgeAnswered, {port.caption, node}});
                break;
            case ProbeOutcome::Kind::Silent:
                findings.push_back({DoctorFinding::NoAnswer, {node}});
                break;
            // Busy with no visible holder means a process this user cannot see holds the port.
            case ProbeOutcome::Kind::Busy:
                explainBusy(system, port, findings);
                break;
            case ProbeOutcome::Kind::OpenFailed:
                findings.push_back({DoctorFinding::OpenFailed, {node, probe.reason}});
                break;
        }
    }
    return report;
}

// For example HeldBy gives "doctor.heldBy".
std::string doctorKey(DoctorFinding what) {
    return std::string(kPrefix) + textOf(what).name;
}

// Matches a base key or its ".fix" form, the latter only for rows with a fix; "doctor.device.fix"
// and any unknown key give an empty string.
std::string englishDoctorText(std::string_view key) {
    for (const FindingText& t : kTexts) {
        const std::string base = std::string(kPrefix) + t.name;
        if (key == base) {
            return t.english;
        }
        if (t.fix != nullptr && key == base + std::string(kFixSuffix)) {
            return t.fix;
        }
    }
    return {};
}

// Each finding's key, followed directly by its fix key when it has one; these are exactly the keys
// englishDoctorText answers.
std::vector<std::string> doctorTextKeys() {
    std::vector<std::string> keys;
    for (const FindingText& t : kTexts) {
        keys.push_back(std::string(kPrefix) + t.name);
        if (t.fix != nullptr) {
            keys.push_back(std::string(kPrefix) + t.name + std::string(kFixSuffix));
        }
    }
    return keys;
}

// The words are the same ones the finding carries, so a translation must keep the same placeholder
// numbers.
std::string sayFinding(const Finding& finding, const DoctorTexts& text) {
    return filled(said(doctorKey(finding.what), text), finding.words);
}

// A finding without a fix returns empty without asking the translator at all.
std::string sayFix(const Finding& finding, const DoctorTexts& text) {
    if (textOf(finding.what).fix == nullptr) {
        return {};
    }
    return filled(said(doctorKey(finding.what) + std::string(kFixSuffix), text), finding.words);
}

}  // namespace varnel
