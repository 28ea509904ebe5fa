#pragma once

#include <QIODevice>
#include <cstdint>
#include <string>
#include <vector>

#include "imageio/picture_refusals.h"

// What the checks of every picture format share: the device read from in blocks, numbers in
// either byte order, the reason given for a file cut short, and sizes told in MiB.
namespace varnel::picture_checks {

inline const std::string kCut = pictureRefusal("cut");

// A size in MiB, rounded up.
std::string mib(qint64 bytes);

// The device read from its current place in blocks, with skips that seek where it can.
class ByteReader {
  public:
    explicit ByteReader(QIODevice& device) : device_(device), buffer_(1 << 16) {}

    bool byte(std::uint8_t& b) {
        if (at_ == end_ && !fill()) {
            return false;
        }
        b = static_cast<std::uint8_t>(buffer_[static_cast<std::size_t>(at_++)]);
        return true;
    }

    bool bytes(std::uint8_t* out, qint64 n);

    bool skip(qint64 n);

    // Where the next byte comes from on the device.
    qint64 offset() const { return device_.pos() - (end_ - at_); }

    // Moves past the next 0xFF byte; false when there is none.
    bool pastNextFF();

  private:
    bool fill();

    QIODevice& device_;
    std::vector<char> buffer_;
    qint64 at_ = 0;
    qint64 end_ = 0;
};

// The number at p, big-endian (be) or little-endian (le), of 16 or 32 bits.
inline int be16(const std::uint8_t* p) {
    return p[0] << 8 | p[1];
}
inline std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
inline int le16(const std::uint8_t* p) {
    return p[0] | p[1] << 8;
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace varnel::picture_checks
