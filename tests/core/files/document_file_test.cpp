/*
 * Tests for turning a badge project into document bytes and back: the exact bytes of a new
 * project, the column-by-column picture encoding, round trips through files, the header and
 * end-mark checks, cuts at every length, picture size limits, random input, and how loading and
 * saving treat the file system. Small helpers build expected bytes from the fixed header, the
 * default body up to the picture flags, and little-endian 32-bit words. Tests that read create
 * their own RecordingPrompt, which collects the messages shown to the user, and most of them check
 * that message list exactly, together with the DocumentLoad result.
 */
#include "files/document_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <random>

#include "support/recording_prompt.h"
#include "support/temp_folder.h"

namespace varnel {
namespace {

using testing::bytesOf;
using testing::fileBytes;
using testing::TempFolder;

// The 15 bytes a new document starts with; the reader checks only the one at index 2, as the
// header test below shows.
const ByteVector kHeader = {0x20, 0x61, 0x61, 0x61, 0x61, 0x61, 0x20, 0x61,
                            0x62, 0x63, 0x64, 0x20, 0x20, 0x20, 0x00};

// Takes a by value so the left operand is copied; b is appended to that copy and the caller's
// vectors stay as they were.
ByteVector operator+(ByteVector a, const ByteVector& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Least significant byte first: le32(2) gives 02 00 00 00 and le32(0x00102030) gives 30 20 10 00.
ByteVector le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// The bytes of a default project up to and including the picture flags byte.
ByteVector defaultBody(std::uint8_t flags) {
    // 15 header bytes, 8 + 8 bytes, one byte 8, eight digits, 0xFF, six zeros and the flags byte
    // make 48 bytes; "END" after it makes the 51 of a new project.
    return kHeader + ByteVector(8, 0x04) + ByteVector(8, 0x01) + ByteVector{8} +
           bytesOf("12345678") + ByteVector{0xFF} + ByteVector(6, 0x00) + ByteVector{flags};
}

// A picture whose every pixel has its own colour, so the pixel order shows in the bytes.
SlotPicture numberedPicture(int w, int h) {
    SlotPicture pic(w, h);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // The colour is 0x00102030 + x * 0x100 + y, so x steps the second byte and y the
            // lowest: pixel (1, 2) is 0x00102132.
            pic.set(x, y, 0x00102030u + static_cast<std::uint32_t>(x * 0x100 + y));
        }
    }
    return pic;
}

// A project that uses every field, both pictures included.
BadgeProject fullProject() {
    BadgeProject p;
    // Speeds run 0..7 and actions 7..0, so a field written to the wrong slot shows up in the
    // comparison.
    for (int s = 1; s <= 8; ++s) {
        p.speed(s) = static_cast<std::uint8_t>(s - 1);
        p.action(s) = static_cast<std::uint8_t>(8 - s);
    }
    p.runSequence = "9a3";
    p.enableMask = 0x5A;
    for (int s = 1; s <= 6; ++s) {
        p.text(s) = std::string(static_cast<std::size_t>(s), static_cast<char>('A' + s));
    }
    // A text holding a 0x00 byte must come back with all four bytes, so the stored length, not a
    // terminator, decides where a text ends.
    p.text(4) = std::string("\x82\xa0\x00\xff", 4);  // code-page bytes, a zero among them
    // Different sizes for the two slots (3 x 16 and 2 x 5) catch a swapped width and height or
    // swapped slots.
    p.setPicture(7, numberedPicture(3, 16));
    p.setPicture(8, numberedPicture(2, 5));
    return p;
}

// Compares only what the file stores; documentName is left out.
void expectSameContent(const BadgeProject& a, const BadgeProject& b) {
    EXPECT_EQ(a.texts, b.texts);
    EXPECT_EQ(a.pictures, b.pictures);
    EXPECT_EQ(a.pictureFlags, b.pictureFlags);
    EXPECT_EQ(a.speeds, b.speeds);
    EXPECT_EQ(a.actions, b.actions);
    EXPECT_EQ(a.enableMask, b.enableMask);
    EXPECT_EQ(a.runSequence, b.runSequence);
}

TEST(DocumentFile, NewProjectIsTheFiftyOneKnownBytes) {
    // 48 bytes of body plus the three of "END".
    ByteVector expected = defaultBody(0x00) + bytesOf("END");
    ASSERT_EQ(expected.size(), 51u);
    EXPECT_EQ(documentBytes(BadgeProject()), expected);
}

TEST(DocumentFile, SlotEightPictureAloneIsWrittenColumnByColumn) {
    BadgeProject p;
    p.setPicture(8, numberedPicture(2, 3));
    // Flags 0x04 marks slot 8 alone; then width 2, height 3, and the pixels of column x = 0 (y =
    // 0..2) before column x = 1, each as a 32-bit little-endian word.
    ByteVector expected = defaultBody(0x04) + le32(2) + le32(3) + le32(0x00102030) +
                          le32(0x00102031) + le32(0x00102032) + le32(0x00102130) +
                          le32(0x00102131) + le32(0x00102132) + bytesOf("END");
    ASSERT_EQ(documentBytes(p), expected);

    BadgeProject back;
    // Slot 7 holds a picture before the load, to show that a slot whose flag is clear is emptied
    // rather than kept.
    back.setPicture(7, numberedPicture(4, 16));  // must be removed by the load
    RecordingPrompt prompt;
    EXPECT_EQ(readDocument(expected, back, prompt), DocumentLoad::Complete);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(back.pictureFlags, 0x04);
    EXPECT_FALSE(back.holdsPicture(7));
    EXPECT_EQ(back.picture(7), SlotPicture());
    EXPECT_EQ(back.picture(8), numberedPicture(2, 3));
}

TEST(DocumentFile, EveryFieldComesBackAsStored) {
    BadgeProject p = fullProject();
    p.speed(1) = 7;  // outside 0..4: taken as it is
    p.action(2) = 200;
    p.text(6) = std::string(255, 'x');  // longer than typing allows; a length byte holds it
    TempFolder dir;
    ASSERT_TRUE(saveDocFile(dir / "a.bge", p).ok());

    BadgeProject back;
    RecordingPrompt prompt;
    EXPECT_EQ(loadDocFile(dir / "a.bge", back, prompt), DocumentLoad::Complete);
    EXPECT_TRUE(prompt.messages.empty());
    expectSameContent(back, p);
    EXPECT_EQ(back.speed(1), 7);
    EXPECT_EQ(back.runSequence, "9a3");
    EXPECT_EQ(back.text(6).size(), 255u);
    // The name and the flag belong to the commands, not to the file.
    EXPECT_EQ(back.documentName, "untitle.bge");
}

TEST(DocumentFile, OverlongStringsAreCutToWhatALengthByteHolds) {
    BadgeProject p;
    // 300 bytes do not fit a length byte, so only the first 255 are written and read back.
    p.text(1) = std::string(300, 'q');
    RecordingPrompt prompt;
    BadgeProject back;
    EXPECT_EQ(readDocument(documentBytes(p), back, prompt), DocumentLoad::Complete);
    EXPECT_EQ(back.text(1), std::string(255, 'q'));
}

TEST(DocumentFile, HeaderIsAcceptedOnItsThirdByteAlone) {
    ByteVector doc = defaultBody(0) + bytesOf("END");
    // Every header byte except index 2 becomes 0xEE and the document is still read; index 15 is
    // the first byte after the header.
    for (std::size_t i = 0; i < 15; ++i) {
        doc[i] = i == 2 ? 'a' : 0xEE;
    }
    doc[15] = 2;  // speed of slot 1
    BadgeProject p;
    RecordingPrompt prompt;
    EXPECT_EQ(readDocument(doc, p, prompt), DocumentLoad::Complete);
    EXPECT_EQ(p.speed(1), 2);

    // With 'A' (0x41) at index 2 the document is refused, the message names the path, the byte and
    // its value, and the project keeps all its fields.
    doc[2] = 'A';
    BadgeProject untouched = fullProject();
    EXPECT_EQ(readDocument(doc, untouched, prompt, "/docs/x.bge"), DocumentLoad::NotRead);
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{" File Read Error! \n/docs/x.bge: no document header: its "
                                       "third byte is 0x41, where a document has 'a'"});
    expectSameContent(untouched, fullProject());
}

