#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "link/port_holders.h"
#include "link/serial_device_source.h"

namespace varnel {

// A port number and the device it stands for, as the connection doctor examines it.
struct DoctorPort {
    int number = 0;           // 1 to 20
    std::string caption;      // "COM 3"
    SerialDeviceInfo device;  // at least its node; USB details when the system knows them
};

// What the system says of a device node for this process.
struct NodeAccess {
    bool exists = true;
    bool readWrite = false;  // this process may open it for reading and writing
    std::string group;       // the node's group ("dialout")
};

// How a probe of a free port went: the badge answers the probe 'T' with 'T'.
struct ProbeOutcome {
    enum class Kind { Answered, Silent, Busy, OpenFailed };
    Kind kind = Kind::Silent;
    std::string reason;  // why it did not open, in words (OpenFailed)
};

// Everything the connection doctor asks the system.  The program asks the real one
// (HostDoctorSystem); tests answer from a table.
class DoctorSystem {
  public:
    virtual ~DoctorSystem() = default;

    // The ports with a device, by number.
    virtual std::vector<DoctorPort> ports() = 0;
    virtual std::string userName() = 0;
    virtual NodeAccess access(const std::filesystem::path& node) = 0;
    // The groups the user is a member of as the system's group file says now.
    virtual std::vector<std::string> groupsOfUser() = 0;
    // The groups this login session has: those it got when it started.
    virtual std::vector<std::string> sessionGroups() = 0;
    // Other processes that hold the device open (as far as they can be seen).
    virtual std::vector<PortHolder> holders(const std::filesystem::path& node) = 0;
    // The processes running under any of these command names, whoever runs them (a process's
    // name is open to every user; which files it holds is not).
    virtual std::vector<PortHolder> running(const std::vector<std::string>& names) = 0;
    // Whether the program's udev rule for badge adapters is installed.
    virtual bool udevRuleInstalled() = 0;
    // Opens the port, sets the badge's line, writes the probe and waits a moment for the answer.
    virtual ProbeOutcome probe(const DoctorPort& port) = 0;
};

// The name of the program's udev rule, and where a package installs it.
inline constexpr const char* kUdevRuleName = "70-varnel-badge.rules";

}  // namespace varnel
