/*
 * Reads the device through a 64 KiB buffer in which at_ and end_ bound the bytes not yet taken;
 * byte, bytes and pastNextFF refill it whenever it runs empty. skip uses what is held first, then
 * seeks past the rest on a random-access device or reads through it block by block on a sequential
 * one.
 */
#include "imageio/picture_bytes.h"

#include <algorithm>
#include <cstring>

namespace varnel::picture_checks {

// Rounds up, so a single byte gives "1 MiB" and 2 MiB plus one byte gives "3 MiB".
std::string mib(qint64 bytes) {
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

bool ByteReader::bytes(std::uint8_t* out, qint64 n) {
    for (qint64 i = 0; i < n; ++i) {
        if (!byte(out[i])) {
            return false;
        }
    }
    return true;
}

bool ByteReader::skip(qint64 n) {
    const qint64 held = end_ - at_;
    if (n <= held) {
        at_ += n;
        return true;
    }
    n -= held;
    // Emptying the buffer keeps offset() equal to the device's position after the seek.
    at_ = end_ = 0;
    if (!device_.isSequential()) {
        const qint64 target = device_.pos() + n;
        // A skip past the device's end fails, and the checks take that as a file cut short.
        return target <= device_.size() && device_.seek(target);
    }
    while (n > 0) {
        if (!fill()) {
            return false;
        }
        const qint64 step = std::min(n, end_);
        // fill has set at_ to 0, so the part of the last block past the skip stays held.
        at_ = step;
        n -= step;
    }
    return true;
}

bool ByteReader::pastNextFF() {
    for (;;) {
        if (at_ == end_ && !fill()) {
            return false;
        }
        const char* from = buffer_.data() + at_;
        const void* found = std::memchr(from, 0xFF, static_cast<std::size_t>(end_ - at_));
        if (found != nullptr) {
            // Goes one past the byte found: an 0xFF at from + 3 moves at_ on by 4.
            at_ += static_cast<const char*>(found) - from + 1;
            return true;
        }
        at_ = end_;
    }
}

bool ByteReader::fill() {
    const qint64 n = device_.read(buffer_.data(), static_cast<qint64>(buffer_.size()));
    // The device's end and a read error both end the reading here.
    if (n <= 0) {
        return false;
    }
    at_ = 0;
    end_ = n;
    return true;
}

}  // namespace varnel::picture_checks
