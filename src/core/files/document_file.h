#pragma once

#include <filesystem>
#include <string>

#include "common/safe_save.h"
#include "common/user_prompt.h"
#include "project/badge_project.h"

namespace varnel {

// The .bge document: a 15-byte header, the speeds and actions, the run sequence, the enable
// mask, six texts, the picture flags, one block per picture (W, H, then W x H colours column by
// column) and "END".  All numbers little-endian, strings as a length byte and the bytes.

// Texts and the run sequence carry one length byte; anything longer is cut when written.
constexpr std::size_t kMaxStoredTextBytes = 255;
// A picture block beyond these sizes is refused by the reader.
constexpr int kMaxStoredPictureWidth = 4096;
constexpr int kMaxStoredPictureHeight = 64;

inline constexpr const char* kFileNotFoundSuffix = " File No Found !";
inline constexpr const char* kFileReadError = " File Read Error! ";
inline constexpr const char* kEndNotFound = " End of File not found! ";

// What the reader found wrong, as messages of a closed set (ErrorMessage::id); the words are
// the source (a path, or empty), then the numbers the English text names in its order.
enum DocumentProblem {
    kDocumentShorterThanHeader = 1,  // words: source, bytes
    kDocumentWithoutHeader,          // words: source, the third byte ("0x7F")
    kDocumentEndsEarly,              // words: source, bytes
    kDocumentPictureTooLarge,        // words: source, slot, width, height, widest, highest
    kDocumentEndMarkMissing,         // words: source, offset, the byte there ("0x00")
};

// How a read ended.  Only NotRead leaves the project exactly as it was.
enum class DocumentLoad {
    Complete,    // every field and the end mark were read
    MissingEnd,  // the content is taken over, but the end mark is missing or the file ends early
    BadPicture,  // a picture block had sizes out of range; the fields before it are taken over
    NotRead,     // missing, unreadable or not a document: nothing was changed
};

// The exact bytes of the project's document (the document name is not part of it), with the
// edition record when the project has an edition.
ByteVector documentBytes(const BadgeProject& project);

// Writes the document safely (writeFileSafely): a file holds either its old content or the new
// document.  A file its own permissions keep from being written is refused (ErrorKind::ReadOnly)
// unless the options say otherwise.
Error saveDocFile(const std::filesystem::path& path, const BadgeProject& project,
                  WriteOptions options = {});

// Reads a document into the project, field by field, and shows what went wrong.  The document
// name is left to the caller.  The project's edition becomes the one the document records, or
// nothing when it has no (matching) record or was not read to its end.  " File No Found !"
// (after the path) only tells of a file that is not there; a file that is there but cannot be
// read (no permission, a folder, a device) is told with the system's reason, after the path.
DocumentLoad loadDocFile(const std::filesystem::path& path, BadgeProject& project,
                         UserPrompt& prompt);

// The reader behind loadDocFile, on bytes already in memory.  Its boxes keep their texts
// (" File Read Error! ", " End of File not found! ") and add on a line of their own the source
// and what was wrong: "/home/a/x.bge: the file ends after 40 bytes, before its end mark".
DocumentLoad readDocument(const ByteVector& bytes, BadgeProject& project, UserPrompt& prompt,
                          const std::filesystem::path& source = {});

// A byte as the messages show it: "0x7F".
std::string hexByte(std::uint8_t byte);

}  // namespace varnel
