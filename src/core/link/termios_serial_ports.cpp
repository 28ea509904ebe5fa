#include "link/termios_serial_ports.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "common/port_names.h"
#include "link/port_holders.h"
#include "link/port_messages.h"

namespace varnel {

namespace {

// How long a port closed after a stop request waits for its last bytes.
constexpr int kStoppedCloseMs = 100;

// Bytes reach the line a little after the driver has taken them, and not always equally late:
// a pseudo-terminal hands them on through a kernel worker, a USB adapter with the next transfer
// on the bus.  A record that leaves late while the next one leaves on time would shorten the
// pause between them, so the line counts as free only this much after its bytes' time.
constexpr auto kHandOverAllowance = std::chrono::microseconds(500);

bool validPort(int port) {
    return port >= kFirstPortNumber && port <= kLastPortNumber;
}

std::string groupName(gid_t gid) {
    std::vector<char> buffer(4096);
    group entry{};
    group* found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return found->gr_name;
    }
    return std::to_string(gid);
}

speed_t speedFor(int baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B0;
    }
}

// A line that has taken no byte for the stall limit.
SerialError stalled(const std::string& device) {
    return portError(SerialErrorKind::IoError, device, PortMessage::Stalled, {device});
}

// What a file is, for a user who named it as a serial device.
std::string_view fileKind(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) {
        return kKindFolder;
    }
    if (S_ISREG(status.st_mode)) {
        return kKindRegular;
    }
    if (S_ISFIFO(status.st_mode)) {
        return kKindFifo;
    }
    if (S_ISSOCK(status.st_mode)) {
        return kKindSocket;
    }
    if (S_ISBLK(status.st_mode)) {
        return kKindBlock;
    }
    if (S_ISCHR(status.st_mode)) {
        return isPtyMultiplexer(status) ? kKindMultiplexer : kKindNoTerminal;
    }
    return kKindOther;
}

tcflag_t sizeFor(int dataBits) {
    switch (dataBits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

}  // namespace

TermiosSerialPorts::TermiosSerialPorts(PortMap map, SystemCalls& calls, TermiosOptions options)
    : map_(std::move(map)), calls_(calls), options_(std::move(options)) {}

TermiosSerialPorts::~TermiosSerialPorts() {
    for (int port = kFirstPortNumber; port <= kLastPortNumber; ++port) {
        close(port);
    }
}

const Cancellation& TermiosSerialPorts::cancellation() const {
    return options_.cancel != nullptr ? *options_.cancel : Cancellation::never();
}

TermiosSerialPorts::OpenPort* TermiosSerialPorts::openPort(int port) {
    if (!validPort(port) || ports_[static_cast<std::size_t>(port)].fd < 0) {
        return nullptr;
    }
    return &ports_[static_cast<std::size_t>(port)];
}

SerialError TermiosSerialPorts::notOpen(int port) const {
    return portError(SerialErrorKind::IoError, portCaption(port), PortMessage::NotOpen,
                     {portCaption(port)});
}

SerialError TermiosSerialPorts::systemError(const std::string& device, int error,
                                            PortMessage what) const {
    return portError(SerialErrorKind::IoError, device, what, {device, std::strerror(error)});
}

SerialError TermiosSerialPorts::openError(const std::string& device, int error) const {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
            return portError(SerialErrorKind::NoSuchPort, device, PortMessage::NotThere,
                             {device, std::strerror(error)});
        case EACCES:
        case EPERM: {
            struct stat status {};
            if (calls_.stat(device.c_str(), &status) == 0 && status.st_gid != 0 &&
                (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP)) {
                return portError(SerialErrorKind::NoPermission, device, PortMessage::NoAccessGroup,
                                 {device, groupName(status.st_gid)});
            }
            return portError(SerialErrorKind::NoPermission, device, PortMessage::NoAccess,
                             {device});
        }
        case EBUSY:
        case EWOULDBLOCK: {
            const std::vector<PortHolder> holders =
                findPortHolders(device, options_.proc, static_cast<int>(getpid()));
            if (!holders.empty()) {
                return portError(SerialErrorKind::Busy, device, PortMessage::InUseBy,
                                 holderWords(device, holders));
            }
            return portError(SerialErrorKind::Busy, device, PortMessage::InUse, {device});
        }
        default:
            return systemError(device, error, PortMessage::OpenFailed);
    }
}

