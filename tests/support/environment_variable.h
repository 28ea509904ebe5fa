#pragma once

// An environment variable set for the rest of a scope, and put back as it was at the end.

#include <stdlib.h>

#include <optional>
#include <string>

namespace varnel::testing {

class EnvironmentVariable {
  public:
    // Sets `name` to `value`; nothing unsets it.
    EnvironmentVariable(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
        if (const char* was = std::getenv(name_.c_str())) {
            before_ = was;
        }
        set(value);
    }
    ~EnvironmentVariable() { set(before_); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace varnel::testing
