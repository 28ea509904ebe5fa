#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace varnel {

// A process that has a serial device open.
struct PortHolder {
    int pid = 0;
    std::string name;  // its command name, as /proc/<pid>/comm gives it
};

// Whether a device is the pseudo-terminal multiplexer (/dev/ptmx, /dev/pts/ptmx): each open of
// it makes a terminal of its own, so nobody who has it open shares a line with anybody else.
bool isPtyMultiplexer(const struct stat& status);

// The other processes that have a device open, as far as this user may see them (through
// /proc/<pid>/fd; processes of other users are usually hidden).  Left out are the process given
// as self, and a process that holds the master side of the same pseudo-terminal: that is the far
// end of the line (a virtual badge, a test peer), whatever else of the line it keeps open.  The
// multiplexer has no holders.  Sorted by process id.
std::vector<PortHolder> findPortHolders(const std::filesystem::path& device,
                                        const std::filesystem::path& proc = "/proc", int self = -1);

// The words of the message that the device is in use by these programs (PortMessage::InUseBy):
// "/dev/ttyUSB0 is in use by ModemManager (pid 612): close that program and try again.", with a
// hint for the programs known to take serial adapters on their own.
std::vector<std::string> holderWords(const std::string& device,
                                     const std::vector<PortHolder>& holders);

}  // namespace varnel
