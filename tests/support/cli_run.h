#pragma once

// Runs a program to its end and keeps its exit status, what it printed and how long it took.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace varnel::testing {

struct CliRun {
    // The exit status; -1 when the program did not end by itself (a signal, the time limit) or
    // could not be started.
    int status = -1;
    std::string out;
    std::string err;
    double seconds = 0;  // from the start to the end, on the wall clock
    bool timedOut = false;
    long maxRssKb = 0;  // the most memory the program held at once (resident, in KiB)
};

// Where a program's standard output goes.
enum class StandardOutput {
    Kept,               // a file, whose content becomes CliRun::out
    Full,               // /dev/full: every write fails with "No space left on device"
    Closed,             // no descriptor 1 at all
    PipeWithoutReader,  // a pipe whose reading end is closed
};

struct CliOptions {
    // Standard input: a plain file with this content, never a terminal.
    std::string input;
    // Variables set for the program, on top of the test's own environment.
    std::vector<std::pair<std::string, std::string>> env;
    // After this long the program is killed and the run counts as failed.
    int timeoutMs = 120000;
    // Sends this signal once, this long after the start (as a user's Ctrl+C would); none when
    // negative.
    int signalAfterMs = -1;
    int signal = SIGINT;
    StandardOutput output = StandardOutput::Kept;
};

namespace cli_run_detail {

inline std::vector<std::string> environmentWith(
    const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> all;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const auto& [name, value] : extra) {
            replaced = replaced || entry.compare(0, name.size() + 1, name + "=") == 0;
        }
        if (!replaced) {
            all.push_back(entry);
        }
    }
    for (const auto& [name, value] : extra) {
        all.push_back(name + "=" + value);
    }
    return all;
}

inline std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace cli_run_detail

// Runs exe (a path, or a bare name looked up on PATH) with args.  Standard output and error go
// through files, so a program that prints a lot never blocks on a full pipe.
inline CliRun runProgram(const std::filesystem::path& exe, const std::vector<std::string>& args,
                         const CliOptions& options = {}) {
    using Clock = std::chrono::steady_clock;
    TempFolder streams;
    const std::filesystem::path in = streams / "in";
    const std::filesystem::path out = streams / "out";
    const std::filesystem::path err = streams / "err";
    writeFile(in, options.input);

    std::vector<std::string> argStrings{exe.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv = cli_run_detail::pointersTo(argStrings);
    std::vector<std::string> envStrings = cli_run_detail::environmentWith(options.env);
    std::vector<char*> envp = cli_run_detail::pointersTo(envStrings);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    int pipeEnds[2] = {-1, -1};
    switch (options.output) {
        case StandardOutput::Kept:
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
            break;
        case StandardOutput::Full:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
        case StandardOutput::Closed:
            posix_spawn_file_actions_addclose(&actions, 1);
            break;
        case StandardOutput::PipeWithoutReader:
            if (pipe2(pipeEnds, O_CLOEXEC) == 0) {
                ::close(pipeEnds[0]);
                posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
            }
            break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    CliRun run;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(options.timeoutMs);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) {
        ::close(pipeEnds[1]);
    }
    if (spawned != 0) {
        run.err = "cannot start " + exe.string() + ": " + std::strerror(spawned);
        return run;
    }
    int raw = 0;
    bool ended = false;
    bool signalled = false;
    for (;;) {
        if (!signalled && options.signalAfterMs >= 0 &&
            Clock::now() >= start + std::chrono::milliseconds(options.signalAfterMs)) {
            kill(pid, options.signal);
            signalled = true;
        }
        struct rusage usage {};
        const pid_t waited = wait4(pid, &raw, WNOHANG, &usage);
        if (waited == pid) {
            ended = true;
            run.maxRssKb = usage.ru_maxrss;
            break;
        }
        if (waited < 0 && errno != EINTR) {
            break;
        }
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.status = ended && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = fileText(out);
    run.err = fileText(err);
    return run;
}

}  // namespace varnel::testing
