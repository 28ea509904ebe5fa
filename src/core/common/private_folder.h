#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

// A folder of the program's own for what must not be planted or read by others: recovery copies
// of documents, journals of unsaved work.  It is 0700, owned by the user, and never reached
// through a symbolic link: the folder itself is opened without following one, and everything in
// it is opened relative to that descriptor, also without following links.  Its parent may be a
// link (a cache folder on another disk is the user's choice); the folder itself may not.
class PrivateFolder {
  public:
    enum class Refusal {
        None,
        Missing,     // it is not there, and was not to be made
        CannotMake,  // it cannot be made or opened (no parent, no permission, a read-only disk)
        Link,        // a symbolic link stands there
        NotAFolder,  // a file of another kind stands there
        Foreign,     // it belongs to another user
    };

    // Opens the folder, making it (and its parents) when `make` says so.  A folder of the user's
    // own with wider permissions is narrowed to 0700 through its descriptor.
    static PrivateFolder open(const std::filesystem::path& path, bool make);
    // The first of the folders that can be made.  One that is there but is not the program's own
    // (a link, another user's) ends the search: it is returned with its problem, so that what
    // was to go there is refused rather than put elsewhere without the user knowing.
    static PrivateFolder openFirst(const std::vector<std::filesystem::path>& paths);

    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    bool ok() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    Refusal refusal() const { return refusal_; }
    // Why it cannot serve, for the user: "/home/a/.cache/varnel is a symbolic link, not a folder
    // of the program's own".  Empty when open.
    const std::string& problem() const { return problem_; }

    // The names of the regular files in it that end with `suffix`.
    std::vector<std::string> names(const std::string& suffix) const;
    // Opens a file in it for reading without following a link and without waiting (a FIFO is
    // refused): only a regular file of the user's own, at most `limit` bytes long.  -1 when not.
    int openOwnFile(const std::string& name, off_t limit) const;
    // Makes a new file in it, never one that is there already (0600); -1 and errno when not.
    int createNew(const std::string& name) const;
    // Removes a file from it and flushes the folder.
    void remove(const std::string& name) const;
    // Flushes the folder's entries to the disk.
    void sync() const;

  private:
    PrivateFolder() = default;

    int fd_ = -1;
    std::filesystem::path path_;
    Refusal refusal_ = Refusal::None;
    std::string problem_;
};

// A name no other file of the folder has yet: `prefix`, 16 random hexadecimal digits, `suffix`.
std::string randomFileName(const std::string& prefix, const std::string& suffix);

}  // namespace varnel