TEST(DocumentFile, NothingBehindTheEndMarkIsRead) {
    // 100 extra bytes after "END" are not read and cause no message.
    ByteVector doc = documentBytes(fullProject()) + ByteVector(100, 0xAB);
    BadgeProject p;
    RecordingPrompt prompt;
    EXPECT_EQ(readDocument(doc, p, prompt), DocumentLoad::Complete);
    expectSameContent(p, fullProject());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(DocumentFile, MissingEndKeepsTheContent) {
    ByteVector doc = documentBytes(fullProject());
    // doc.size() - 3 is the 'E' of "END"; replaced by 'X' (0x58) the end mark is missing, yet
    // every field before it is kept and the message gives that offset.
    doc[doc.size() - 3] = 'X';
    BadgeProject p;
    RecordingPrompt prompt;
    EXPECT_EQ(readDocument(doc, p, prompt, "/docs/x.bge"), DocumentLoad::MissingEnd);
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{" End of File not found! \n/docs/x.bge: byte " +
                                       std::to_string(doc.size() - 3) +
                                       " is 0x58, where the end mark \"END\" belongs"});
    expectSameContent(p, fullProject());
}

// Cut a full document after every byte: the reader takes the fields that are there, never a
// part of a picture, and says what went wrong.
TEST(DocumentFile, TruncatedAtEveryOffset) {
    const BadgeProject original = fullProject();
    const ByteVector doc = documentBytes(original);
    BadgeProject withoutPictures = original;
    withoutPictures.clearPicture(7);
    withoutPictures.clearPicture(8);
    // Without pictures a document ends with the flags byte and "END", so size - 4 is the index of
    // the flags byte; a cut of n bytes at or below it never reaches the flags.
    const std::size_t flagsOffset = documentBytes(withoutPictures).size() - 4;
    const SlotPicture before = numberedPicture(9, 9);
    for (std::size_t n = 0; n < doc.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        ByteVector cut(doc.begin(), doc.begin() + static_cast<std::ptrdiff_t>(n));
        BadgeProject p;
        p.setPicture(7, before);
        p.setPicture(8, before);
        p.text(1) = "before";
        RecordingPrompt prompt;
        DocumentLoad result = readDocument(cut, p, prompt);
        // Only "E" is compared of the end mark, so a cut inside "END" loses nothing.
        if (n >= doc.size() - 2) {
            // A cut of size - 2 bytes or more still holds the 'E' at index size - 3.
            EXPECT_EQ(result, DocumentLoad::Complete);
            EXPECT_TRUE(prompt.messages.empty());
            continue;
        }
        ASSERT_EQ(prompt.messages.size(), 1u);
        // Fewer than 15 bytes cannot hold the header: nothing is taken over, and the message uses
        // "byte" for n == 1.
        if (n < 15) {
            EXPECT_EQ(result, DocumentLoad::NotRead);
            EXPECT_EQ(prompt.messages[0], " File Read Error! \nthe file holds " +
                                              std::to_string(n) + (n == 1 ? " byte" : " bytes") +
                                              ", fewer than the 15 of a document's header");
            EXPECT_EQ(p.text(1), "before");
            continue;
        }
        // Past the header every cut reports a missing end mark and keeps the fields read so far.
        EXPECT_EQ(result, DocumentLoad::MissingEnd);
        EXPECT_EQ(prompt.messages[0], " End of File not found! \nthe file ends after " +
                                          std::to_string(n) + " bytes, before its end mark");
        for (int slot = 7; slot <= 8; ++slot) {
            if (n <= flagsOffset) {
                // The cut comes before the flags: the pictures were not reached.
                EXPECT_EQ(p.picture(slot), before) << "slot " << slot;
            } else if (p.holdsPicture(slot)) {
                EXPECT_EQ(p.picture(slot), original.picture(slot)) << "slot " << slot;
            } else {
                EXPECT_EQ(p.picture(slot), SlotPicture()) << "slot " << slot;
            }
        }
    }
}