// Where a device that is not there was named: by a pin, on the command line, or by the system.
SerialError TermiosSerialPorts::missingDevice(int port, const PortTarget& target, int error) const {
    const std::string device = target.device->string();
    if (target.source == PortSource::Folder) {
        return portError(
            SerialErrorKind::NoSuchPort, device,
            target.pinIsLink ? PortMessage::PinLeadsToMissing : PortMessage::PinNamesMissing,
            {portCaption(port), target.pin.string(), device, std::strerror(error)});
    }
    if (target.source == PortSource::Memory) {
        return portError(SerialErrorKind::NoSuchPort, device, PortMessage::PathMissing,
                         {device, std::strerror(error)});
    }
    return openError(device, error);
}

// Something is there but no serial device: a mistake to tell of, also when a scan passes it by.
SerialError TermiosSerialPorts::notATerminal(int port, const PortTarget& target,
                                             const struct stat& status) const {
    const std::string device = target.device->string();
    const std::string what(fileKind(status));
    if (target.source == PortSource::Folder) {
        return portError(
            SerialErrorKind::IoError, device,
            target.pinIsLink ? PortMessage::PinLeadsToNoDevice : PortMessage::PinNamesNoDevice,
            {portCaption(port), target.pin.string(), device, what});
    }
    if (target.source == PortSource::Memory) {
        return portError(SerialErrorKind::IoError, device, PortMessage::PathNoDevice,
                         {device, what});
    }
    return portError(SerialErrorKind::IoError, device, PortMessage::SystemNoDevice,
                     {portCaption(port), device, what});
}

SerialError TermiosSerialPorts::open(int port) {
    if (!validPort(port)) {
        NoDeviceReason why = whyNoDevice(map_, port);
        return portError(SerialErrorKind::NoSuchPort, portCaption(port), why.message,
                         std::move(why.words));
    }
    const PortTarget target = map_.target(port);
    if (!target.device) {
        // A pin that is a folder is a mistake to tell of, also when a scan passes it by.
        NoDeviceReason why = whyNoDevice(map_, port);
        return portError(
            target.pinIsFolder ? SerialErrorKind::IoError : SerialErrorKind::NoSuchPort,
            portCaption(port), why.message, std::move(why.words));
    }
    const std::string device = target.device->string();
    if (openPort(port)) {
        return portError(SerialErrorKind::Busy, device, PortMessage::OpenAlready,
                         {portCaption(port), device});
    }
    struct stat status {};
    if (calls_.stat(device.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return missingDevice(port, target, error);
        }
        return openError(device, error);
    }
    if (!S_ISCHR(status.st_mode) || isPtyMultiplexer(status)) {
        // Opening the multiplexer makes a new pseudo-terminal that nothing listens on.
        return notATerminal(port, target, status);
    }
    const int fd = calls_.open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            return missingDevice(port, target, error);
        }
        return openError(device, error);
    }
    if (calls_.isatty(fd) != 1) {
        calls_.close(fd);
        return notATerminal(port, target, status);
    }
    // Exclusive mode keeps other programs out; the lock also keeps out those that run as root
    // and other instances of this program.
    if (calls_.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        calls_.close(fd);
        return openError(device, error);
    }
    calls_.ioctl(fd, TIOCEXCL, nullptr);
    // Neither keeps out a program that had the device open before us (a terminal program, a
    // second tool, the modem manager probing a new adapter): bytes would go to both.
    const std::vector<PortHolder> holders =
        findPortHolders(device, options_.proc, static_cast<int>(getpid()));
    if (!holders.empty()) {
        calls_.ioctl(fd, TIOCNXCL, nullptr);
        calls_.close(fd);
        return portError(SerialErrorKind::Busy, device, PortMessage::InUseBy,
                         holderWords(device, holders));
    }
    // Drop answers that came after an earlier user had given up; what was sent stays sent.
    calls_.tcflush(fd, TCIFLUSH);
    ports_[static_cast<std::size_t>(port)] = OpenPort{fd, device, 0, false, {}, {}};
    return SerialError::none();
}

