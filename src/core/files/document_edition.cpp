/*
 * Builds and checks the edition record that follows a document's END mark. The record holds the
 * tag "EDITION", one language byte and a CRC-32 of the document from behind its header through the
 * END mark. editionRecord computes it for a document whose last three bytes are that mark.
 * recordedEdition accepts a record only when tag, language byte and sum all match, so any change
 * to the bytes it covers drops the recorded edition.
 */
#include "files/document_edition.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/byte_reader.h"
#include "files/parameter_file.h"
#include "project/edition_change.h"

namespace varnel {

namespace {

constexpr char kTag[] = "EDITION";
constexpr std::size_t kTagSize = sizeof(kTag) - 1;

// The lookup table of the reflected CRC-32 with polynomial 0xEDB88320, built at compile time.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// The check sum of a document from behind its header through the three bytes at endAt.
std::uint32_t documentSum(const ByteVector& bytes, std::size_t endAt) {
    // The three END bytes are part of the sum.
    return crc32(bytes.data() + kDocumentHeaderSize, endAt + 3 - kDocumentHeaderSize);
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    // All-ones start and final inversion, as in zlib: "123456789" gives 0xCBF43926.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

ByteVector editionRecord(const ByteVector& document, Language edition) {
    ByteVector record(kTag, kTag + kTagSize);
    appendU8(record, languageByteOf(edition));
    const std::uint32_t sum =
        document.size() >= kDocumentHeaderSize + 3 ? documentSum(document, document.size() - 3) : 0;
    appendI32(record, static_cast<std::int32_t>(sum));
    return record;
}

std::optional<Language> recordedEdition(const ByteVector& bytes, std::size_t endAt) {
    // Needs room for END and a whole record after endAt.
    if (endAt < kDocumentHeaderSize || endAt > bytes.size() ||
        bytes.size() - endAt < 3 + kEditionRecordSize) {
        return std::nullopt;
    }
    const std::uint8_t* end = bytes.data() + endAt;
    if (std::memcmp(end, "END", 3) != 0) {
        return std::nullopt;
    }
    const std::uint8_t* record = end + 3;
    if (std::memcmp(record, kTag, kTagSize) != 0) {
        return std::nullopt;
    }
    const std::optional<Language> edition = languageOfByte(record[kTagSize]);
    if (!edition) {
        return std::nullopt;
    }
    std::uint32_t stored = 0;
    // The four sum bytes are read low byte first.
    for (int i = 3; i >= 0; --i) {
        stored = (stored << 8) | record[kTagSize + 1 + static_cast<std::size_t>(i)];
    }
    if (stored != documentSum(bytes, endAt)) {
        return std::nullopt;
    }
    return edition;
}

std::optional<Language> editionToRecord(const BadgeProject& project, Language heldIn) {
    // A project with no edition and only ASCII texts records none.
    if (!project.edition && !textsBeyondAscii(project)) {
        return std::nullopt;
    }
    return heldIn;
}

}  // namespace varnel