TEST(DocumentFile, PictureSizesOutOfRangeAreRefused) {
    struct Case {
        std::int32_t w, h;
    };
    // Each case has a negative size or passes 4096 in width or 64 in height; INT_MIN becomes
    // 0x80000000 through the cast to uint32_t.
    const Case cases[] = {{-1, 16},      {16, -1},     {4097, 16},         {16, 65},
                          {INT_MAX, 16}, {INT_MIN, 1}, {INT_MAX, INT_MAX}, {65536, 65536}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // Flags 0x06 marks slots 7 and 8; slot 7 is read first, so its size is the one named in
        // the message, and after the refusal both slots are empty and the flags are 0.
        ByteVector doc = defaultBody(0x06) + le32(static_cast<std::uint32_t>(c.w)) +
                         le32(static_cast<std::uint32_t>(c.h)) + ByteVector(64, 0) + bytesOf("END");
        doc[15] = 3;  // a field before the pictures is still taken over
        BadgeProject p;
        p.setPicture(7, numberedPicture(2, 2));
        p.setPicture(8, numberedPicture(2, 2));
        RecordingPrompt prompt;
        EXPECT_EQ(readDocument(doc, p, prompt), DocumentLoad::BadPicture);
        EXPECT_EQ(prompt.messages,
                  std::vector<std::string>{" File Read Error! \nthe picture of message 7 claims " +
                                           std::to_string(c.w) + " x " + std::to_string(c.h) +
                                           " pixels, beyond the 4096 x 64 a document can hold"});
        EXPECT_EQ(p.speed(1), 3);
        EXPECT_EQ(p.pictureFlags, 0);
        EXPECT_EQ(p.picture(7), SlotPicture());
        EXPECT_EQ(p.picture(8), SlotPicture());
    }
}

