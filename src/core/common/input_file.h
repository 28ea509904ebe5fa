#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace varnel {

// A file the program reads as input (a glyph file, a picture), opened so that the open itself
// never waits: a FIFO with no writer, a terminal or another device would otherwise hold the
// program until something arrived.  Only a regular file (directly or through links) is kept
// open; anything else is refused with what it is.
class InputFile {
  public:
    static InputFile open(const std::filesystem::path& path);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    bool ok() const { return fd_ >= 0; }
    // The open descriptor, reading blocks again as usual (-1 when refused).
    int descriptor() const { return fd_; }
    // Hands the descriptor over to the caller, who closes it.
    int release();

    // Nothing is there (ENOENT, or a part of the path is no folder).
    bool missing() const { return missing_; }
    // Something is there, but no regular file (a folder, a FIFO, a device, a socket).
    bool notAFile() const { return notAFile_; }
    // Why it was refused, for the user: the system's reason ("Permission denied", "No such file
    // or directory") or what stands there instead of a file ("it is a folder", "it is a FIFO
    // (named pipe), not a file").  Empty when open.
    const std::string& reason() const { return reason_; }

  private:
    InputFile() = default;

    int fd_ = -1;
    bool missing_ = false;
    bool notAFile_ = false;
    std::string reason_;
};

// What a file system entry of this mode is, for a message: "a folder", "a FIFO (named pipe)",
// "a character device", "a block device", "a socket", "a regular file".
std::string fileKindName(mode_t mode);

// Why an entry that is not a regular file cannot be read as one: "it is a folder", "it is a
// FIFO (named pipe), not a file", ...
std::string notAFileReason(mode_t mode);

}  // namespace varnel
