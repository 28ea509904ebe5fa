// The UI-text reader.  Every line fits its 99 bytes, holds no zero byte and no CR LF; the first
// line is where the file begins; the lines written out again with CR LF read back the same.

#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "language/ui_text_file.h"

using namespace varnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> input = fuzz::inputBytes(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
    const UiTexts lines = parseUiTexts(bytes);

    for (const std::string& line : lines) {
        FUZZ_CHECK(line.size() <= kUiTextLineBytes);
        FUZZ_CHECK(line.find('\0') == std::string::npos);
        FUZZ_CHECK(line.find("\r\n") == std::string::npos);
    }
    FUZZ_CHECK(bytes.substr(0, lines[0].size()) == lines[0]);

    std::string written;
    for (const std::string& line : lines) {
        written += line;
        written += "\r\n";
    }
    // A line that ends in CR would join the CR LF after it into a line break of its own.
    bool endsInCr = false;
    for (const std::string& line : lines) {
        endsInCr = endsInCr || (!line.empty() && line.back() == '\r');
    }
    if (!endsInCr) {
        FUZZ_CHECK(parseUiTexts(written) == lines);
    }
    for (UiMessage message : kUiMessages) {
        FUZZ_CHECK(!uiMessage(lines, message).empty());
    }
    return 0;
}
