// varnel-badge: a badge on a pseudo-terminal.  It answers the probe, takes the records a sender
// writes, checks every address and checksum, keeps the badge memory, and writes the memory and a
// report of what arrived and when.

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "badge_protocol.h"
#include "badge_report.h"
#include "common/program_version.h"

namespace {

using varnel::badge::BadgeProtocol;
using varnel::badge::Session;

const char* kUsage =
    "usage: varnel-badge --link PATH [--once] [--dump IMAGE.bin] [--report FILE.json]\n"
    "                    [--reply BYTE | --silent] [--baud RATE]\n"
    "       varnel-badge --version\n"
    "  Creates a pseudo-terminal that behaves as a badge and makes PATH a symbolic link to it.\n"
    "  --once      exit after the first end record, once the sender has closed the line (status\n"
    "              0 when every check passed, 3 if not)\n"
    "  --dump      write the 32768-byte badge memory there after each transfer and at exit\n"
    "  --report    write a JSON report of every packet (address, checksum, pause) there\n"
    "  --reply     answer the probe 'T' with this byte (a character, decimal or 0xNN)\n"
    "  --silent    do not answer the probe\n"
    "  --baud      take bytes no faster than a line at this rate would bring them (ten bits a\n"
    "              byte), answer when the probe has fully arrived, and report each pause as\n"
    "              the line shows it: from the last stop bit to the next start bit\n"
    "  Where the system allows it, the badge runs with real-time priority, so that it answers\n"
    "  the probe within the sender's 10 ms on a busy machine too, as a real badge does.\n";

struct Options {
    std::string link;
    bool once = false;
    std::string dump;
    std::string report;
    std::optional<std::uint8_t> reply = static_cast<std::uint8_t>('T');
    int baud = 0;  // 0: bytes are taken as they arrive
};

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 's';
    // A full pipe already holds a wake-up; nothing else can be done in a signal handler.
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &c, 1);
}

std::optional<std::uint8_t> parseByte(const std::string& text) {
    if (text.size() == 1) {
        return static_cast<std::uint8_t>(text[0]);
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < 0 || value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    bool replyGiven = false;
    bool silent = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "varnel-badge: %s needs a value\n", arg.c_str());
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--link" || arg == "--dump" || arg == "--report" || arg == "--reply" ||
            arg == "--baud") {
            std::optional<std::string> v = value();
            if (!v) {
                return std::nullopt;
            }
            if (arg == "--link") {
                o.link = *v;
            } else if (arg == "--dump") {
                o.dump = *v;
            } else if (arg == "--report") {
                o.report = *v;
            } else if (arg == "--baud") {
                char* end = nullptr;
                const long rate = std::strtol(v->c_str(), &end, 10);
                if (end == v->c_str() || *end != '\0' || rate < 300 || rate > 4000000) {
                    std::fprintf(stderr,
                                 "varnel-badge: --baud takes a rate from 300 to 4000000, "
                                 "not '%s'\n",
                                 v->c_str());
                    return std::nullopt;
                }
                o.baud = static_cast<int>(rate);
            } else {
                o.reply = parseByte(*v);
                replyGiven = true;
                if (!o.reply) {
                    std::fprintf(stderr, "varnel-badge: --reply takes one byte, not '%s'\n",
                                 v->c_str());
                    return std::nullopt;
                }
            }
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--version") {
            std::printf("varnel-badge %s\n", varnel::programVersion());
            std::exit(0);
        } else if (arg == "--once") {
            o.once = true;
        } else if (arg == "--silent") {
            silent = true;
            o.reply.reset();
        } else {
            std::fprintf(stderr, "varnel-badge: unknown argument '%s'\n", arg.c_str());
            return std::nullopt;
        }
    }
    if (o.link.empty()) {
        std::fprintf(stderr, "varnel-badge: --link PATH is required\n");
        return std::nullopt;
    }
    if (replyGiven && silent) {
        std::fprintf(stderr, "varnel-badge: --reply and --silent exclude each other\n");
        return std::nullopt;
    }
    return o;
}

