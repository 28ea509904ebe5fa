/*
 * Gives each ErrorKind the spelling of its enumerator, for logs and tests.
 */
#include "common/error.h"

namespace varnel {

const char* errorKindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::None:
            return "None";
        case ErrorKind::NoSuchPort:
            return "NoSuchPort";
        case ErrorKind::NoPermission:
            return "NoPermission";
        case ErrorKind::Busy:
            return "Busy";
        case ErrorKind::IoError:
            return "IoError";
        case ErrorKind::ReadOnly:
            return "ReadOnly";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "?";
}

}  // namespace varnel
