// The launcher's "Font.ini": the same record as the editor's display fonts, read the way the
// launcher reads it, with the face name decoded through the record's own character set.

#include <algorithm>

#include "code_page_text.h"
#include "fuzz_check.h"
#include "language/display_font.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The launcher reads no more than the longest record.
    constexpr std::size_t kLongestFontRecord = 1 + 255 + 4 + 1;
    const ByteVector input = fuzz::inputBytes(data, std::min(size, kLongestFontRecord));
    const DisplayFont font = parseDisplayFont(input);

    FUZZ_CHECK(font.faceName.size() <= kMaxFaceNameBytes);
    const std::u16string face = launcher::decodeForCharSet(font.faceName, font.charSet);
    FUZZ_CHECK(face.size() <= font.faceName.size());
    FUZZ_CHECK(face.empty() == font.faceName.empty());
    FUZZ_CHECK(fuzz::wellFormedUtf16(face));
    // A whole record is all the launcher needs: what follows it changes nothing.
    if (!input.empty() && input.size() >= 6u + input[0]) {
        const ByteVector record(input.begin(), input.begin() + 6 + input[0]);
        FUZZ_CHECK(parseDisplayFont(record) == font);
    }
    return 0;
}
