#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/byte_vector.h"

namespace varnel {

// Little-endian appenders and a bounded reader for the fixed byte layouts.
void appendU8(ByteVector& out, std::uint8_t v);
void appendI32(ByteVector& out, std::int32_t v);
void appendBytes(ByteVector& out, const std::string& bytes);
// The low `bytes` bytes of v, least significant first.
void appendLittleEndian(ByteVector& out, std::uint64_t v, int bytes);

class ByteReader {
  public:
    explicit ByteReader(const ByteVector& bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    void seek(std::size_t pos) { pos_ = pos < bytes_.size() ? pos : bytes_.size(); }

    std::optional<std::uint8_t> u8();
    std::optional<std::int32_t> i32();
    // An unsigned number of `bytes` bytes (1 to 8), least significant first.
    std::optional<std::uint64_t> littleEndian(int bytes);
    // Exactly n bytes, or nothing (the position then stands at the end).
    std::optional<std::string> bytes(std::size_t n);

  private:
    const ByteVector& bytes_;
    std::size_t pos_ = 0;
};

}  // namespace varnel
