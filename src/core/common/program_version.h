#pragma once

namespace varnel {

// The version every program of the system reports (--version), as the build names it.
const char* programVersion();

}  // namespace varnel
