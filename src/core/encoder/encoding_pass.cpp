/*
 * Rebuilds the device image from scratch for one send sequence, handing each slot in order to the
 * text or the picture encoder.
 */
#include "encoder/encoding_pass.h"

#include <algorithm>

#include "encoder/message_encoders.h"

namespace varnel {

void runEncodingPass(EncodingContext& ctx, const BadgeProject& project, std::string_view sequence,
                     Language language, const RunLetters& letters) {
    ctx.image.clear();
    ctx.cellCount = 0;
    const int n = static_cast<int>(
        std::min(sequence.size(), static_cast<std::size_t>(DeviceImage::kMaxMessages)));
    for (int k = 0; k < n; ++k) {
        const char ch = sequence[static_cast<std::size_t>(k)];
        // Characters up to '6' take the text path; every other character takes the picture path.
        if (ch <= '6') {
            EncodeTextMessage(ctx, project, ch, k, language, letters);
        } else {
            EncodeImageMessage(ctx, project, ch, k);
        }
    }
}

}  // namespace varnel