bool writeFile(const std::string& path, const void* data, std::size_t size) {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

void makeRaw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        cfsetispeed(&t, B38400);
        cfsetospeed(&t, B38400);
        tcsetattr(fd, TCSANOW, &t);
    }
}

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps until a moment of nowMs()'s clock.
void sleepUntilMs(double atMs) {
    using namespace std::chrono;
    const auto at = steady_clock::time_point(
        duration_cast<steady_clock::duration>(duration<double, std::milli>(atMs)));
    const auto ns = duration_cast<nanoseconds>(at.time_since_epoch()).count();
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(ns / 1000000000);
    deadline.tv_nsec = static_cast<long>(ns % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

// Points path at target, replacing only a link that an earlier badge left behind.
bool placeLink(const std::string& path, const std::string& target) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        std::fprintf(stderr, "varnel-badge: %s exists and is not a symbolic link\n", path.c_str());
        return false;
    }
    const std::string temporary = path + ".new-" + std::to_string(getpid());
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0 ||
        rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "varnel-badge: cannot link %s: %s\n", path.c_str(),
                     std::strerror(errno));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

void removeLink(const std::string& path, const std::string& target) {
    char current[512] = {};
    const ssize_t n = readlink(path.c_str(), current, sizeof current - 1);
    if (n > 0 && target == std::string(current, static_cast<std::size_t>(n))) {
        unlink(path.c_str());
    }
}

class Badge {
  public:
    explicit Badge(const Options& options)
        : options_(options),
          byteMs_(options.baud > 0 ? 10 * 1000.0 / options.baud : 0),
          protocol_(options.reply, byteMs_) {}

    // How many bytes a line at the set rate can have brought by nowMs; unlimited without one.
    std::size_t bytesDue(double atMs, std::size_t room) const {
        if (byteMs_ <= 0) {
            return room;
        }
        const double since = atMs - lineFreeMs_;
        const double due = since <= 0 ? 1 : since / byteMs_ + 1;
        return std::min(room, static_cast<std::size_t>(due));
    }
    // When the line has brought every byte taken so far.
    double lineFreeMs() const { return lineFreeMs_; }

    void saveOutputs(bool withUnfinished) {
        if (!options_.dump.empty()) {
            writeFile(options_.dump, protocol_.memory().data(), protocol_.memory().size());
        }
        if (!options_.report.empty()) {
            const Session& current = protocol_.session();
            const bool started = current.probes || current.leadIns || !current.letters.empty() ||
                                 !current.packets.empty() || !current.unexpected.empty() ||
                                 current.truncatedRecords;
            const std::string json = varnel::badge::reportJson(
                finished_, withUnfinished && started ? &current : nullptr);
            writeFile(options_.report, json.data(), json.size());
        }
    }

    // Takes what arrived at atMs; true when a transfer has ended.  On a line with a rate, each
    // byte is complete one byte time after the one before it at the earliest, and an answer
    // goes out when the byte it answers is complete.
    bool take(const std::uint8_t* bytes, std::size_t count, double atMs, int master) {
        bool ended = false;
        for (std::size_t i = 0; i < count; ++i) {
            double at = atMs;
            if (byteMs_ > 0) {
                at = std::max(atMs, lineFreeMs_ + byteMs_);
                lineFreeMs_ = at;
            }
            BadgeProtocol::Step step = protocol_.feed(bytes[i], at);
            if (step.answer) {
                if (at > nowMs()) {
                    sleepUntilMs(at);
                }
                const std::uint8_t answer = *step.answer;
                // An answer the sender no longer reads is lost, as on a real line.
                [[maybe_unused]] ssize_t n = write(master, &answer, 1);
            }
            if (step.sessionEnded) {
                finished_.push_back(protocol_.takeSession());
                lastOk_ = finished_.back().ok();
                saveOutputs(false);
                ended = true;
            }
        }
        return ended;
    }

    bool lastOk() const { return lastOk_; }
    void lineEnded() { protocol_.lineEnded(); }

