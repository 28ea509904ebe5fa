/*
 * Picks the code page for a Windows character set and decodes through it, falling back to the
 * Western page when supportedCodePageOf has none.
 */
#include "code_page_text.h"

#include "codec/code_page_codec.h"
#include "codec/windows_char_set.h"

namespace launcher {

namespace {

constexpr int kWesternCodePage = 1252;

}  // namespace

std::u16string decodeForCharSet(std::string_view bytes, std::uint8_t charSet) {
    return varnel::CodePageCodec::forCodePage(
               varnel::supportedCodePageOf(charSet).value_or(kWesternCodePage))
        .toUtf16(bytes);
}

}  // namespace launcher
