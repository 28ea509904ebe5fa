// The display-font record of the editor.  The face name keeps at most 31 bytes; a whole record
// with a name of up to 31 bytes writes back byte for byte; every reading of the face name as
// text is well-formed UTF-16.

#include <algorithm>

#include "common/language.h"
#include "fuzz_check.h"
#include "language/display_font.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteVector input = fuzz::inputBytes(data, size);
    const DisplayFont font = parseDisplayFont(input);

    FUZZ_CHECK(font.faceName.size() <= kMaxFaceNameBytes);
    if (!input.empty()) {
        FUZZ_CHECK(font.faceName.size() ==
                   std::min<std::size_t>({input[0], input.size() - 1, kMaxFaceNameBytes}));
    }
    const ByteVector written = serializeDisplayFont(font);
    FUZZ_CHECK(parseDisplayFont(written) == font);
    if (!input.empty() && input[0] <= kMaxFaceNameBytes && input.size() >= 6u + input[0]) {
        FUZZ_CHECK(std::equal(written.begin(), written.end(), input.begin()));
    }
    for (Language language : kAllLanguages) {
        FUZZ_CHECK(fuzz::wellFormedUtf16(faceNameText(font, language)));
    }
    return 0;
}