TEST(DocumentFile, LargestAndEmptyPicturesAreAccepted) {
    BadgeProject p;
    // The widest and tallest picture allowed, and a picture 0 pixels wide, which still counts as
    // held.
    p.setPicture(7, SlotPicture(4096, 64, SlotPicture::kLit));
    p.setPicture(8, SlotPicture(0, 16));
    BadgeProject back;
    RecordingPrompt prompt;
    EXPECT_EQ(readDocument(documentBytes(p), back, prompt), DocumentLoad::Complete);
    EXPECT_EQ(back.picture(7), p.picture(7));
    EXPECT_TRUE(back.holdsPicture(8));
    EXPECT_EQ(back.picture(8).width(), 0);
}

TEST(DocumentFile, GarbageNeverCrashes) {
    // A fixed seed makes every run see the same input: even rounds are up to 599 random bytes, odd
    // rounds a valid document with six bytes changed.
    std::mt19937 rng(20240611);
    const ByteVector valid = documentBytes(fullProject());
    for (int round = 0; round < 400; ++round) {
        ByteVector doc;
        if (round % 2 == 0) {
            doc.resize(rng() % 600);
            for (auto& b : doc) {
                b = static_cast<std::uint8_t>(rng());
            }
        } else {
            doc = valid;
            for (int k = 0; k < 6; ++k) {
                doc[rng() % doc.size()] = static_cast<std::uint8_t>(rng());
            }
        }
        if (doc.size() > 2) {
            // Setting index 2 to 'a' passes the header check, so the reader goes on into the
            // fields instead of stopping at once.
            doc[2] = 'a';
        }
        BadgeProject p;
        RecordingPrompt prompt;
        DocumentLoad result = readDocument(doc, p, prompt);
        EXPECT_LE(prompt.messages.size(), 1u);
        // A message is shown exactly when the load is not Complete, and at most one message is
        // shown.
        EXPECT_EQ(result == DocumentLoad::Complete, prompt.messages.empty());
        for (int slot = 7; slot <= 8; ++slot) {
            if (!p.holdsPicture(slot)) {
                EXPECT_EQ(p.picture(slot), SlotPicture());
            }
        }
    }
}

