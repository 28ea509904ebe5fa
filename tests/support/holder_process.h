#pragma once

// A second program that holds a device open, as a terminal program or the modem manager would.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace varnel::testing {

// A child process, named as given, that opens a device (nothing else of the test) and waits to
// be killed.
class HolderProcess {
  public:
    HolderProcess(const std::string& device, const char* name) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Nothing of the test's own descriptors: it holds the far end of its lines.
            for (int fd = 3; fd < 1024; ++fd) {
                if (fd != ready[1]) {
                    ::close(fd);
                }
            }
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::prctl(PR_SET_NAME, name);
            const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
            const char ok = fd >= 0 ? 'y' : 'n';
            [[maybe_unused]] ssize_t n = ::write(ready[1], &ok, 1);
            ::pause();
            ::_exit(0);
        }
        char ok = 0;
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 'y');
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~HolderProcess() { stop(); }
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    int pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

}  // namespace varnel::testing