SerialError TermiosSerialPorts::setLine(int port, const LineSettings& line) {
    OpenPort* p = openPort(port);
    if (!p) {
        return notOpen(port);
    }
    const speed_t speed = speedFor(line.baud);
    if (speed == B0) {
        return portError(SerialErrorKind::IoError, p->device, PortMessage::BaudNotSupported,
                         {p->device, std::to_string(line.baud)});
    }
    termios settings{};
    if (calls_.tcgetattr(p->fd, &settings) != 0) {
        return systemError(p->device, errno, PortMessage::LineSettingsUnread);
    }
    cfmakeraw(&settings);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    settings.c_cflag |= sizeFor(line.dataBits) | CREAD | CLOCAL;
    if (line.parity != Parity::None) {
        settings.c_cflag |= PARENB;
        if (line.parity == Parity::Odd) {
            settings.c_cflag |= PARODD;
        }
    }
    if (line.stopBits == 2) {
        settings.c_cflag |= CSTOPB;
    }
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    if (calls_.tcsetattr(p->fd, TCSANOW, &settings) != 0) {
        return systemError(p->device, errno, PortMessage::LineSettingsRejected);
    }
    const int bits = 1 + line.dataBits + (line.parity == Parity::None ? 0 : 1) + line.stopBits;
    p->byteTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(bits) / line.baud));
    return SerialError::none();
}

SerialError TermiosSerialPorts::setReadTimeouts(int port, int totalMs, int /*betweenMs*/) {
    // Every read takes one byte, so the time between bytes never applies; only the total does.
    OpenPort* p = openPort(port);
    if (!p) {
        return notOpen(port);
    }
    if (totalMs < 0) {
        return portError(SerialErrorKind::IoError, p->device, PortMessage::TimeoutImpossible,
                         {p->device, std::to_string(totalMs)});
    }
    p->totalMs = totalMs;
    return SerialError::none();
}

SerialError TermiosSerialPorts::writeByte(int port, std::uint8_t byte) {
    return writeBytes(port, std::span<const std::uint8_t>(&byte, 1));
}

SerialError TermiosSerialPorts::writeBytes(int port, std::span<const std::uint8_t> bytes) {
    OpenPort* p = openPort(port);
    if (!p) {
        return notOpen(port);
    }
    while (!bytes.empty()) {
        const ssize_t written = calls_.write(p->fd, bytes.data(), bytes.size());
        if (written > 0) {
            // The bytes are on their way once the driver has them: the line is busy with them
            // from then on, one byte time each, after what it still had to send.
            const auto count = static_cast<std::size_t>(written);
            p->lineFreeAt = std::max(p->lineFreeAt, Clock::now()) +
                            p->byteTime * static_cast<Clock::rep>(count);
            bytes = bytes.subspan(count);
            continue;
        }
        const int error = written < 0 ? errno : EIO;
        if (written < 0 && error == EINTR) {
            continue;
        }
        if (written < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
            // The driver's queue is full: wait until it takes bytes again, or the transfer is
            // stopped.
            pollfd waiting[2] = {{p->fd, POLLOUT, 0}, {cancellation().descriptor(), POLLIN, 0}};
            const int ready = calls_.poll(waiting, waiting[1].fd >= 0 ? 2 : 1, options_.stallMs);
            if (ready > 0 && (waiting[0].revents & POLLOUT) != 0) {
                continue;
            }
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0) {
                p->writeFailed = true;
                return systemError(p->device, errno, PortMessage::WaitFailed);
            }
            p->writeFailed = true;
            if ((waiting[0].revents & (POLLHUP | POLLERR)) != 0) {
                return portError(SerialErrorKind::IoError, p->device, PortMessage::HungUp,
                                 {p->device});
            }
            return stalled(p->device);
        }
        p->writeFailed = true;
        return systemError(p->device, error, PortMessage::WriteRejected);
    }
    return SerialError::none();
}

