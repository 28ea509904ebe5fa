#pragma once

// Runs part of a test as a user who is not the superuser.  The superuser may write everywhere,
// so what a folder's permissions do shows only when someone else runs: under root the part runs
// in a child process as "nobody", otherwise in a child process as the test's own user.  The
// child prints its own failed expectations; the call is false when there were any.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace varnel::testing {

inline constexpr uid_t kNobody = 65534;

inline bool runUnprivileged(const std::function<void()>& part) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "cannot start a child process";
        return false;
    }
    if (pid == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            std::fputs("cannot become nobody\n", stderr);
            ::_exit(3);
        }
        part();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Lets every user into a folder a test made (the temporary folders are the test user's alone).
inline void openToEveryone(const std::filesystem::path& folder) {
    std::filesystem::permissions(folder, std::filesystem::perms::all);
}

// Makes a folder read-only for the rest of a scope, and writable again at its end so it can be
// removed.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        namespace fs = std::filesystem;
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    }
    ~ReadOnlyFolder() {
        std::error_code ec;
        std::filesystem::permissions(folder_, std::filesystem::perms::all, ec);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  private:
    std::filesystem::path folder_;
};

}  // namespace varnel::testing
