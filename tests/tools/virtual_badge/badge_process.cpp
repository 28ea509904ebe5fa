/*
 * Runs the badge program as a child process for one test and reads the JSON report it writes. The
 * constructor forks and execs the program with --link and the extra arguments, then polls every 10
 * ms, up to 500 times, until the link path appears as a symlink, keeping its target and marking
 * the process started. stop and waitForExit both reap the child and set the pid to -1, so the
 * destructor's stop does nothing once either has succeeded. waitForSessions re-reads the report
 * through readReport until enough sessions are marked complete.
 */
#include "tools/virtual_badge/badge_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

#include "support/temp_folder.h"

namespace varnel::testing {

namespace fs = std::filesystem;

BadgeProcess::BadgeProcess(const fs::path& link, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {std::string(VARNEL_PROGRAM_DIR) + "/varnel-badge", "--link",
                                     link.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // argv points into the strings of args, so args must stay alive until execv has run; both live
    // in this constructor.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // When fork fails pid_ is -1, the wait loop below never runs and started_ stays false.
    pid_ = fork();
    if (pid_ == 0) {
        // The badge goes with the test, even when the test dies without cleaning up.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_WRONLY);
        // Only standard output goes to /dev/null; standard error still reaches the test's
        // terminal.
        dup2(null, 1);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit ends the child without running the cleanup it
        // inherited from the test process.
        _exit(127);
    }
    for (int i = 0; i < 500 && pid_ > 0; ++i) {
        std::error_code ec;
        // The error_code overloads keep a link that is not there yet from throwing; symlink_status
        // looks at the link itself, not at the pseudo-terminal behind it.
        if (fs::is_symlink(fs::symlink_status(link, ec))) {
            started_ = true;
            device_ = fs::read_symlink(link, ec);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

BadgeProcess::~BadgeProcess() {
    stop();
}

int BadgeProcess::stop() {
    if (pid_ <= 0) {
        return -1;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A badge ended by the signal rather than by exiting gives -1, the same value as a badge that
    // was not running.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int BadgeProcess::waitForExit(int timeoutMs) {
    // The time is counted in 10 ms sleeps, not measured; when the badge does not end, pid_ stays
    // set, so the destructor still stops it.
    for (int waited = 0; pid_ > 0 && waited < timeoutMs; waited += 10) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

QJsonObject readReport(const fs::path& file) {
    std::vector<std::uint8_t> bytes = fileBytes(file);
    QByteArray text(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
    return QJsonDocument::fromJson(text).object();
}

QJsonObject waitForSessions(const fs::path& file, int n, int timeoutMs) {
    QJsonObject report;
    // On timeout the last report read is returned anyway, so callers see however many sessions it
    // holds.
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        report = readReport(file);
        int finished = 0;
        for (const auto& s : report.value("sessions").toArray()) {
            // Sessions still in progress are in the array but do not count.
            finished += s.toObject().value("complete").toBool() ? 1 : 0;
        }
        if (finished >= n) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return report;
}

}  // namespace varnel::testing
