/*
 * Finds the other processes that hold a serial device open, and turns them into the words of the
 * in-use message. findPortHolders stats the device, then walks each numeric /proc entry and stats
 * every descriptor link in its fd folder, comparing the result with the device. A process also
 * holding the master side of the same pseudo-terminal is left out; that match uses the slave's
 * index from ptyIndex and the tty-index line of the master's fdinfo. holderWords flattens the
 * sorted result into the device followed by name/pid pairs.
 */
#include "link/port_holders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>

namespace varnel {

namespace fs = std::filesystem;

namespace {

// Unix98 pseudo-terminal slaves have the majors 136 to 143.
constexpr unsigned kFirstPtyMajor = 136;
constexpr unsigned kLastPtyMajor = 143;

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The index of a pseudo-terminal slave (/dev/pts/N), if the device is one.
std::optional<long> ptyIndex(const fs::path& device, const struct stat& status) {
    if (S_ISCHR(status.st_mode)) {
        const unsigned major = ::major(status.st_rdev);
        if (major >= kFirstPtyMajor && major <= kLastPtyMajor) {
            // Worked example: major 136, minor 3 gives index 3; major 137, minor 5 gives 1 * 256 +
            // 5 = 261.
            return static_cast<long>((major - kFirstPtyMajor) * 256 + ::minor(status.st_rdev));
        }
        return std::nullopt;
    }
    // Not a device node: a path of the same shape stands for one (fixtures).
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(device, ec);
    // If the path cannot be resolved, the path as given is judged by its shape instead.
    const fs::path& p = ec ? device : real;
    if (p.parent_path().filename() == "pts" && allDigits(p.filename().string())) {
        return std::stol(p.filename().string());
    }
    return std::nullopt;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    // Two character devices count as one line when their device numbers match, even through
    // different nodes; anything else must be the same inode on the same filesystem.
    if (S_ISCHR(a.st_mode) || S_ISCHR(b.st_mode)) {
        return S_ISCHR(a.st_mode) && S_ISCHR(b.st_mode) && a.st_rdev == b.st_rdev;
    }
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Only all-digit names are kept, so ".", ".." and non-process entries such as "self" drop out; an
// unreadable folder yields no names.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (allDigits(name)) {
            names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}

// The tty-index of a pseudo-terminal master descriptor, from its fdinfo.
std::optional<long> masterIndex(const fs::path& fdinfo) {
    // A line such as "tty-index:\t3" yields 3; an unreadable file or one without that line yields
    // none.
    std::ifstream in(fdinfo);
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view kKey = "tty-index:";
        if (line.compare(0, kKey.size(), kKey) == 0) {
            std::string value = line.substr(kKey.size());
            value.erase(0, value.find_first_not_of(" \t"));
            if (allDigits(value)) {
                return std::stol(value);
            }
        }
    }
    return std::nullopt;
}

bool isMasterLink(const fs::path& fdLink) {
    char target[256] = {};
    const ssize_t n = readlink(fdLink.c_str(), target, sizeof target - 1);
    if (n <= 0) {
        return false;
    }
    // readlink does not terminate the text, so exactly n bytes are taken; a descriptor whose
    // target ends in "ptmx" was opened through the multiplexer, i.e. is a master side.
    return fs::path(std::string(target, static_cast<std::size_t>(n))).filename() == "ptmx";
}

std::string commandName(const fs::path& processFolder, int pid) {
    std::ifstream in(processFolder / "comm");
    std::string name;
    std::getline(in, name);
    // An unreadable or empty comm falls back to "pid 612"-style text, so the message still names
    // the process.
    return name.empty() ? "pid " + std::to_string(pid) : name;
}

// The multiplexer's device number: major 5 (TTYAUX), minor 2.
constexpr unsigned kMultiplexerMajor = 5;
constexpr unsigned kMultiplexerMinor = 2;

}  // namespace

bool isPtyMultiplexer(const struct stat& status) {
    return S_ISCHR(status.st_mode) && ::major(status.st_rdev) == kMultiplexerMajor &&
           ::minor(status.st_rdev) == kMultiplexerMinor;
}

std::vector<PortHolder> findPortHolders(const fs::path& device, const fs::path& proc, int self) {
    std::vector<PortHolder> holders;
    struct stat wanted {};
    // A device that cannot be stat'ed, or the multiplexer, has no holders, since any process
    // opening the multiplexer gets a terminal of its own.
    if (::stat(device.c_str(), &wanted) != 0 || isPtyMultiplexer(wanted)) {
        return holders;
    }
    const std::optional<long> index = ptyIndex(device, wanted);
    for (const std::string& process : entries(proc)) {
        const int pid = std::stoi(process);
        if (pid == self) {
            continue;
        }
        const fs::path folder = proc / process;
        bool holds = false;
        bool farEnd = false;
        // stat follows each fd link to the open file, so descriptors that are gone or unreadable
        // are skipped rather than failing the walk.
        for (const std::string& fd : entries(folder / "fd")) {
            const fs::path link = folder / "fd" / fd;
            struct stat status {};
            if (::stat(link.c_str(), &status) != 0) {
                continue;
            }
            if (sameFile(status, wanted)) {
                holds = true;
            } else if (index && isMasterLink(link) &&
                       masterIndex(folder / "fdinfo" / fd) == index) {
                farEnd = true;
                // Once a process is known to be the far end it is excluded whatever else it holds,
                // so its remaining descriptors need no look.
                break;
            }
        }
        if (holds && !farEnd) {
            holders.push_back({pid, commandName(folder, pid)});
        }
    }
    // /proc order is not numeric order, so sorting by pid gives a stable message.
    std::sort(holders.begin(), holders.end(),
              [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}

std::vector<std::string> holderWords(const std::string& device,
                                     const std::vector<PortHolder>& holders) {
    // Example: /dev/ttyUSB0 held by ModemManager as pid 612 gives {"/dev/ttyUSB0", "ModemManager",
    // "612"}, the pair layout that sayPortMessage lists for InUseBy.
    std::vector<std::string> words{device};
    for (const PortHolder& h : holders) {
        words.push_back(h.name);
        words.push_back(std::to_string(h.pid));
    }
    return words;
}

}  // namespace varnel
