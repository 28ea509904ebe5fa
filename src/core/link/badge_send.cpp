/*
 * Sends an encoded badge memory image over a serial port as link packets. sendToBadge picks a port
 * and sets up the line through a TransferWriter. It then writes a lead-in byte, the four header
 * packets of each message in play order, the bitmap packets and the end record. Any writer call
 * that fails or sees a stop ends the transfer through the writer.
 */
#include "link/badge_send.h"

#include <algorithm>

#include "link/link_end_record.h"
#include "link/link_packet.h"
#include "link/link_texts.h"
#include "link/port_scan.h"
#include "link/transfer_writer.h"

namespace varnel {

namespace {

using badge_memory::kMaxMessages;
constexpr int kHeaderPacketsPerMessage = 4;
// The most packets that fit between the cell base and the end of the image; bitmapPacketCount caps
// at this so it never reads past the image.
constexpr int kBitmapPacketLimit =
    static_cast<int>((badge_memory::kSize - badge_memory::kCellBase) / LinkPacket::kDataSize);

LinkPacket packetAt(std::span<const std::uint8_t, badge_memory::kSize> image, std::size_t address) {
    return LinkPacket(static_cast<std::uint16_t>(address),
                      image.subspan(address).first<LinkPacket::kDataSize>());
}

}  // namespace

int bitmapPacketCount(int cells) {
    if (cells <= 0) {
        return 0;
    }
    // Rounds half the cell count up: 5 cells give (160 + 63) / 64 = 3 packets, and the count is
    // then capped at kBitmapPacketLimit.
    return std::min((32 * cells + 63) / 64, kBitmapPacketLimit);
}

LinkResult sendToBadge(const SendJob& job, SerialPorts& ports, Sleeper& sleeper, LinkUser& user,
                       const Cancellation& cancel) {
    // Messages beyond kMaxMessages are dropped, and the end record, the announced sequence and the
    // progress total all use the same count.
    const int n = std::min(static_cast<int>(job.sequence.size()), kMaxMessages);
    const LinkEndRecord end = LinkEndRecord::forMessageCount(n);

    PortChoice choice = choosePort(ScanKind::Send, job.port, link_texts::kSendCannotOpen, ports,
                                   user, cancel, job.check);
    if (choice.ended) {
        return *choice.ended;
    }
    const int port = choice.port;
    if (!choice.scan.writeError.ok()) {
        TransferWriter failing(ports, user, sleeper, cancel, port);
        failing.adoptError(choice.scan.writeError);
        LinkResult result = failing.end();
        result.refused = choice.scan.refused;
        return result;
    }

    TransferWriter writer(ports, user, sleeper, cancel, port);
    if (!writer.setUpLine()) {
        return writer.failSetUp(link_texts::kSendCannotOpen);
    }
    if (!writer.packet(std::uint8_t{0x00}, false, kLeadInPauseMs)) {
        return writer.end();
    }

    user.sendingMessages(job.sequence.substr(0, static_cast<std::size_t>(n)));

    // The stop check comes before the answer is used, so a stop asked while the question is open
    // ends as a stop rather than as a decline.
    if (job.cells >= kSizeQuestionCells) {
        const bool ok = user.confirm(link_texts::kSizeQuestion);
        if (writer.stopAsked()) {
            return writer.stop();
        }
        if (!ok) {
            return writer.declined();
        }
    }

    const int bitmapPackets = bitmapPacketCount(job.cells);
    writer.setProgressMaximum(static_cast<int>(LinkPacket::kSize) *
                              (kHeaderPacketsPerMessage * n + bitmapPackets));

    for (int k = 0; k < n; ++k) {
        for (int t = 0; t < kHeaderPacketsPerMessage; ++t) {
            // Each header packet starts 0x40 bytes after the one before it, counting from
            // headerOffset(k).
            LinkPacket packet = packetAt(
                job.image, badge_memory::headerOffset(k) + 0x40u * static_cast<unsigned>(t));
            if (!writer.packet(packet.bytes(), true, kHeaderPacketPauseMs)) {
                return writer.end();
            }
        }
    }
    for (int j = 0; j < bitmapPackets; ++j) {
        LinkPacket packet =
            packetAt(job.image, badge_memory::kCellBase + 0x40u * static_cast<unsigned>(j));
        if (!writer.packet(packet.bytes(), true, kBitmapPacketPauseMs)) {
            return writer.end();
        }
    }
    if (writer.stopAsked() || !writer.write(end.bytes(), false)) {
        return writer.end();
    }
    LinkResult result = writer.finish();
    result.answered = choice.answered;
    result.device = choice.device;
    return result;
}

}  // namespace varnel
