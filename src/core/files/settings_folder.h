#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace varnel {

// Where the files a user changes live: "setup.ini", "History.ini", the stored button pictures,
// the display fonts the user chose, the port pins in "ports/", and any other settings file.
//
// A program folder the user can write to keeps them itself, so a portable folder copied into
// the user's home works exactly as it always has.  A program folder the user cannot write to (a
// program installed for everyone) keeps its own copies only as defaults: the user's files live in
// $XDG_CONFIG_HOME/varnel (~/.config/varnel when the variable is not set), under the same
// relative names and in the same layouts, and a file is read from there first and from the
// program folder when the user has none.
class SettingsFolder {
  public:
    // Decides from the program folder and the environment.  Without a home folder to go to,
    // the settings stay beside the program.
    static SettingsFolder forProgram(const std::filesystem::path& programFolder);

    // The settings beside the program.
    static SettingsFolder portable(std::filesystem::path programFolder);
    // The settings in userFolder, with the program folder's files as defaults.
    static SettingsFolder perUser(std::filesystem::path programFolder,
                                  std::filesystem::path userFolder);

    bool isPortable() const { return !userFolder_; }
    const std::filesystem::path& programFolder() const { return programFolder_; }
    // The folder that takes the user's files.
    const std::filesystem::path& writeFolder() const {
        return userFolder_ ? *userFolder_ : programFolder_;
    }

    // The file to read for a relative name ("setup.ini", "ports/COM8",
    // "system16\_config\fontjp.dat"): the user's own when there is one (a link counts, also
    // one that leads nowhere), else the program folder's.
    std::filesystem::path readPath(std::string_view relative) const;

    // The file to write for a relative name, in the write folder; the folders on the way are
    // made (when that fails, the write reports it).
    std::filesystem::path writePath(std::string_view relative) const;

    // Whether the user's folder or the program folder has something under the name.
    bool holds(std::string_view relative) const;

    // Why the write folder cannot take the user's files, for the user: "/home/a/.config/varnel
    // is a regular file, not a folder"; empty when it can.  The user's folder is made when it
    // is not there yet.
    std::string problem() const;

  private:
    SettingsFolder(std::filesystem::path programFolder,
                   std::optional<std::filesystem::path> userFolder);

    std::filesystem::path programFolder_;
    std::optional<std::filesystem::path> userFolder_;
};

// The user's settings folder of the program, $XDG_CONFIG_HOME/varnel or ~/.config/varnel;
// nothing when there is no home folder to put it in.
std::optional<std::filesystem::path> userSettingsFolder();

// Whether the running user may make and replace files in the folder.
bool folderWritable(const std::filesystem::path& folder);

}  // namespace varnel
