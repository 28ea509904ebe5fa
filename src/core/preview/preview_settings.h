#pragma once

#include <filesystem>

namespace varnel {

// The preview's badge width is kept across runs in a small text file of its own, one line
// "BadgeWidth=N", in the folder that holds the parameter file; "setup.ini" keeps its layout.
inline constexpr const char* kPreviewSettingsFileName = "preview.ini";

// Where that file lies for a program folder.  Every reader and writer asks here.
std::filesystem::path previewSettingsPath(const std::filesystem::path& programFolder);

// The stored badge width; the default when the file is missing or holds no offered width.
int readBadgeWidth(const std::filesystem::path& file);
// False when the width is none of those offered or the file could not be written.
bool saveBadgeWidth(const std::filesystem::path& file, int width);

}  // namespace varnel
