#pragma once

// A cache folder of the test's own for the rest of a scope: $XDG_CACHE_HOME points into a fresh
// temporary folder that every user may reach (a part run as "nobody" keeps its recovery copies
// there too), and is put back at the end.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace varnel::testing {

class CacheFolder {
  public:
    CacheFolder() {
        if (const char* before = std::getenv("XDG_CACHE_HOME")) {
            before_ = before;
        }
        std::filesystem::permissions(folder_.path(), std::filesystem::perms::all);
        ::setenv("XDG_CACHE_HOME", folder_.path().c_str(), 1);
    }
    ~CacheFolder() {
        if (before_) {
            ::setenv("XDG_CACHE_HOME", before_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CACHE_HOME");
        }
    }
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    // The program's own folder in it, where the recovery copies go.
    std::filesystem::path varnel() const { return folder_.path() / "varnel"; }

  private:
    TempFolder folder_;
    std::optional<std::string> before_;
};

}  // namespace varnel::testing
