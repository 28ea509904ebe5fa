#pragma once

// How the writers of common/ word their failures: "cannot write PATH: REASON".

#include <cerrno>
#include <string>
#include <system_error>

#include "common/error.h"

namespace varnel {

inline constexpr const char* kReadOnlyReason = "the file is read-only";

inline Error writeFailure(const std::string& shown, ErrorKind kind, const std::string& reason) {
    return Error::make(kind, shown, "cannot write " + shown + ": " + reason, reason);
}

// From the system's error number.
inline Error writeFailure(const std::string& shown, int error) {
    const ErrorKind kind =
        error == EACCES || error == EPERM ? ErrorKind::NoPermission : ErrorKind::IoError;
    return writeFailure(shown, kind, std::generic_category().message(error));
}

}  // namespace varnel
