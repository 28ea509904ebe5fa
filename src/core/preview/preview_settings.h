#pragma once

#include <filesystem>

#include "files/settings_folder.h"

namespace varnel {

// The preview's badge width is kept across runs in a small text file of its own, one line
// "BadgeWidth=N", in the settings folder beside the parameter file; "setup.ini" keeps its
// layout.
inline constexpr const char* kPreviewSettingsFileName = "preview.ini";

// The badge width stored in the settings folder (the default when there is none).
int readBadgeWidth(const SettingsFolder& settings);
bool saveBadgeWidth(const SettingsFolder& settings, int width);

// The stored badge width; the default when the file is missing or holds no offered width.
int readBadgeWidth(const std::filesystem::path& file);
// False when the width is none of those offered or the file could not be written.
bool saveBadgeWidth(const std::filesystem::path& file, int width);

}  // namespace varnel
