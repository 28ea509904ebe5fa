#include "project/badge_characters.h"

#include <cstdint>
#include <vector>

#include "codec/code_page_codec.h"

namespace varnel {

namespace {

// The first bytes of the pairs the encoder reads as Japanese double-byte characters.
bool isEncodedJapaneseLead(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x84) || (b >= 0x87 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA);
}

bool isHalfWidthKatakana(std::uint8_t b) {
    return b >= 0xA1 && b <= 0xDF;
}

}  // namespace

bool badgeShowsAsTyped(std::string_view characterBytes, Language language) {
    if (characterBytes.empty() || characterBytes.size() > 2) {
        return false;
    }
    const auto first = static_cast<std::uint8_t>(characterBytes[0]);
    if (characterBytes.size() == 1 && first < 0x80) {
        return first != 0;
    }
    const bool pair = characterBytes.size() == 2;
    const auto second = static_cast<std::uint8_t>(pair ? characterBytes[1] : 0);
    switch (language) {
        case Language::Japanese:
            return pair ? isEncodedJapaneseLead(first) : isHalfWidthKatakana(first);
        case Language::Korean:
        case Language::TraditionalChinese:
            // A pair below 0xA1 keeps its place in the message but its cell stays blank.
            return pair && first >= 0xA1 && second >= 0x40;
        case Language::Chinese:
            return pair && first >= 0x81 && second >= 0x40;
        case Language::English:
        case Language::Russian:
            return false;
    }
    return false;
}

std::optional<std::size_t> firstCharacterNotShown(std::string_view text, Language language) {
    const std::vector<std::size_t> starts =
        CodePageCodec::forLanguage(language).characterStarts(text);
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        if (!badgeShowsAsTyped(text.substr(starts[i], starts[i + 1] - starts[i]), language)) {
            return starts[i];
        }
    }
    return std::nullopt;
}

}  // namespace varnel