ReadResult TermiosSerialPorts::readByte(int port) {
    OpenPort* p = openPort(port);
    if (!p) {
        return {notOpen(port), std::nullopt};
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(p->totalMs);
    for (;;) {
        // Rounded up, and waited again when poll() comes back early: the time-out is a minimum.
        const auto now = Clock::now();
        const int waitMs =
            now < deadline
                ? static_cast<int>(
                      std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count())
                : 0;
        pollfd waiting{p->fd, POLLIN, 0};
        const int ready = calls_.poll(&waiting, 1, waitMs);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {systemError(p->device, errno, PortMessage::ReadFailed), std::nullopt};
        }
        if (ready == 0) {
            if (Clock::now() < deadline) {
                continue;
            }
            return {SerialError::none(), std::nullopt};
        }
        std::uint8_t byte = 0;
        const ssize_t got = calls_.read(p->fd, &byte, 1);
        if (got == 1) {
            return {SerialError::none(), byte};
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        const bool nothing = (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ||
                             (got == 0 && (waiting.revents & (POLLHUP | POLLERR)) == 0);
        if (nothing) {
            if (Clock::now() < deadline) {
                continue;
            }
            return {SerialError::none(), std::nullopt};
        }
        return {systemError(p->device, got < 0 ? errno : EIO, PortMessage::ReadFailed),
                std::nullopt};
    }
}

SerialError TermiosSerialPorts::waitUntilSent(OpenPort& p, bool stopOnCancel) {
    const Cancellation& cancel = stopOnCancel ? cancellation() : Cancellation::never();
    const Clock::time_point lineFree = p.lineFreeAt + kHandOverAllowance;
    int lastQueued = -1;
    Clock::time_point lastProgress = Clock::now();
    for (;;) {
        int queued = 0;
        if (calls_.ioctl(p.fd, TIOCOUTQ, &queued) != 0) {
            const int error = errno;
            if (error == EINTR) {
                continue;
            }
            // A driver that cannot tell its queue leaves the line's rate to go by.
            if (error != ENOTTY && error != EINVAL) {
                return systemError(p.device, error, PortMessage::DrainFailed);
            }
            queued = 0;
        }
        const Clock::time_point now = Clock::now();
        if (queued <= 0 && now >= lineFree) {
            return SerialError::none();
        }
        if (queued > 0) {
            if (lastQueued < 0 || queued < lastQueued) {
                lastProgress = now;
            }
            lastQueued = queued;
            if (now - lastProgress >= std::chrono::milliseconds(options_.stallMs)) {
                return stalled(p.device);
            }
        }
        // What is queued leaves at the line's rate; wait for that, but look again within a
        // millisecond when the rate is unknown, and never past the stall limit.
        const Clock::duration perByte =
            p.byteTime > Clock::duration::zero() ? p.byteTime : std::chrono::milliseconds(1);
        Clock::time_point until = std::max(lineFree, now + perByte * std::max(queued, 0));
        until = std::min(until, lastProgress + std::chrono::milliseconds(options_.stallMs));
        if (!cancel.waitUntil(until)) {
            return SerialError::none();  // stopped: the caller ends the transfer
        }
    }
}

SerialError TermiosSerialPorts::drain(int port) {
    OpenPort* p = openPort(port);
    if (!p) {
        return notOpen(port);
    }
    SerialError e = waitUntilSent(*p, true);
    if (!e.ok()) {
        p->writeFailed = true;
    }
    return e;
}

SerialError TermiosSerialPorts::close(int port) {
    OpenPort* p = openPort(port);
    if (!p) {
        return SerialError::none();
    }
    SerialError result;
    if (p->writeFailed) {
        // Bytes behind a failed write would only block the close.
        calls_.tcflush(p->fd, TCOFLUSH);
    } else if (cancellation().cancelled()) {
        // Stopped by the user: the packet written last leaves in its time on the line, and
        // whatever a stalled line still holds is dropped instead of waited for.
        Cancellation::never().waitUntil(
            std::min(p->lineFreeAt, Clock::now() + std::chrono::milliseconds(kStoppedCloseMs)));
        calls_.tcflush(p->fd, TCOFLUSH);
    } else {
        // The last bytes leave before the port is let go, but a line that does not move is not
        // waited for beyond the stall limit: its bytes are dropped and the close says so.
        result = waitUntilSent(*p, false);
        if (!result.ok()) {
            calls_.tcflush(p->fd, TCOFLUSH);
        }
    }
    // Exclusive mode outlives this descriptor when someone else holds the device open.
    calls_.ioctl(p->fd, TIOCNXCL, nullptr);
    const int fd = p->fd;
    const std::string device = p->device;
    *p = OpenPort{};
    // After close() fails the descriptor is gone all the same (EINTR included), so it is never
    // closed twice.
    if (calls_.close(fd) != 0 && result.ok() && errno != EINTR) {
        result = systemError(device, errno, PortMessage::CloseFailed);
    }
    return result;
}

bool TermiosSerialPorts::namedByPath(int port) const {
    return validPort(port) && map_.target(port).source == PortSource::Memory;
}

std::string TermiosSerialPorts::deviceName(int port) const {
    std::optional<std::filesystem::path> device = map_.device(port);
    return device ? device->string() : std::string();
}

}  // namespace varnel