  private:
    const Options& options_;
    double byteMs_;
    double lineFreeMs_ = 0;
    BadgeProtocol protocol_;
    std::vector<Session> finished_;
    bool lastOk_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Wake-ups on time: the default timer slack would blur the times a line with a rate gives.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // A badge answers the probe at once and reads its line as the bytes come.  On a busy machine
    // an ordinary process wakes late: the sender's 10 ms for the answer would run out (about one
    // probe in five beside two busy loops), and a line with a rate would show pauses shorter
    // than the ones on it.  Where the system allows it, the badge runs before ordinary programs
    // (it sleeps nearly all the time).
    sched_param priority{};
    priority.sched_priority = 1;
    sched_setscheduler(0, SCHED_FIFO, &priority);

    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char slaveName[256] = {};
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, slaveName, sizeof slaveName) != 0) {
        std::fprintf(stderr, "varnel-badge: no pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    // Holding the other side open ourselves keeps the line up while a sender closes and reopens
    // it between attempts.
    const int keeper = open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keeper < 0) {
        std::fprintf(stderr, "varnel-badge: cannot open %s: %s\n", slaveName, std::strerror(errno));
        return 1;
    }
    makeRaw(keeper);
    makeRaw(master);

    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    Badge badge(*options);
    badge.saveOutputs(false);
    if (!placeLink(options->link, slaveName)) {
        return 1;
    }
    std::printf("varnel-badge: %s -> %s\n", options->link.c_str(), slaveName);
    std::fflush(stdout);

    int status = 0;
    double lastActivity = nowMs();
    // Bytes left in the queue by the last read, and when they were known to be there.
    std::size_t leftover = 0;
    double leftoverSince = 0;
    // With --once, after the end record: the badge stays on the line until the sender has let
    // go of it (at most kLetGoMs), as a real badge would, so that no sender sees its line hang
    // up while its last bytes are still on their way.
    int keeperFd = keeper;
    double endedAt = -1;
    constexpr double kLetGoMs = 2000;
    for (;;) {
        pollfd waiting[2] = {{master, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
        const int ready = poll(waiting, 2, endedAt < 0 ? 1000 : 50);
        if (ready < 0 && errno != EINTR) {
            std::fprintf(stderr, "varnel-badge: %s\n", std::strerror(errno));
            status = 1;
            break;
        }
        if (ready > 0 && (waiting[1].revents & POLLIN) != 0) {
            // Asked to stop: what the sender wrote before has arrived and counts, however late
            // this process got round to reading it.
            if (endedAt < 0) {
                int queued = 0;
                ioctl(master, FIONREAD, &queued);
                std::vector<std::uint8_t> rest(static_cast<std::size_t>(std::max(queued, 0)));
                const ssize_t n = rest.empty() ? 0 : read(master, rest.data(), rest.size());
                if (n > 0) {
                    badge.take(rest.data(), static_cast<std::size_t>(n), nowMs(), master);
                }
            }
            break;
        }
        if (endedAt >= 0) {
            // The sender has closed its side (the master hangs up once no one has the line
            // open), or it takes too long to.
            if ((ready > 0 && (waiting[0].revents & POLLHUP) != 0) ||
                nowMs() - endedAt > kLetGoMs) {
                break;
            }
            if (ready > 0 && (waiting[0].revents & POLLIN) != 0) {
                std::uint8_t ignored[256];
                [[maybe_unused]] const ssize_t n = read(master, ignored, sizeof ignored);
            }
            continue;
        }
        if (ready > 0 && (waiting[0].revents & POLLIN) != 0) {
            std::uint8_t buffer[4096];
            // What the line has not brought yet stays in the terminal's queue.  Bytes that were
            // left there last time had arrived by then: they count from then, not from this
            // read, however late this read wakes.
            const double before = nowMs();
            int queued = 0;
            ioctl(master, FIONREAD, &queued);
            const ssize_t n = read(master, buffer, badge.bytesDue(before, sizeof buffer));
            const double at = nowMs();
            if (n > 0) {
                lastActivity = at;
                const std::size_t known = std::min(leftover, static_cast<std::size_t>(n));
                bool ended = badge.take(buffer, known, leftoverSince, master);
                ended =
                    badge.take(buffer + known, static_cast<std::size_t>(n) - known, at, master) ||
                    ended;
                leftover = queued > n ? static_cast<std::size_t>(queued - n) : 0;
                leftoverSince = before;
                if (ended && options->once) {
                    status = badge.lastOk() ? 0 : 3;
                    endedAt = nowMs();
                    close(keeperFd);
                    keeperFd = -1;
                    continue;
                }
                if (badge.lineFreeMs() > nowMs()) {
                    sleepUntilMs(badge.lineFreeMs());
                }
            }
        } else if (nowMs() - lastActivity > 1000) {
            // A sender that died with the line in exclusive mode would lock out the next one.
            ioctl(keeperFd, TIOCNXCL, nullptr);
            lastActivity = nowMs();
        }
    }
    removeLink(options->link, slaveName);
    badge.lineEnded();
    badge.saveOutputs(true);
    if (keeperFd >= 0) {
        close(keeperFd);
    }
    close(master);
    return status;
}
