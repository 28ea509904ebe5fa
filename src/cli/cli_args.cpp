/*
 * Reads options by taking them out of one argument vector: take, takeOne and takeFlag each erase
 * what they find, so the order in which a verb asks decides what is left. positional() belongs
 * last, when only unclaimed words remain. Only the first problem is kept in error_, because later
 * ones never overwrite it, and once records its keys in a vector the caller owns.
 */
#include "cli_args.h"

#include <algorithm>
#include <exception>

namespace varnel::cli {

std::optional<std::vector<std::string>> CliArgs::take(const std::string& name, int n) {
    auto it = std::find(args_.begin(), args_.end(), name);
    if (it == args_.end()) {
        return std::nullopt;
    }
    auto first = it + 1;
    // With args {"--text", "3"}, take("--text", 2) finds one value where two are needed, so the
    // option and everything after it are dropped and none of it is reported again as unknown.
    if (args_.end() - first < n) {
        error_ = name + " needs " + std::to_string(n) + (n == 1 ? " value" : " values");
        args_.erase(it, args_.end());
        return std::nullopt;
    }
    std::vector<std::string> values(first, first + n);
    args_.erase(it, first + n);
    return values;
}

std::optional<std::string> CliArgs::takeOne(const std::string& name) {
    auto v = take(name, 1);
    if (!v) {
        return std::nullopt;
    }
    // Only the first occurrence was taken, so any copy still in the vector is a repeat.
    refuseRepeat(name);
    return v->front();
}

bool CliArgs::takeFlag(const std::string& name) {
    auto it = std::find(args_.begin(), args_.end(), name);
    if (it == args_.end()) {
        return false;
    }
    args_.erase(it);
    refuseRepeat(name);
    return true;
}

bool CliArgs::once(std::vector<std::string>& seen, const std::string& what) {
    if (std::find(seen.begin(), seen.end(), what) != seen.end()) {
        if (error_.empty()) {
            error_ = what + " given twice";
        }
        return false;
    }
    seen.push_back(what);
    return true;
}

void CliArgs::refuseRepeat(const std::string& name) {
    auto again = std::find(args_.begin(), args_.end(), name);
    if (again == args_.end()) {
        return;
    }
    if (error_.empty()) {
        error_ = name + " given twice";
    }
    // Taken away, so that it is not told again as an unknown option.
    while (again != args_.end()) {
        args_.erase(again);
        again = std::find(args_.begin(), args_.end(), name);
    }
}

std::vector<std::string> CliArgs::positional() {
    for (const auto& a : args_) {
        // Only a word longer than two characters that starts with "--" counts as an option, so
        // "--" alone and "-x" come back as positional words.
        if (a.size() > 2 && a.rfind("--", 0) == 0 && error_.empty()) {
            error_ = "unknown option " + a;
        }
    }
    return args_;
}

std::optional<long> parseNumber(const std::string& s, long low, long high) {
    if (s.empty()) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        // Base 0 follows the C prefixes, and the used count rejects trailing text: "08" stops
        // after "0" and gives nothing. A value out of the range of long throws and is caught
        // below.
        const long v = std::stol(s, &used, 0);
        if (used != s.size() || v < low || v > high) {
            return std::nullopt;
        }
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace varnel::cli
