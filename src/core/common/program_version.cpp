/*
 * Gives the build's version string, and reformats it for the About box with a two-digit minor
 * number.
 */
#include "common/program_version.h"

#include <string_view>

namespace varnel {

const char* programVersion() {
    return VARNEL_VERSION;
}

// "6" gives "6.00", "6.1.2" gives "6.01", and "6.10" stays "6.10"; anything after a second dot is
// dropped.
std::string aboutVersion() {
    const std::string_view version = programVersion();
    const std::size_t dot = version.find('.');
    if (dot == std::string_view::npos) {
        return std::string(version) + ".00";
    }
    const std::size_t end = version.find('.', dot + 1);
    std::string minor(version.substr(dot + 1, end == std::string_view::npos ? end : end - dot - 1));
    if (minor.size() < 2) {
        minor.insert(0, 2 - minor.size(), '0');
    }
    return std::string(version.substr(0, dot)) + "." + minor;
}

}  // namespace varnel
