#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "common/byte_vector.h"
#include "common/error.h"
#include "common/user_prompt.h"
#include "files/settings_folder.h"

namespace varnel {

// "History.ini" in the settings folder: the four most recent documents, newest first, each as a
// length byte and the path's bytes; an empty entry is a single zero byte.
inline constexpr const char* kRecentFilesName = "History.ini";
constexpr int kRecentEntryCount = 4;

using RecentEntries = std::array<std::string, kRecentEntryCount>;

ByteVector recentFilesBytes(const RecentEntries& entries);

// The menu caption of an entry: its file name without the folder.
std::string recentEntryCaption(const std::string& path);

// The reader behind RecentFiles::read, on the file's bytes: an entry cut short by the end of the
// bytes and the entries after it are empty.
RecentEntries parseRecentFiles(const ByteVector& bytes);

class RecentFiles {
  public:
    explicit RecentFiles(const std::filesystem::path& programFolder);
    explicit RecentFiles(SettingsFolder settings);

    // The file a read reads and the one a save writes (the same one for a portable folder).
    std::filesystem::path readPath() const;
    std::filesystem::path writePath() const;
    const RecentEntries& entries() const { return entries_; }
    const std::string& entry(int index) const {
        return entries_.at(static_cast<std::size_t>(index));
    }

    // Loads the file; a missing file leaves the list as it is, an entry cut short by the end of
    // the file and the entries after it are empty.  False when there was no file.  A file that
    // is there but cannot be read counts as none; the prompt, when given, is told its path and
    // the system's reason after " File Read Error! ".
    bool read(UserPrompt* prompt = nullptr);

    // Brings a saved or opened document to the front, writes the file and asks for a menu
    // refresh.  Nothing happens when it already is the newest entry (paths compare byte for
    // byte) or when it does not fit a length byte.  True when the list changed.
    bool save(const std::string& documentPath);
    // How the last write of the file by save() ended.
    const Error& lastWrite() const { return lastWrite_; }

    // The deferred menu refresh that save() asks for; taking it clears the request.
    bool refreshRequested() const { return refreshRequested_; }
    bool takeRefreshRequest();

  private:
    SettingsFolder settings_;
    RecentEntries entries_;
    Error lastWrite_;
    bool refreshRequested_ = false;
};

}  // namespace varnel
