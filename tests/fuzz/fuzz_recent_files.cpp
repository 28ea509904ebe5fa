// The reader of "History.ini".  What it reads is the start of the file, entry by entry; an entry
// cut short and the ones after it are empty; the list written again reads back the same.

#include <algorithm>

#include "files/recent_files.h"
#include "fuzz_check.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteVector input = fuzz::inputBytes(data, size);
    const RecentEntries entries = parseRecentFiles(input);

    // Walk the input as the layout says and compare entry by entry.
    std::size_t at = 0;
    bool cut = false;
    for (const std::string& entry : entries) {
        FUZZ_CHECK(entry.size() <= 255);
        if (cut) {
            FUZZ_CHECK(entry.empty());
            continue;
        }
        if (at >= input.size() || input.size() - at - 1 < input[at]) {
            cut = true;
            FUZZ_CHECK(entry.empty());
            continue;
        }
        FUZZ_CHECK(entry.size() == input[at]);
        FUZZ_CHECK(std::equal(
            entry.begin(), entry.end(), input.begin() + static_cast<std::ptrdiff_t>(at + 1),
            [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }));
        at += 1 + entry.size();
    }

    const ByteVector written = recentFilesBytes(entries);
    if (!cut) {
        FUZZ_CHECK(std::equal(written.begin(), written.end(), input.begin()));
    }
    FUZZ_CHECK(parseRecentFiles(written) == entries);
    return 0;
}
