// The launcher's menu file "Install.dat".  At most seven entries of 1 to 100 bytes, none below
// 32; they are the file's printable runs in order, and what lies between them is control bytes.

#include <sstream>
#include <string>

#include "code_page_text.h"
#include "fuzz_check.h"
#include "install_line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> input = varnel::fuzz::inputBytes(data, size);
    std::istringstream in(std::string(input.begin(), input.end()));
    const std::vector<std::string> lines = launcher::readInstallLines(in);

    FUZZ_CHECK(lines.size() <= launcher::kInstallEntryCount);
    std::size_t at = 0;
    for (const std::string& line : lines) {
        FUZZ_CHECK(!line.empty() && line.size() <= launcher::kMaxEntryBytes);
        while (at < input.size() && input[at] < 32) {
            ++at;
        }
        FUZZ_CHECK(input.size() - at >= line.size());
        for (char c : line) {
            FUZZ_CHECK(static_cast<std::uint8_t>(c) >= 32);
            FUZZ_CHECK(static_cast<std::uint8_t>(c) == input[at]);
            ++at;
        }
        // A short entry ended at a control byte or at the end of the file.
        if (line.size() < launcher::kMaxEntryBytes) {
            FUZZ_CHECK(at == input.size() || input[at] < 32);
            if (at < input.size()) {
                ++at;
            }
        }
    }
    if (lines.size() < launcher::kInstallEntryCount) {
        for (; at < input.size(); ++at) {
            FUZZ_CHECK(input[at] < 32);
        }
    }
    // The window shows every entry through the code page of the font's character set.
    for (const std::string& line : lines) {
        for (int charSet : {0, 128, 129, 134, 136, 204}) {
            const std::u16string text =
                launcher::decodeForCharSet(line, static_cast<std::uint8_t>(charSet));
            FUZZ_CHECK(!text.empty() && varnel::fuzz::wellFormedUtf16(text));
        }
    }
    return 0;
}
