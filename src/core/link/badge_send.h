#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/badge_memory.h"
#include "link/cancellation.h"
#include "link/link_result.h"
#include "link/link_user.h"
#include "link/serial_port.h"
#include "link/sleeper.h"

namespace varnel {

// From this many bitmap cells on, the user confirms before anything is sent.
inline constexpr int kSizeQuestionCells = 398;

inline constexpr int kLeadInPauseMs = 100;
inline constexpr int kHeaderPacketPauseMs = 28;
inline constexpr int kBitmapPacketPauseMs = 25;

// What the encoder produced for one Send, and where to send it.
struct SendJob {
    std::string sequence;                                      // slot characters in play order
    std::span<const std::uint8_t, badge_memory::kSize> image;  // the badge memory image
    int cells = 0;                                             // bitmap cells used
    std::optional<int> port;                                   // the chosen port; none: scan
    bool check = false;  // probe the chosen port first, as the scan does
};

// Bitmap packets for a cell count: two cells per packet, never past the end of the image.
int bitmapPacketCount(int cells);

// Writes the message headers and the used bitmap cells to the badge, with the lead-in byte
// before and the end record after, paced by the sleeper: each pause starts when its packet has
// left the port.  Every outcome goes to the user.  A stop request ends the transfer after the
// packet being written (or at once during the scan, a pause or the size question).
LinkResult sendToBadge(const SendJob& job, SerialPorts& ports, Sleeper& sleeper, LinkUser& user,
                       const Cancellation& cancel = Cancellation::never());

}  // namespace varnel
