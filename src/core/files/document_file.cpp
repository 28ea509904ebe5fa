/*
 * Turns a BadgeProject into the bytes of a .bge document and reads such bytes back, field by field
 * in the same order. documentBytes and readDocument must agree on that order: header, speeds,
 * actions, run sequence, enable mask, texts, picture flags, pictures for slots 7 and 8, "END",
 * then the optional edition record. loadDocFile first gets the file's bytes through
 * readDocumentBytes, then hands them to readDocument. readDocument reports each problem through
 * the UserPrompt and leaves the project untouched only when it returns NotRead.
 */
#include "files/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/byte_reader.h"
#include "common/recovery_copy.h"
#include "common/safe_save.h"
#include "files/document_edition.h"

namespace varnel {

namespace {

constexpr char kHeader[15] = {' ', 'a', 'a', 'a', 'a', 'a', ' ', 'a',
                              'b', 'c', 'd', ' ', ' ', ' ', '\0'};
constexpr std::size_t kHeaderSize = sizeof(kHeader);

// No document can be longer than this: everything behind it lies past the end mark and the
// edition record.
constexpr std::size_t kLargestDocument =
    kHeaderSize + 2 * kSlotCount + (1 + kMaxStoredTextBytes) * (1 + kTextSlotCount) + 1 + 1 +
    2 * (8 + 4 * static_cast<std::size_t>(kMaxStoredPictureWidth) * kMaxStoredPictureHeight) + 3 +
    kEditionRecordSize;
// Every document can be saved in place, with a recovery copy.
static_assert(kLargestDocument <= kLargestRecoverableContent);

// A 300-byte text is written as the length byte 255 followed by its first 255 bytes; the rest is
// dropped.
void appendCounted(ByteVector& out, const std::string& text) {
    std::size_t n = std::min(text.size(), kMaxStoredTextBytes);
    appendU8(out, static_cast<std::uint8_t>(n));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

// Nothing when the length byte or any of the bytes it counts is missing.
std::optional<std::string> readCounted(ByteReader& in) {
    auto n = in.u8();
    if (!n) {
        return std::nullopt;
    }
    return in.bytes(*n);
}

void appendPicture(ByteVector& out, const SlotPicture& picture) {
    appendI32(out, picture.width());
    appendI32(out, picture.height());
    // A picture is most of a large document: its pixels go in as one block.
    std::size_t at = out.size();
    // The block is sized once; a negative width or height counts as zero, so the loops below then
    // add no bytes.
    out.resize(at + 4 * static_cast<std::size_t>(std::max(picture.width(), 0)) *
                        static_cast<std::size_t>(std::max(picture.height(), 0)));
    // Pixels go column by column (x outer, y inner), matching readPicture. Each colour is written
    // low byte first, so 0x11223344 becomes 44 33 22 11.
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            const std::uint32_t colour = picture.at(x, y);
            for (int i = 0; i < 4; ++i) {
                out[at++] = static_cast<std::uint8_t>(colour >> (8 * i));
            }
        }
    }
}

enum class PictureRead { Done, Truncated, OutOfRange };

// Width and height are consumed even when the result is OutOfRange, which is why readDocument
// rereads them from a second reader.
PictureRead readPicture(ByteReader& in, SlotPicture& picture) {
    auto width = in.i32();
    auto height = in.i32();
    if (!width || !height) {
        return PictureRead::Truncated;
    }
    if (*width < 0 || *height < 0 || *width > kMaxStoredPictureWidth ||
        *height > kMaxStoredPictureHeight) {
        return PictureRead::OutOfRange;
    }
    std::size_t count = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height);
    // Comparing remaining()/4 with the count avoids multiplying the count by 4. When too few bytes
    // are left, the reader is moved to the end so nothing further is read from it.
    if (in.remaining() / 4 < count) {
        in.seek(in.position() + in.remaining());
        return PictureRead::Truncated;
    }
    SlotPicture read(*width, *height);
    for (int x = 0; x < *width; ++x) {
        for (int y = 0; y < *height; ++y) {
            // Each i32 read here is present, because the check above ensured 4 x count bytes
            // remain.
            read.set(x, y, static_cast<std::uint32_t>(*in.i32()));
        }
    }
    picture = std::move(read);
    return PictureRead::Done;
}

