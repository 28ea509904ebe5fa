#include "link/transfer_writer.h"

#include <string>

namespace varnel {

bool TransferWriter::setUpLine() {
    error_ = ports_.setLine(port_, kBadgeLine);
    return !failed();
}

void TransferWriter::setProgressMaximum(int maximum) {
    maximum_ = maximum;
    position_ = 0;
    user_.progressRange(maximum);
}

bool TransferWriter::write(std::span<const std::uint8_t> bytes, bool counted) {
    if (failed()) {
        return false;
    }
    // A record goes to the port in one piece, so that it leaves without gaps of the program's
    // own making.
    error_ = ports_.writeBytes(port_, bytes);
    if (failed()) {
        return false;
    }
    if (counted) {
        for (std::size_t i = 0; i < bytes.size() && position_ < maximum_; ++i) {
            ++position_;
            user_.progress(position_);
        }
    }
    return true;
}

bool TransferWriter::packet(std::span<const std::uint8_t> bytes, bool counted, int pauseMs) {
    if (stopAsked() || !write(bytes, counted)) {
        return false;
    }
    // The pause belongs on the line: it starts when the last byte has left the port.
    error_ = ports_.drain(port_);
    if (failed() || stopAsked()) {
        return false;
    }
    sleeper_.sleepMs(pauseMs);
    return !stopAsked();
}

LinkResult TransferWriter::finish() {
    error_ = ports_.close(port_);
    if (failed()) {
        return fail();
    }
    user_.progress(0);
    user_.lineEnded(true);
    return {LinkOutcome::Completed, port_, {}, {}};
}

LinkResult TransferWriter::fail() {
    ports_.close(port_);
    user_.progress(0);
    user_.lineEnded(false);
    user_.writeFailed(error_);
    return {LinkOutcome::WriteFailed, port_, error_, {}};
}

LinkResult TransferWriter::failSetUp(const char* cannotOpenText) {
    ports_.close(port_);
    user_.portNotOpened(cannotOpenText, error_);
    user_.lineEnded(false);
    return {LinkOutcome::PortNotOpened, port_, error_, {}};
}

LinkResult TransferWriter::stop() {
    // The packet being written has gone out whole; the close lets it leave the line.
    ports_.close(port_);
    user_.progress(0);
    user_.lineEnded(false);
    return {LinkOutcome::Stopped, port_, {}, {}};
}

LinkResult TransferWriter::declined() {
    ports_.close(port_);
    return {LinkOutcome::Cancelled, port_, {}, {}};
}

LinkResult TransferWriter::end() {
    return stopAsked() ? stop() : fail();
}

}  // namespace varnel
