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

// The program's folder for what should outlive a crash but is no setting, such as the journals
// of unsaved work: $XDG_STATE_HOME/varnel, or ~/.local/state/varnel when the variable is not set
// (a relative value is ignored); nothing without a home folder.
std::optional<std::filesystem::path> userStateFolder();

// The private folder of the user in the system's temporary files, for when the folders above
// cannot be made: ${TMPDIR:-/var/tmp}/varnel-<uid>.
std::filesystem::path userTemporaryFolder();

}  // namespace varnel
