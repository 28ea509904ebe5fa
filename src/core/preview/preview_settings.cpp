/*
 * Reads and writes the preview's badge width as a single line "BadgeWidth=N". The settings-folder
 * overloads only resolve the read or write path and pass it to the path overloads. Reading falls
 * back to the default width whenever the file is missing, refused by readWholeFile, malformed or
 * names a width that is not offered. Saving refuses unoffered widths before anything is written.
 */
#include "preview/preview_settings.h"

#include <charconv>
#include <string>
#include <string_view>

#include "common/safe_save.h"
#include "common/whole_file.h"
#include "preview/scroll_pace.h"

namespace varnel {

namespace {

constexpr std::string_view kKey = "BadgeWidth=";
constexpr std::size_t kMostBytes = 64;  // a longer file is not one of ours

}  // namespace

int readBadgeWidth(const SettingsFolder& settings) {
    return readBadgeWidth(settings.readPath(kPreviewSettingsFileName));
}

bool saveBadgeWidth(const SettingsFolder& settings, int width) {
    return saveBadgeWidth(settings.writePath(kPreviewSettingsFileName), width);
}

int readBadgeWidth(const std::filesystem::path& file) {
    // No bytes, whether the file is missing or readWholeFile turns it down against the kMostBytes
    // limit, gives the default width.
    const std::optional<ByteVector> bytes = readWholeFile(file, kMostBytes);
    if (!bytes) {
        return scroll::kDefaultBadgeWidth;
    }
    const std::string text(bytes->begin(), bytes->end());
    if (text.compare(0, kKey.size(), kKey) != 0) {
        return scroll::kDefaultBadgeWidth;
    }
    int width = 0;
    const char* first = text.data() + kKey.size();
    const char* last = text.data() + text.size();
    // from_chars takes an optional minus sign and digits, with no leading space, so "BadgeWidth=
    // 48" fails to parse.
    const auto [end, error] = std::from_chars(first, last, width);
    const std::string_view rest(end, static_cast<std::size_t>(last - end));
    // After the number only nothing, "\n" or "\r\n" may follow: "BadgeWidth=48\r\n" reads 48,
    // while "BadgeWidth=48x" gives the default.
    const bool clean = error == std::errc() && (rest.empty() || rest == "\n" || rest == "\r\n");
    // A well-formed number that is not offered, such as 50, also gives kDefaultBadgeWidth.
    return clean && scroll::isBadgeWidth(width) ? width : scroll::kDefaultBadgeWidth;
}

bool saveBadgeWidth(const std::filesystem::path& file, int width) {
    // Checking first means a refused width leaves any existing file untouched.
    if (!scroll::isBadgeWidth(width)) {
        return false;
    }
    const std::string text = std::string(kKey) + std::to_string(width) + "\n";
    return writeSettingsFile(file, ByteVector(text.begin(), text.end())).ok();
}

}  // namespace varnel
