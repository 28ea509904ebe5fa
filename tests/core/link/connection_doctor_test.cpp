// The connection doctor over a system of the test's own: devices, group file and session groups,
// seat access, holders and the udev rule, and what the probe finds.

#include "link/connection_doctor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/fake_device_source.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using F = DoctorFinding;

// The adapter most cases use: a node with USB IDs, a model, a driver and a by-id link.
SerialDeviceInfo ch340() {
    SerialDeviceInfo d = testing::deviceAt("/dev/ttyUSB0", "1a86", "7523");
    d.model = "USB Serial";
    d.driver = "ch341";
    d.byId = "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0";
    return d;
}
const SerialDeviceInfo kCh340 = ch340();

// Returns a copy with seatAccess set, leaving kCh340 as it is.
SerialDeviceInfo tagged(SerialDeviceInfo d) {
    d.seatAccess = true;
    return d;
}

// A system as a table: one device (or none) and what each question answers.
struct TableSystem : DoctorSystem {
    std::vector<DoctorPort> devices;
    // Whether access reports the node as readable and writable for the user.
    bool readWrite = true;
    // The group that owns the node; it appears in the words of the access findings.
    std::string group = "dialout";
    // The user's groups in the group file; inSession holds those of the running session.
    std::vector<std::string> inFile = {"alex"};
    std::vector<std::string> inSession = {"alex"};
    // The processes holding the node; programs are the running processes, which running filters by
    // name.
    std::vector<PortHolder> holding;
    std::vector<PortHolder> programs;
    bool rule = true;
    // The answer every probe returns; probes counts the calls so each case can check whether the
    // doctor probed.
    ProbeOutcome answer{ProbeOutcome::Kind::Answered, ""};
    int probes = 0;

    std::vector<DoctorPort> ports() override { return devices; }
    std::string userName() override { return "alex"; }
    // Every node exists here, and only the readWrite flag and the group vary.
    NodeAccess access(const fs::path&) override { return {true, readWrite, group}; }
    std::vector<std::string> groupsOfUser() override { return inFile; }
    std::vector<std::string> sessionGroups() override { return inSession; }
    std::vector<PortHolder> holders(const fs::path&) override { return holding; }
    // Returns the entries of programs whose name is among the names asked for, in the order of
    // programs.
    std::vector<PortHolder> running(const std::vector<std::string>& names) override {
        std::vector<PortHolder> found;
        for (const PortHolder& p : programs) {
            if (std::find(names.begin(), names.end(), p.name) != names.end()) {
                found.push_back(p);
            }
        }
        return found;
    }
    bool udevRuleInstalled() override { return rule; }
    ProbeOutcome probe(const DoctorPort&) override {
        ++probes;
        return answer;
    }
};

}  // namespace

// Prints a Finding as its doctor key followed by each word in brackets, so failed comparisons of
// findings are readable.
void PrintTo(const Finding& f, std::ostream* out) {
    *out << doctorKey(f.what);
    for (const std::string& w : f.words) {
        *out << " [" << w << "]";
    }
}

