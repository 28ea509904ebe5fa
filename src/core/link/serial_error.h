#pragma once

#include "common/error.h"

namespace varnel {

// A serial port's failures are the core's one error type: the subject is the device ("COM 3"
// when no device stands for the port), the explanation one line that says why and what to do.
using SerialErrorKind = ErrorKind;
using SerialError = Error;

}  // namespace varnel
