#pragma once

// A cache folder of the test's own for the rest of a scope: $XDG_CACHE_HOME points into a fresh
// temporary folder that every user may reach (a part run as "nobody" keeps its recovery copies
// there too), and $TMPDIR into another beside it, where the copies go when the cache folder
// cannot be made; both are put back at the end.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/environment_variable.h"
#include "support/temp_folder.h"

namespace varnel::testing {

class CacheFolder {
  public:
    CacheFolder() = default;
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    // The program's own folder in it, where the recovery copies go.
    std::filesystem::path varnel() const { return folder_.path() / "cache" / "varnel"; }
    // The folder they go to when that one cannot be made.
    std::filesystem::path fallback() const {
        return folder_.path() / "tmp" / ("varnel-" + std::to_string(::geteuid()));
    }
    // $XDG_CACHE_HOME.
    std::filesystem::path base() const { return folder_.path() / "cache"; }

  private:
    static std::string madeForAll(const TempFolder& folder, const char* name) {
        const std::filesystem::path made = folder.path() / name;
        std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
        std::filesystem::create_directory(made);
        std::filesystem::permissions(made, std::filesystem::perms::all);
        return made.string();
    }

    TempFolder folder_;
    EnvironmentVariable cache_{"XDG_CACHE_HOME", madeForAll(folder_, "cache")};
    EnvironmentVariable temporary_{"TMPDIR", madeForAll(folder_, "tmp")};
};

}  // namespace varnel::testing
