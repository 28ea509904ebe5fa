#pragma once

#include <string>

namespace varnel {

// The version every program of the system reports (--version), as the build names it.
const char* programVersion();

// The version as the editor's About box states it: the minor number in two digits, "6.00" for
// the build's "6.0", "6.01" for "6.1".
std::string aboutVersion();

}  // namespace varnel
