/*
 * Sends the first 48 blocks of the resident font to the badge as addressed packets, followed by an
 * end record. choosePort either checks the given port or scans for one; the TransferWriter then
 * sets up the line, writes each packet with a pause, and checks for a stop request before each
 * packet and before the end record.
 */
#include "link/initial_screen_upload.h"

#include "link/link_end_record.h"
#include "link/link_packet.h"
#include "link/link_texts.h"
#include "link/port_scan.h"
#include "link/transfer_writer.h"

namespace varnel {

LinkResult uploadInitialScreen(std::optional<int> port, const FontBlockReader& readBlock,
                               SerialPorts& ports, Sleeper& sleeper, LinkUser& user,
                               const Cancellation& cancel) {
    // A scan or check that ends the upload (no badge, port refused) returns its result unchanged.
    PortChoice choice =
        choosePort(ScanKind::Upload, port, link_texts::kUploadCannotOpen, ports, user, cancel);
    if (choice.ended) {
        return *choice.ended;
    }
    const int used = choice.port;

    TransferWriter writer(ports, user, sleeper, cancel, used);
    if (!writer.setUpLine()) {
        return writer.failSetUp(link_texts::kUploadCannotOpen);
    }
    writer.setProgressMaximum(static_cast<int>(LinkPacket::kSize) * kInitialScreenPackets);
    for (int i = 0; i < kInitialScreenPackets; ++i) {
        if (writer.stopAsked()) {
            return writer.stop();
        }
        const std::array<std::uint8_t, LinkPacket::kDataSize> block = readBlock(i);
        // Block i goes to address 0x40 x i: block 1 at 0x0040, block 47 at 0x0BC0.
        LinkPacket packet(static_cast<std::uint16_t>(0x40 * i), block);
        if (!writer.packet(packet.bytes(), true, kInitialScreenPauseMs)) {
            return writer.end();
        }
    }
    if (writer.stopAsked() || !writer.write(LinkEndRecord(0xFF).bytes(), false)) {
        return writer.end();
    }
    // The scan's answer and device are copied in, since the writer knows only the port it wrote.
    LinkResult result = writer.finish();
    result.answered = choice.answered;
    result.device = choice.device;
    return result;
}

}  // namespace varnel
