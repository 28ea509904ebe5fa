/*
 * Little-endian appenders that grow a ByteVector, and a ByteReader that walks a referenced vector
 * with a cursor. The vector must outlive the reader, which keeps only a reference to it. A read
 * that cannot be met in full moves the cursor to the end, so every later read fails too.
 */
#include "common/byte_reader.h"

namespace varnel {

void appendU8(ByteVector& out, std::uint8_t v) {
    out.push_back(v);
}

void appendI32(ByteVector& out, std::int32_t v) {
    // Negative values go out in two's complement: -1 becomes FF FF FF FF.
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
}

void appendBytes(ByteVector& out, const std::string& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Example: v = 0x0102 with bytes = 3 appends 02 01 00; bits above the low `bytes` bytes are
// dropped.
void appendLittleEndian(ByteVector& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

std::optional<std::uint64_t> ByteReader::littleEndian(int bytes) {
    const auto n = static_cast<std::size_t>(bytes);
    // A short read does not take what is left: it moves to the end so the record is not half-read.
    if (remaining() < n) {
        pos_ = bytes_.size();
        return std::nullopt;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += n;
    return v;
}

// On failure the position is already at the end, so nothing needs to move.
std::optional<std::uint8_t> ByteReader::u8() {
    if (pos_ >= bytes_.size()) {
        return std::nullopt;
    }
    return bytes_[pos_++];
}

std::optional<std::int32_t> ByteReader::i32() {
    if (remaining() < 4) {
        pos_ = bytes_.size();
        return std::nullopt;
    }
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    }
    pos_ += 4;
    // Four bytes FF FF FF FF read back as -1, matching appendI32.
    return static_cast<std::int32_t>(u);
}

std::optional<std::string> ByteReader::bytes(std::size_t n) {
    if (remaining() < n) {
        pos_ = bytes_.size();
        return std::nullopt;
    }
    std::string out(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
}

}  // namespace varnel