namespace {

struct Case {
    const char* what;
    std::function<void(TableSystem&)> set;
    std::vector<Finding> expected;  // after the device line
    // Whether the doctor must have called probe exactly once.
    bool probed;
};

TEST(ConnectionDoctor, FindingsTable) {
    // Each case is one system and the findings it must bring; the first case has full access and
    // no holder, so the doctor probes and the badge answers.
    const std::vector<Case> cases = {
        {"a badge answers",
         [](TableSystem&) {},
         {{F::BadgeAnswered, {"COM 1", "/dev/ttyUSB0"}}},
         true},
        {"no answer",
         [](TableSystem& s) {
             s.answer = {ProbeOutcome::Kind::Silent, ""};
         },
         {{F::NoAnswer, {"/dev/ttyUSB0"}}},
         true},
        {"busy, holder hidden",
         [](TableSystem& s) {
             s.answer = {ProbeOutcome::Kind::Busy, ""};
         },
         {{F::InUse, {"/dev/ttyUSB0"}}},
         true},
        {"busy while ModemManager runs as another user",
         [](TableSystem& s) {
             // A busy probe makes the doctor look for running programs; ModemManager is found by
             // name although it is not listed as a holder.
             s.answer = {ProbeOutcome::Kind::Busy, ""};
             s.programs = {{612, "ModemManager"}, {90, "bash"}};
         },
         {{F::HeldByModemManager, {"/dev/ttyUSB0", "612"}}},
         true},
        {"busy, ModemManager runs but the device is marked for it to leave alone; brltty runs",
         [](TableSystem& s) {
             s.answer = {ProbeOutcome::Kind::Busy, ""};
             // With modemManagerIgnores set, ModemManager is passed over and brltty is named
             // instead.
             s.devices[0].device.modemManagerIgnores = true;
             s.programs = {{612, "ModemManager"}, {700, "brltty"}};
         },
         {{F::HeldByBrltty, {"/dev/ttyUSB0", "700"}}},
         true},
        {"open fails",
         [](TableSystem& s) {
             s.answer = {ProbeOutcome::Kind::OpenFailed, "I/O error"};
         },
         {{F::OpenFailed, {"/dev/ttyUSB0", "I/O error"}}},
         true},
        {"not in the group (rule installed, adapter it knows is tagged: seat)",
         [](TableSystem& s) {
             // When the node cannot be read and written the doctor does not probe; a finding on
             // seat access, the rule or the adapter comes first, then one on the group.
             s.readWrite = false;
             s.devices[0].device = tagged(kCh340);
         },
         {{F::NoSeatAccess, {"/dev/ttyUSB0", "dialout"}},
          {F::NotInGroup, {"/dev/ttyUSB0", "dialout", "alex"}}},
         false},
        {"in the group file, not in this session",
         [](TableSystem& s) {
             s.readWrite = false;
             // Being in the group file but not in the session gives GroupNotInSession instead of
             // NotInGroup.
             s.inFile = {"alex", "dialout"};
             s.devices[0].device = tagged(kCh340);
         },
         {{F::NoSeatAccess, {"/dev/ttyUSB0", "dialout"}},
          {F::GroupNotInSession, {"/dev/ttyUSB0", "dialout", "alex"}}},
         false},
        {"rule missing",
         [](TableSystem& s) {
             // Without the rule, RuleMissing names the rule file instead of a seat-access finding.
             s.readWrite = false;
             s.rule = false;
         },
         {{F::RuleMissing, {"/dev/ttyUSB0", kUdevRuleName}},
          {F::NotInGroup, {"/dev/ttyUSB0", "dialout", "alex"}}},
         false},
        {"rule installed, adapter with other IDs",
         [](TableSystem& s) {
             s.readWrite = false;
             // Other IDs make the adapter unknown; the words carry vendor:product, driver and
             // group.
             s.devices[0].device.vendorId = "0403";
             s.devices[0].device.productId = "6015";
             s.devices[0].device.driver = "ftdi_x";
         },
         {{F::UnknownAdapter, {"/dev/ttyUSB0", "0403:6015", "ftdi_x", "dialout"}},
          {F::NotInGroup, {"/dev/ttyUSB0", "dialout", "alex"}}},
         false},
        {"in the group and the session, still refused",
         [](TableSystem& s) {
             s.readWrite = false;
             s.devices[0].device = tagged(kCh340);
             // In the group and in the session, yet refused, the group finding is NoAccess.
             s.inFile = s.inSession = {"alex", "dialout"};
         },
         {{F::NoSeatAccess, {"/dev/ttyUSB0", "dialout"}},
          {F::NoAccess, {"/dev/ttyUSB0", "dialout"}}},
         false},
        {"owned by root alone",
         [](TableSystem& s) {
             s.readWrite = false;
             // For the group root the doctor reports NoAccess, not NotInGroup, although alex is
             // not in that group.
             s.group = "root";
             s.devices[0].device = tagged(kCh340);
         },
         {{F::NoSeatAccess, {"/dev/ttyUSB0", "root"}}, {F::NoAccess, {"/dev/ttyUSB0", "root"}}},
         false},
        {"ModemManager, brltty and another program hold it",
         [](TableSystem& s) {
             // Every holder is named and no probe is made: ModemManager and brltty each have their
             // own finding, and any other program is named with its pid.
             s.holding = {{612, "ModemManager"}, {700, "brltty"}, {4242, "minicom"}};
         },
         {{F::HeldByModemManager, {"/dev/ttyUSB0", "612"}},
          {F::HeldByBrltty, {"/dev/ttyUSB0", "700"}},
          {F::HeldBy, {"/dev/ttyUSB0", "minicom", "4242"}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableSystem system;
        // Each case starts from one adapter at COM 1 before its own changes.
        system.devices = {{1, "COM 1", kCh340}};
        c.set(system);
        const DoctorReport report = examineConnection(system);
        const SerialDeviceInfo& d = system.devices[0].device;
        // Every port opens with a Device line: COM name, node, USB IDs, a dash, driver and by-id
        // link.
        std::vector<Finding> expected{
            {F::Device, {"COM 1", "/dev/ttyUSB0", d.usbIds(), "-", d.driver, d.byId.string()}}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(report.findings, expected);
        EXPECT_EQ(system.probes, c.probed ? 1 : 0);
        // badgeAnswered holds just when the first finding after the Device line is BadgeAnswered.
        EXPECT_EQ(report.badgeAnswered(), c.expected[0].what == F::BadgeAnswered);
    }
}

TEST(ConnectionDoctor, NoDeviceAndSeveralPorts) {
    TableSystem none;
    // No ports give a single NoDevices finding with no words.
    EXPECT_EQ(examineConnection(none).findings, (std::vector<Finding>{{F::NoDevices, {}}}));

    // A virtual badge pinned as COM 3 has a node and nothing else the system knows.
    TableSystem two;
    two.devices = {{1, "COM 1", kCh340}, {3, "COM 3", testing::deviceAt("/dev/pts/7")}};
    two.answer = {ProbeOutcome::Kind::Silent, ""};
    const DoctorReport report = examineConnection(two);
    // Two Device lines, each followed by one NoAnswer, with both ports probed.
    ASSERT_EQ(report.findings.size(), 4u);
    EXPECT_EQ(report.findings[2],
              (Finding{F::Device, {"COM 3", "/dev/pts/7", "-", "-", "-", "-"}}));
    EXPECT_EQ(two.probes, 2);
    EXPECT_FALSE(report.badgeAnswered());
}

// Each problem says its fix as a command with the words filled in; the texts of another language
// are used where they exist, English where not.
TEST(ConnectionDoctor, FixesAreCommandsWithTheirWords) {
    const Finding group{F::NotInGroup, {"/dev/ttyUSB0", "dialout", "alex"}};
    // An empty text function gives the English sentence with the words filled in.
    EXPECT_EQ(sayFinding(group, {}),
              "You may not open /dev/ttyUSB0: it belongs to the group dialout, and the user alex "
              "is not in that group.");
    EXPECT_EQ(sayFix(group, {}), "sudo usermod -aG dialout $USER, then log out and back in");
    EXPECT_EQ(sayFix({F::HeldBy, {"/dev/ttyUSB0", "minicom", "4242"}}, {}),
              "Close minicom, or: kill 4242");
    EXPECT_EQ(sayFix({F::InUse, {"/dev/ttyUSB1"}}, {}),
              "sudo fuser -v /dev/ttyUSB1 names it; close it and try again");
    // A finding that needs no fix gives an empty fix.
    EXPECT_EQ(sayFix({F::BadgeAnswered, {"COM 1", "/dev/ttyUSB0"}}, {}), "");

    const std::map<std::string, std::string> german = {
        {"doctor.notInGroup.fix", "sudo usermod -aG %2 $USER, dann ab- und wieder anmelden"}};
    // Returns the key itself for a key it does not have, and the doctor then uses the English
    // text.
    auto text = [&](std::string_view key) {
        auto it = german.find(std::string(key));
        return it == german.end() ? std::string(key) : it->second;
    };
    // %2 is the second word, dialout.
    EXPECT_EQ(sayFix(group, text), "sudo usermod -aG dialout $USER, dann ab- und wieder anmelden");
    // There is no German text for the finding, so the sentence comes out in English.
    EXPECT_EQ(sayFinding(group, text), sayFinding(group, {}));

    // Every key the doctor uses has an English text.
    for (const std::string& key : doctorTextKeys()) {
        EXPECT_FALSE(englishDoctorText(key).empty()) << key;
    }
}

}  // namespace
}  // namespace varnel
