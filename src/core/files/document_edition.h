#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/byte_vector.h"
#include "common/error.h"
#include "common/language.h"
#include "project/badge_project.h"

namespace varnel {

// The edition record: which edition (code page) a document's texts are held in.  It follows the
// document's "END", where the readers of the format never look, so a program that does not know
// it reads the document exactly as before.  12 bytes:
//
//   0  7  "EDITION"
//   7  1  the edition as the parameter file's language byte (0x08 jp, 0x04 kr, 0x02 cn,
//         0x01 tr, 0x10 en, 0x20 ru)
//   8  4  CRC-32 (as zlib computes it) of the document from byte 15 (after its header) through
//         "END", little-endian
//
// The check sum ties the record to the document before it: a program that rewrites a document
// in place without knowing the record leaves a stale one behind, which no longer matches and is
// ignored.
inline constexpr std::size_t kEditionRecordSize = 12;
inline constexpr std::size_t kDocumentHeaderSize = 15;

// CRC-32 (polynomial 0xEDB88320, initial and final value 0xFFFFFFFF).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

// The record for a document whose bytes through "END" are `document`.
ByteVector editionRecord(const ByteVector& document, Language edition);

// The edition the bytes of a document record, where `endAt` is the offset of its end mark; nothing
// unless "END" stands there and is followed by a record that matches the document.  Bytes behind
// the record are not looked at.
std::optional<Language> recordedEdition(const ByteVector& bytes, std::size_t endAt);

// The edition a save records for a project whose texts are held in `heldIn`: that one, except
// for texts of plain ASCII from a document that recorded none, which read the same in every
// edition and are saved as they came, byte for byte (nothing).
std::optional<Language> editionToRecord(const BadgeProject& project, Language heldIn);

}  // namespace varnel
