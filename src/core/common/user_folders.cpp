/*
 * Works out the program's per-user folders from environment variables, falling back to the user
 * database or the system's temporary folder, and accepts only absolute paths at each step.
 */
#include "common/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace varnel {

std::optional<std::filesystem::path> homeFolder() {
    const char* home = std::getenv("HOME");
    // A relative or empty HOME is passed over in favour of the user database entry of the
    // effective user.
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home);
    }
    if (const passwd* entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return std::filesystem::path(entry->pw_dir);
    }
    return std::nullopt;
}

namespace {

// $VARIABLE/varnel, or ~/<fallback>/varnel.
std::optional<std::filesystem::path> baseFolder(const char* variable, const char* fallback) {
    const char* base = std::getenv(variable);
    // A relative value is ignored: XDG_CACHE_HOME=cache falls back to ~/.cache/varnel.
    if (base != nullptr && base[0] == '/') {
        return std::filesystem::path(base) / "varnel";
    }
    if (auto home = homeFolder()) {
        return *home / fallback / "varnel";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> userCacheFolder() {
    return baseFolder("XDG_CACHE_HOME", ".cache");
}

std::optional<std::filesystem::path> userStateFolder() {
    return baseFolder("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path userTemporaryFolder() {
    const char* temporary = std::getenv("TMPDIR");
    const std::filesystem::path base =
        temporary != nullptr && temporary[0] == '/' ? temporary : "/var/tmp";
    // The effective user id keeps each user's folder apart: uid 1000 with no TMPDIR gives
    // /var/tmp/varnel-1000.
    return base / ("varnel-" + std::to_string(::geteuid()));
}

}  // namespace varnel
