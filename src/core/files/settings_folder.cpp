/*
 * Decides where settings files are read from and written to. If the running user can write to the
 * program folder, that folder is used; otherwise a per-user folder under XDG_CONFIG_HOME or
 * ~/.config is used, with the program folder's files as read fallbacks. readPath prefers the
 * user's copy whenever anything exists under that name. writePath always points into the write
 * folder and, in per-user mode, makes the folders on the way. problem puts into words why the
 * write folder cannot be used.
 */
#include "files/settings_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "common/input_file.h"
#include "common/program_folder.h"
#include "common/user_folders.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

// symlink_status does not follow links, so a link that leads nowhere still counts as present; any
// error counts as absent.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

std::optional<fs::path> userSettingsFolder() {
    // A relative XDG_CONFIG_HOME is not valid and is ignored, as the base-directory rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty variable also fails this test and falls back to the home folder.
    if (config != nullptr && config[0] == '/') {
        return fs::path(config) / "varnel";
    }
    if (auto home = homeFolder()) {
        return *home / ".config" / "varnel";
    }
    return std::nullopt;
}

bool folderWritable(const fs::path& folder) {
    // AT_EACCESS checks with the effective user's rights; both write and search permission are
    // needed to create and replace entries in the folder.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

SettingsFolder::SettingsFolder(fs::path programFolder, std::optional<fs::path> userFolder)
    : programFolder_(std::move(programFolder)), userFolder_(std::move(userFolder)) {}

SettingsFolder SettingsFolder::forProgram(const fs::path& programFolder) {
    // A writable program folder wins even when a user folder could be found.
    if (folderWritable(programFolder)) {
        return portable(programFolder);
    }
    if (auto user = userSettingsFolder()) {
        return perUser(programFolder, *user);
    }
    // Without a home folder the settings stay beside the program even if it is not writable; the
    // write then reports the outcome.
    return portable(programFolder);
}

SettingsFolder SettingsFolder::portable(fs::path programFolder) {
    return SettingsFolder(std::move(programFolder), std::nullopt);
}

SettingsFolder SettingsFolder::perUser(fs::path programFolder, fs::path userFolder) {
    return SettingsFolder(std::move(programFolder), std::move(userFolder));
}

fs::path SettingsFolder::readPath(std::string_view relative) const {
    if (userFolder_) {
        // Only whether the user's copy exists is checked, not whether it can be read.
        fs::path own = programFile(*userFolder_, relative);
        if (present(own)) {
            return own;
        }
    }
    return programFile(programFolder_, relative);
}

fs::path SettingsFolder::writePath(std::string_view relative) const {
    fs::path path = programFile(writeFolder(), relative);
    if (userFolder_) {
        std::error_code ec;
        // Any error is dropped here and shows up when the file is written. Folders are made only
        // in per-user mode.
        fs::create_directories(path.parent_path(), ec);
    }
    return path;
}

bool SettingsFolder::holds(std::string_view relative) const {
    return (userFolder_ && present(programFile(*userFolder_, relative))) ||
           present(programFile(programFolder_, relative));
}

std::string SettingsFolder::problem() const {
    const fs::path& folder = writeFolder();
    std::error_code ec;
    // The error from making the folder is kept to explain a stat failure that follows.
    fs::create_directories(folder, ec);
    struct stat status {};
    // stat follows links, so a link to a folder passes as a folder.
    if (::stat(folder.c_str(), &status) != 0) {
        return folder.string() +
               " cannot be made: " + (ec ? ec.message() : std::generic_category().message(errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        return folder.string() + " is " + fileKindName(status.st_mode) + ", not a folder";
    }
    if (!folderWritable(folder)) {
        // errno here is the one left by faccessat inside folderWritable.
        return folder.string() + " cannot be written: " + std::generic_category().message(errno);
    }
    return {};
}

}  // namespace varnel