std::string byteCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

}  // namespace

// For 0x7F: 0x7F >> 4 = 7 gives '7' and 0x7F & 0x0F = 15 gives 'F', so the result is "0x7F".
std::string hexByte(std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

namespace {

std::string systemReason(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

// The bytes of a document file, or why there are none: " File No Found !" after the path only
// when nothing is there, otherwise the system's reason.  Reads no further than a document can
// reach, and never waits on a pipe or a device.
std::optional<ByteVector> readDocumentBytes(const std::filesystem::path& path,
                                            std::string& reason) {
    struct stat info {};
    // The type is checked with stat before open, so a directory or other non-regular file is
    // refused without opening it.
    if (::stat(path.c_str(), &info) != 0) {
        reason = errno == ENOENT || errno == ENOTDIR ? path.string() + kFileNotFoundSuffix
                                                     : systemReason(path, errno);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = systemReason(path, EISDIR);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = path.string() + ": not a file";
        return std::nullopt;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = systemReason(path, errno);
        return std::nullopt;
    }
    ByteVector bytes;
    std::uint8_t chunk[65536];
    while (bytes.size() < kLargestDocument) {
        const std::size_t want = std::min(sizeof chunk, kLargestDocument - bytes.size());
        const ssize_t got = ::read(fd, chunk, want);
        // A read cut short by a signal is retried; any other error closes the descriptor and gives
        // the system's reason.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            reason = systemReason(path, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

}  // namespace

ByteVector documentBytes(const BadgeProject& project) {
    // Fields go in exactly the order readDocument expects them.
    ByteVector out(kHeader, kHeader + kHeaderSize);
    out.insert(out.end(), project.speeds.begin(), project.speeds.end());
    out.insert(out.end(), project.actions.begin(), project.actions.end());
    appendCounted(out, project.runSequence);
    appendU8(out, project.enableMask);
    for (const auto& text : project.texts) {
        appendCounted(out, text);
    }
    appendU8(out, project.pictureFlags);
    // Only slots 7 and 8 can carry a picture, and only those for which holdsPicture is true get a
    // block.
    for (int slot = 7; slot <= 8; ++slot) {
        if (project.holdsPicture(slot)) {
            appendPicture(out, project.picture(slot));
        }
    }
    appendBytes(out, "END");
    // The record is computed over everything written so far, so it has to come last, after "END".
    if (project.edition) {
        const ByteVector record = editionRecord(out, *project.edition);
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

Error saveDocFile(const std::filesystem::path& path, const BadgeProject& project,
                  WriteOptions options) {
    return writeFileSafely(path, documentBytes(project), options);
}

DocumentLoad readDocument(const ByteVector& bytes, BadgeProject& project, UserPrompt& prompt,
                          const std::filesystem::path& source) {
    // Each box keeps its text and says on a line of its own which file and what was wrong.
    auto tell = [&](const char* text, const std::string& why, DocumentProblem problem,
                    std::vector<std::string> numbers) {
        // The words start with the source and are followed by the numbers. The shown text puts the
        // path before the reason only when a source was given.
        ErrorMessage said{problem, {source.string()}};
        said.words.insert(said.words.end(), numbers.begin(), numbers.end());
        prompt.explained(
            std::string(text) + "\n" + (source.empty() ? why : source.string() + ": " + why), said);
    };
    ByteReader in(bytes);
    // Fewer than 15 bytes, or a third byte other than 'a', ends the read before anything in the
    // project is touched.
    auto header = in.bytes(kHeaderSize);
    if (!header) {
        tell(kFileReadError,
             "the file holds " + byteCount(bytes.size()) +
                 ", fewer than the 15 of a document's header",
             kDocumentShorterThanHeader, {std::to_string(bytes.size())});
        return DocumentLoad::NotRead;
    }
    if ((*header)[2] != 'a') {
        const std::string third = hexByte(static_cast<std::uint8_t>((*header)[2]));
        tell(kFileReadError,
             "no document header: its third byte is " + third + ", where a document has 'a'",
             kDocumentWithoutHeader, {third});
        return DocumentLoad::NotRead;
    }
    // From here on the document is read: whatever edition it had, this one records its own.
    project.edition.reset();
    auto truncated = [&] {
        tell(kEndNotFound,
             "the file ends after " + byteCount(bytes.size()) + ", before its end mark",
             kDocumentEndsEarly, {std::to_string(bytes.size())});
        return DocumentLoad::MissingEnd;
    };

    // Values are overwritten in place, so on truncation the ones already read stay and the rest
    // keep their earlier values.
    for (auto* values : {&project.speeds, &project.actions}) {
        for (auto& value : *values) {
            auto b = in.u8();
            if (!b) {
                return truncated();
            }
            value = *b;
        }
    }
    auto run = readCounted(in);
    if (!run) {
        return truncated();
    }
    project.runSequence = *run;
    auto mask = in.u8();
    if (!mask) {
        return truncated();
    }
    project.enableMask = *mask;
    for (auto& text : project.texts) {
        auto t = readCounted(in);
        if (!t) {
            return truncated();
        }
        text = *t;
    }
    auto flags = in.u8();
    if (!flags) {
        return truncated();
    }
    project.pictureFlags = *flags;
    // Pictures are emptied before reading, so a project never keeps a picture from an earlier
    // document.
    project.pictures = {};

    for (int slot = 7; slot <= 8; ++slot) {
        if (!project.holdsPicture(slot)) {
            continue;
        }
        SlotPicture picture;
        // The offset of the picture block is remembered so its claimed sizes can be reread for the
        // message.
        const std::size_t at = in.position();
        PictureRead result = readPicture(in, picture);
        if (result != PictureRead::Done) {
            // This slot and any later one stay without a picture.
            for (int rest = slot; rest <= 8; ++rest) {
                project.clearPicture(rest);
            }
            if (result == PictureRead::OutOfRange) {
                ByteReader sizes(bytes);
                sizes.seek(at);
                // Both values are present, since readPicture has already read them from the same
                // offset.
                const std::int32_t width = *sizes.i32();
                const std::int32_t height = *sizes.i32();
                tell(kFileReadError,
                     "the picture of message " + std::to_string(slot) + " claims " +
                         std::to_string(width) + " x " + std::to_string(height) +
                         " pixels, beyond the " + std::to_string(kMaxStoredPictureWidth) + " x " +
                         std::to_string(kMaxStoredPictureHeight) + " a document can hold",
                     kDocumentPictureTooLarge,
                     {std::to_string(slot), std::to_string(width), std::to_string(height),
                      std::to_string(kMaxStoredPictureWidth),
                      std::to_string(kMaxStoredPictureHeight)});
                return DocumentLoad::BadPicture;
            }
            return truncated();
        }
        project.setPicture(slot, std::move(picture));
    }

    const std::size_t endAt = in.position();
    // Only the 'E' is checked here. recordedEdition looks at the whole "END" and the record, and
    // gives nothing when either does not match.
    auto end = in.u8();
    if (!end) {
        return truncated();
    }
    if (*end != 'E') {
        tell(kEndNotFound,
             "byte " + std::to_string(endAt) + " is " + hexByte(*end) +
                 ", where the end mark \"END\" belongs",
             kDocumentEndMarkMissing, {std::to_string(endAt), hexByte(*end)});
        return DocumentLoad::MissingEnd;
    }
    project.edition = recordedEdition(bytes, endAt);
    return DocumentLoad::Complete;
}

DocumentLoad loadDocFile(const std::filesystem::path& path, BadgeProject& project,
                         UserPrompt& prompt) {
    std::string reason;
    std::optional<ByteVector> bytes = readDocumentBytes(path, reason);
    if (!bytes) {
        // Failures to read the file are shown as one plain message, not through the boxes of
        // readDocument.
        prompt.message(reason);
        return DocumentLoad::NotRead;
    }
    return readDocument(*bytes, project, prompt, path);
}

}  // namespace varnel
