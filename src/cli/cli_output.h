#pragma once

#include <string>
#include <string_view>

#include "exit_status.h"

namespace varnel::cli {

// Writes what a verb prints to standard output, all of it, and says whether it arrived: a full
// disk, a closed descriptor or a pipe whose reader has gone is told on the error stream as
// "varnel-cli VERB: cannot write to standard output: reason" and gives ExitStatus::Failed.
ExitStatus printToStandardOutput(const std::string& verb, std::string_view text);

}  // namespace varnel::cli
