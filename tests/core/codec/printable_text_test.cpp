#include "codec/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

// Text from outside goes to a terminal as text: what would act on the terminal is escaped,
// what is no UTF-8 is shown byte by byte, everything else passes as it is.
TEST(PrintableText, EscapesWhatWouldActOnATerminal) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text, 日本語 and ₩", "plain text, 日本語 and ₩"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"tab\there\nline\r", "tab\\x09here\\x0aline\\x0d"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b"
         "2J",
         "c1 \\u009b2J"},  // CSI as a UTF-8 character
        {"\xe2\x80\xae"
         "evil",
         "\\u202eevil"},                                   // right-to-left override
        {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069"},  // isolates
        {"bad \xff\xc3 and \xed\xa0\x80", "bad \\xff\\xc3 and \\xed\\xa0\\x80"},
        {"cut \xe3\x81", "cut \\xe3\\x81"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printableText(c.in), c.out) << c.in;
    }
}

TEST(PrintableText, LongStringsAreCutAtACharacter) {
    EXPECT_EQ(printableText(std::string(10, 'a'), 10), std::string(10, 'a'));
    EXPECT_EQ(printableText(std::string(11, 'a'), 10),
              std::string(10, 'a') + "... (11 bytes in all)");
    // A character that begins before the limit is kept whole.
    EXPECT_EQ(printableText("abc日本", 4), "abc日... (9 bytes in all)");
    const std::string huge(50 << 20, 'x');
    EXPECT_EQ(printableText(huge).size(),
              kPrintableLimit + std::string("... (52428800 bytes in all)").size());
}

}  // namespace
}  // namespace varnel
