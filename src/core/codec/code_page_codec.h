#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/language.h"

namespace varnel {

// One Windows ANSI code page (single- or double-byte), built once from ICU's tables.
// Only mappings that survive bytes -> character -> bytes unchanged count as characters; every
// other byte is "not a character" and is carried through as an escape (U+DC00 + byte).
class CodePageCodec {
  public:
    // The six code pages of the editor: 932, 949, 936, 950, 1252, 1251.
    static bool isSupported(int codePage);
    // The shared codec of a code page; an unsupported number gives the codec of 936.
    static const CodePageCodec& forCodePage(int codePage);
    // The codec of a language's code page.
    static const CodePageCodec& forLanguage(Language language);

    int codePage() const { return codePage_; }

    // Bytes to UTF-16 without loss: a byte that forms no character becomes U+DC00 + byte.
    std::u16string decodeLossless(std::string_view bytes) const;
    // The inverse of decodeLossless.  Nothing (and the offending code point in *unconvertible)
    // for a character the code page cannot hold.
    std::optional<std::string> encodeLossless(std::u16string_view text,
                                              char32_t* unconvertible = nullptr) const;
    // Bytes for display: what forms no character shows as U+FFFD.
    std::string toUtf8(std::string_view bytes) const;
    std::u16string toUtf16(std::string_view bytes) const;
    // UTF-8 text to bytes.  Nothing (and the offending character as UTF-8 in *unconvertible)
    // when the code page cannot hold a character; ill-formed UTF-8 counts as U+FFFD.
    std::optional<std::string> fromUtf8(std::string_view utf8,
                                        std::string* unconvertible = nullptr) const;

    // Where the characters of a byte string begin, as the code page reads it: every offset at
    // which a character or an escaped byte starts, and the length of the string last.
    std::vector<std::size_t> characterStarts(std::string_view bytes) const;

    static constexpr char16_t kEscapeBase = 0xDC00;
    static constexpr char32_t kNoChar = 0xFFFFFFFF;

    explicit CodePageCodec(int codePage);

  private:
    // Calls f(codePoint, isEscape, byteCount) for each piece.
    template <typename F>
    void decode(std::string_view bytes, F&& f) const;

    int codePage_;
    std::array<char32_t, 256> single_{};
    std::vector<char32_t> pair_;  // index lead * 256 + trail; empty for single-byte pages
    std::unordered_map<char32_t, std::uint16_t> encode_;  // value < 0x100: one byte
};

// True when every byte is below 0x80.  Such bytes read as ASCII in all six code pages, so they
// can be read without building a code page's tables (which takes milliseconds for the
// double-byte ones).
bool isAsciiOnly(std::string_view bytes);

// The ANSI code page a language's texts are held in: 932, 949, 936, 950, 1252, 1251.
int codePageOf(Language language);

}  // namespace varnel
