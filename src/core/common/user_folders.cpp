#include "common/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace varnel {

std::optional<std::filesystem::path> homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home);
    }
    if (const passwd* entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return std::filesystem::path(entry->pw_dir);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> userCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        return std::filesystem::path(cache) / "varnel";
    }
    if (auto home = homeFolder()) {
        return *home / ".cache" / "varnel";
    }
    return std::nullopt;
}

}  // namespace varnel
