// The virtual badge's reader of the line.  The input is pairs of bytes: a pause before the
// byte (in steps of 4 ms, so records can also time out) and the byte itself; the first byte
// says what the badge answers to the probe.  The badge answers nothing but the probe, and its
// memory holds exactly what the well-formed memory writes carried: a shadow copy takes the 64
// data bytes of every packet the badge accepts, and the two must agree.

#include <algorithm>
#include <array>
#include <deque>
#include <memory>

#include "badge_protocol.h"
#include "fuzz_check.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::vector<std::uint8_t> input = fuzz::inputBytes(data + 1, size - 1);
    const std::optional<std::uint8_t> reply =
        data[0] == 0 ? std::nullopt : std::optional<std::uint8_t>(data[0]);
    badge::BadgeProtocol badge(reply);
    auto shadow = std::make_unique<std::array<std::uint8_t, badge::kMemorySize>>();
    std::deque<std::uint8_t> recent;  // the last 69 bytes fed: a packet that completes is them

    double now = 0;
    for (std::size_t i = 0; i + 1 < input.size(); i += 2) {
        now += 4.0 * input[i];
        const std::uint8_t byte = input[i + 1];
        recent.push_back(byte);
        if (recent.size() > 69) {
            recent.pop_front();
        }
        const std::size_t packetsBefore = badge.session().packets.size();
        const int probesBefore = badge.session().probes;

        const badge::BadgeProtocol::Step step = badge.feed(byte, now);

        const badge::Session& session = badge.session();
        FUZZ_CHECK(session.packets.size() - packetsBefore <= 1);
        if (step.answer) {
            FUZZ_CHECK(byte == 'T' && reply && *step.answer == *reply);
            FUZZ_CHECK(session.probes == probesBefore + 1);
        }
        if (step.sessionEnded) {
            FUZZ_CHECK(session.end.has_value() && !step.answer);
        }
        if (session.packets.size() > packetsBefore) {
            const badge::PacketSeen& packet = session.packets.back();
            FUZZ_CHECK(recent.size() == 69 && recent[0] == 0x02 && recent[1] == '1');
            FUZZ_CHECK(packet.address == recent[2] * 256u + recent[3]);
            unsigned sum = 0;
            for (std::size_t j = 1; j < 68; ++j) {
                sum += recent[j];
            }
            FUZZ_CHECK(packet.checksumOk == ((sum & 0xFF) == recent[68]));
            FUZZ_CHECK(packet.addressOk ==
                       (packet.address % 64 == 0 && packet.address + 64 <= badge::kMemorySize));
            if (packet.addressOk && packet.checksumOk) {
                std::copy(recent.begin() + 4, recent.begin() + 68,
                          shadow->begin() + packet.address);
            }
        }
        if (step.sessionEnded || i % 512 == 510) {
            FUZZ_CHECK(badge.memory() == *shadow);
            badge.takeSession();
            FUZZ_CHECK(badge.session().packets.empty() && !badge.session().end);
        }
    }
    FUZZ_CHECK(badge.memory() == *shadow);
    return 0;
}
