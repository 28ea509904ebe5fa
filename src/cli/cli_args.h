#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varnel::cli {

// A small option reader: positional arguments, "--flag" switches and "--name VALUE" options
// (an option may repeat and may take more than one value, as "--text N TEXT").
class CliArgs {
  public:
    explicit CliArgs(std::vector<std::string> args) : args_(std::move(args)) {}

    // Removes and returns the next n values after the first occurrence of --name, or nothing
    // when --name is absent.  Sets error() when --name lacks values.  For options that may
    // repeat; call it until it gives nothing.
    std::optional<std::vector<std::string>> take(const std::string& name, int n = 1);
    // An option that may be given once: its value, or nothing when it is absent.  Sets error()
    // ("--name given twice") when it is there more than once.
    std::optional<std::string> takeOne(const std::string& name);
    bool takeFlag(const std::string& name);
    // Sets error() to "what given twice" (for a repeatable option given twice for one key, as
    // "--text 1"); returns false then.
    bool once(std::vector<std::string>& seen, const std::string& what);
    // What is left after the options were taken; an unknown "--x" is an error.
    std::vector<std::string> positional();

    const std::string& error() const { return error_; }

  private:
    void refuseRepeat(const std::string& name);

    std::vector<std::string> args_;
    std::string error_;
};

// A whole number within low..high, written in decimal, or in hexadecimal or octal with the
// prefixes of C ("0x20", "040"); nothing for anything else.
std::optional<long> parseNumber(const std::string& s, long low, long high);

}  // namespace varnel::cli
