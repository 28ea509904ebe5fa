#include "codec/icu_converter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "codec/utf8.h"

namespace varnel {
namespace {

TEST(IcuConverter, DecodesExactlyOneCharacter) {
    IcuConverter korean("windows-949");
    EXPECT_EQ(korean.decodeOne("\x5C"),
              U'\\');  // "CP949" would open an IBM table with the won sign
    EXPECT_EQ(korean.decodeOne("\xB0\xA1"), U'가');
    EXPECT_EQ(korean.decodeOne("\xB0"), std::nullopt);  // a lone lead byte
    EXPECT_EQ(korean.decodeOne("AB"), std::nullopt);    // two characters
    EXPECT_EQ(korean.decodeOne(""), std::nullopt);
    EXPECT_EQ(korean.decodeOne("\xC9\xA1"), U'\uE000');  // user-defined: private use
    IcuConverter japanese("windows-932");
    EXPECT_EQ(japanese.decodeOne("\x81\x7F"), std::nullopt);
    EXPECT_EQ(japanese.decodeOne("\x87\x40"), U'①');
    // A one-way mapping still decodes: the NEC pair reads as the kanji the IBM pair writes.
    EXPECT_EQ(japanese.decodeOne("\xED\x40"), U'\u7E8A');
    EXPECT_EQ(japanese.encodeOne(U'\u7E8A'), "\xFA\x5C");
    EXPECT_EQ(japanese.encodeOne(U'한'), std::nullopt);
    EXPECT_EQ(japanese.maxCharBytes(), 2);
    EXPECT_THROW(IcuConverter("no-such-code-page"), std::runtime_error);
}

TEST(Utf8, ReadsAndWritesCodePoints) {
    const std::string text =
        "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\xFF"
        "b";
    std::vector<char32_t> read;
    for (std::size_t at = 0; at < text.size();) {
        read.push_back(utf8::next(text, at));
    }
    EXPECT_EQ(read, (std::vector<char32_t>{U'a', U'é', U'日', U'😀', utf8::kReplacement, U'b'}));
    std::string written;
    for (char32_t c : read) {
        utf8::append(written, c);
    }
    EXPECT_EQ(written,
              "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(utf8::codePointName(U'日'), "U+65E5");
    EXPECT_EQ(utf8::codePointName(U'😀'), "U+1F600");
}

}  // namespace
}  // namespace varnel
