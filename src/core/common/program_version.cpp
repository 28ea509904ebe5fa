#include "common/program_version.h"

namespace varnel {

const char* programVersion() {
    return VARNEL_VERSION;
}

}  // namespace varnel
