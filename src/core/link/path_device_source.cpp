/*
 * Keeps those given paths that stat as character devices, in their given order, each as a
 * SerialDeviceInfo with only its node set; a missing path or one that is not a character device
 * drops out.
 */
#include "link/path_device_source.h"

#include <sys/stat.h>

namespace varnel {

std::vector<SerialDeviceInfo> PathDeviceSource::devices() {
    std::vector<SerialDeviceInfo> present;
    for (const std::filesystem::path& path : paths_) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode)) {
            SerialDeviceInfo device;
            device.node = path;
            present.push_back(std::move(device));
        }
    }
    return present;
}

}  // namespace varnel
