// varnel-cli doctor: examines the way to the badge and says what to fix.

#include <iostream>
#include <string>
#include <vector>

#include "cli_args.h"
#include "cli_output.h"
#include "cli_verbs.h"
#include "common/program_folder.h"
#include "exit_status.h"
#include "link/connection_doctor.h"
#include "link/host_doctor_system.h"
#include "link/port_map.h"

namespace varnel::cli {
namespace {

constexpr const char* kUsage =
    "doctor\n"
    "      examines every serial port: the device with its USB IDs, driver and stable path;\n"
    "      whether this user may open it and, if not, why; who holds it; then whether a badge\n"
    "      answers on each free port.  Each problem comes with its fix.\n"
    "      exit 0 a badge answered, 1 none did, 2 the command line is wrong";
constexpr const char* kPrefix = "varnel-cli doctor: ";

// The report as the terminal shows it: each device, then what was found of it, indented, each
// problem followed by its fix.
std::string reportText(const DoctorReport& report) {
    // Facts are printed at the margin, and good and problem findings are indented beneath them.
    // The exception is the NoDevices problem and its fix, which stay at the margin.
    std::string out;
    for (const Finding& f : report.findings) {
        const std::string said = sayFinding(f, {});
        switch (f.kind()) {
            case FindingKind::Fact:
                out += said + "\n";
                break;
            case FindingKind::Good:
                out += "  ok: " + said + "\n";
                break;
            case FindingKind::Problem:
                out += (f.what == DoctorFinding::NoDevices ? "problem: " : "  problem: ") + said +
                       "\n";
                // The fix line is written only when sayFix gives some text.
                if (const std::string fix = sayFix(f, {}); !fix.empty()) {
                    out += (f.what == DoctorFinding::NoDevices ? "fix: " : "  fix: ") + fix + "\n";
                }
                break;
        }
    }
    return out;
}

ExitStatus runDoctor(const std::vector<std::string>& argv) {
    CliArgs args(argv);
    const std::vector<std::string> rest = args.positional();
    // Doctor takes no positional arguments. A parse error or any stray argument prints the error,
    // if there is one, then the usage, and gives NotDone.
    if (!args.error().empty() || !rest.empty()) {
        std::cerr << kPrefix << (args.error().empty() ? "" : args.error() + "\n")
                  << "usage: varnel-cli " << kUsage << "\n";
        return ExitStatus::NotDone;
    }
    HostDoctorSystem system{PortMap(runningProgramFolder())};
    const DoctorReport report = examineConnection(system);
    // The report is printed before the verdict, so it is shown even when no badge answered. A
    // failed write to standard output ends the verb with that write's status.
    if (const ExitStatus printed = printToStandardOutput("doctor", reportText(report));
        printed != ExitStatus::Done) {
        return printed;
    }
    // The verb exits with 1 when no badge answered, however many ports were examined.
    if (!report.badgeAnswered()) {
        std::cerr << kPrefix << "no badge answered\n";
        return ExitStatus::Failed;
    }
    return ExitStatus::Done;
}

// Registers doctor at start-up, so main can find it by name in the registry.
const VerbRegistration registration("doctor", {kUsage, runDoctor});

}  // namespace
}  // namespace varnel::cli
