// The reader of "setup.ini".  The port is always an item of the port box; the language comes
// only from a file with its end mark; values that read cleanly are written back as they were.

#include <algorithm>

#include "common/port_names.h"
#include "files/parameter_file.h"
#include "fuzz_check.h"
#include "support/recording_prompt.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteVector input = fuzz::inputBytes(data, size);
    RecordingPrompt prompt;
    const StoredParameters found = parseParameters(input, prompt);

    const bool hasEnd = input.size() > 20 && input[20] == 'E';
    FUZZ_CHECK(found.portIndex.has_value() == (input.size() >= 20));
    if (found.portIndex) {
        FUZZ_CHECK(*found.portIndex >= 0 && *found.portIndex < kPortBoxItemCount);
    }
    FUZZ_CHECK(prompt.messages.size() == (hasEnd ? 0u : 1u));
    if (!hasEnd) {
        FUZZ_CHECK(!found.language);
    }
    if (found.language) {
        FUZZ_CHECK(languageByteOf(found.language) == input[15]);
    }

    if (found.portIndex && found.language) {
        const ByteVector written = parameterBytes(found.language, *found.portIndex);
        FUZZ_CHECK(written.size() == 23);
        RecordingPrompt quiet;
        const StoredParameters again = parseParameters(written, quiet);
        FUZZ_CHECK(quiet.messages.empty());
        FUZZ_CHECK(again.portIndex == found.portIndex && again.language == found.language);
        // A port inside the box comes back in the same four bytes.
        const std::int32_t stored = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(input[16]) | static_cast<std::uint32_t>(input[17]) << 8 |
            static_cast<std::uint32_t>(input[18]) << 16 |
            static_cast<std::uint32_t>(input[19]) << 24);
        if (stored == *found.portIndex) {
            FUZZ_CHECK(std::equal(written.begin() + 15, written.begin() + 21, input.begin() + 15));
        }
    }
    return 0;
}
