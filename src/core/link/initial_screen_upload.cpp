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
    int used = 0;
    if (port) {
        used = *port;
        SerialError opened = ports.open(used);
        if (!opened.ok()) {
            user.message(cannotOpenMessage(link_texts::kUploadCannotOpen, opened));
            user.setSendPicture(SendPicture::Red);
            return {LinkOutcome::PortNotOpened, 0, opened, {}};
        }
    } else {
        ScanOutcome scan = scanForBadge(ScanKind::Upload, ports, user, cancel);
        if (scan.stopped) {
            user.setSendPicture(SendPicture::Red);
            return {LinkOutcome::Stopped, 0, {}, scan.refused};
        }
        if (!scan.port) {
            user.showNoBadgeWarning();
            return {LinkOutcome::NoBadgeFound, 0, {}, scan.refused};
        }
        used = *scan.port;
    }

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
        LinkPacket packet(static_cast<std::uint16_t>(0x40 * i), block);
        if (!writer.packet(packet.bytes(), true, kInitialScreenPauseMs)) {
            return writer.end();
        }
    }
    if (writer.stopAsked() || !writer.write(LinkEndRecord(0xFF).bytes(), false)) {
        return writer.end();
    }
    return writer.finish();
}

}  // namespace varnel
