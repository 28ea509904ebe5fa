#pragma once

#include <filesystem>
#include <optional>

namespace varnel {

// The user's home folder: $HOME when it is an absolute path, else the one the user database
// gives; nothing when there is none.
std::optional<std::filesystem::path> homeFolder();

// The program's folder for files that may be lost without harm to settings, such as the
// recovery copies of saves: $XDG_CACHE_HOME/varnel, or ~/.cache/varnel when the variable is not
// set (a relative value is not valid and is ignored, as the base-directory rules say); nothing
// without a home folder.
std::optional<std::filesystem::path> userCacheFolder();

}  // namespace varnel