TEST(DocumentFile, MissingFileNamesThePath) {
    TempFolder dir;
    BadgeProject p = fullProject();
    RecordingPrompt prompt;
    auto path = dir / "none.bge";
    EXPECT_EQ(loadDocFile(path, p, prompt), DocumentLoad::NotRead);
    // The message for a path that does not exist, worded exactly as the loader writes it.
    EXPECT_EQ(prompt.messages, std::vector<std::string>{path.string() + " File No Found !"});
    expectSameContent(p, fullProject());

    // Something is there but cannot be read as a file: the system's reason, not "No Found".
    prompt.messages.clear();
    // A folder gives the system's reason; a named pipe gives "not a file", and in both cases the
    // project is unchanged.
    EXPECT_EQ(loadDocFile(dir.path(), p, prompt), DocumentLoad::NotRead);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{dir.path().string() + ": Is a directory"});
    ASSERT_EQ(::mkfifo((dir / "pipe.bge").c_str(), 0600), 0);
    prompt.messages.clear();
    EXPECT_EQ(loadDocFile(dir / "pipe.bge", p, prompt), DocumentLoad::NotRead);
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{(dir / "pipe.bge").string() + ": not a file"});
    expectSameContent(p, fullProject());
}

TEST(DocumentFile, SavingOverALongerDocumentLeavesNoTail) {
    TempFolder dir;
    auto path = dir / "doc.bge";
    ASSERT_TRUE(saveDocFile(path, fullProject()).ok());
    ASSERT_TRUE(saveDocFile(path, BadgeProject()).ok());
    // The second document is shorter, so the file must now hold exactly its bytes and nothing of
    // the first.
    EXPECT_EQ(fileBytes(path), documentBytes(BadgeProject()));
    // Only the document is left in the folder: no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(DocumentFile, SavingKeepsTheLinkAndThePermissionsOfTheDocument) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "shared");
    auto target = dir / "shared" / "doc.bge";
    ASSERT_TRUE(saveDocFile(target, BadgeProject()).ok());
    std::filesystem::permissions(
        target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A relative link beside the folder; saving through it must write the target and leave the
    // link in place.
    std::filesystem::create_symlink(std::filesystem::path("shared") / "doc.bge", dir / "link.bge");

    ASSERT_TRUE(saveDocFile(dir / "link.bge", fullProject()).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bge"));
    EXPECT_EQ(fileBytes(target), documentBytes(fullProject()));
    EXPECT_EQ(std::filesystem::status(target).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Saved again under its own name: still private, and no temporary file stays behind.
    ASSERT_TRUE(saveDocFile(target, BadgeProject()).ok());
    EXPECT_EQ(std::filesystem::status(target).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The folder holds only doc.bge after the save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "shared"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(DocumentFile, FailedSaveKeepsTheOldFile) {
    TempFolder dir;
    // A path whose folder does not exist cannot be saved, and the save reports that.
    EXPECT_FALSE(saveDocFile(dir / "missing-folder" / "doc.bge", BadgeProject()).ok());

    // A document name that is a folder cannot be replaced by a file.
    std::filesystem::create_directory(dir / "taken.bge");
    // A folder under the document's name stays a folder after the failed save.
    EXPECT_FALSE(saveDocFile(dir / "taken.bge", BadgeProject()).ok());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.bge"));
}

}  // namespace
}  // namespace varnel
