#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "link/doctor_system.h"
#include "link/port_map.h"

namespace varnel {

// The connection doctor's questions, answered by this machine: the port numbers as the program
// maps them (pins included, so a virtual badge counts), the device manager's details, the
// group database and this process's groups, /proc for the holders, the udev rule folders, and
// the ports themselves for the probe.
class HostDoctorSystem : public DoctorSystem {
  public:
    // Where udev looks for rules, in its order.
    static std::vector<std::filesystem::path> udevRuleFolders();

    explicit HostDoctorSystem(PortMap map, SerialDeviceSource* source = nullptr,
                              std::vector<std::filesystem::path> ruleFolders = udevRuleFolders());
    ~HostDoctorSystem() override;

    std::vector<DoctorPort> ports() override;
    std::string userName() override;
    NodeAccess access(const std::filesystem::path& node) override;
    std::vector<std::string> groupsOfUser() override;
    std::vector<std::string> sessionGroups() override;
    std::vector<PortHolder> holders(const std::filesystem::path& node) override;
    std::vector<PortHolder> running(const std::vector<std::string>& names) override;
    bool udevRuleInstalled() override;
    ProbeOutcome probe(const DoctorPort& port) override;

  private:
    PortMap map_;
    std::unique_ptr<SerialDeviceSource> ownSource_;
    SerialDeviceSource* source_;
    std::vector<std::filesystem::path> ruleFolders_;
};

}  // namespace varnel
