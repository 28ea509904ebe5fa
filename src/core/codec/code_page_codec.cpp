/*
 * Builds lookup tables for one code page from ICU once, then converts between the page's bytes and
 * Unicode using only those tables. The constructor fills single_ for each byte, pair_ for each
 * two-byte code whose lead byte is no character alone, and encode_ as the inverse of both. decode
 * walks bytes against single_ and pair_ and hands each piece to the public converters through a
 * callback. forCodePage keeps one static codec per page, built on first use; C++ function-local
 * statics make that build happen once even across threads.
 */
#include "codec/code_page_codec.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <array>

#include "codec/icu_converter.h"
#include "codec/utf8.h"

namespace varnel {

namespace {

// codePageOf indexes this array by languageIndex, so the order here must follow that index.
constexpr std::array<int, kLanguageCount> kLanguageCodePages = {932, 949, 936, 950, 1252, 1251};

// The one character that `bytes` stand for, when it maps back to exactly these bytes.
char32_t roundTripChar(IcuConverter& converter, std::string_view bytes) {
    const std::optional<char32_t> c = converter.decodeOne(bytes);
    // Bytes that ICU reads only one way, or that encode back to other bytes, count as no
    // character, so decode escapes them and encodeLossless restores the very bytes.
    if (!c || converter.encodeOne(*c) != bytes) {
        return CodePageCodec::kNoChar;
    }
    return *c;
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // 0xD7C0 is 0xD800 minus 0x40, which takes away the 0x10000 offset; e.g. U+1F600 gives
        // 0xD7C0 + 0x7D = 0xD83D, then 0xDC00 | 0x200 = 0xDE00.
        out.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
    }
}

void appendCode(std::string& out, std::uint16_t code) {
    // Codes of 0x100 and up come from pair_ as lead * 256 + trail and are written lead first; e.g.
    // 0x82A0 gives the bytes 0x82, 0xA0.
    if (code >= 0x100) {
        out.push_back(static_cast<char>(code >> 8));
    }
    out.push_back(static_cast<char>(code & 0xFF));
}

}  // namespace

bool isAsciiOnly(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int codePageOf(Language language) {
    return kLanguageCodePages[static_cast<std::size_t>(languageIndex(language))];
}

CodePageCodec::CodePageCodec(int codePage) : codePage_(codePage) {
    IcuConverter converter("windows-" + std::to_string(codePage));
    // Windows reads 0x00..0x7F as ASCII in all six code pages; ICU's table for 932 swaps three
    // control codes (0x1A, 0x1C, 0x7F) the IBM way, so the ASCII range is set here.
    for (std::size_t b = 0; b < 0x80; ++b) {
        single_[b] = static_cast<char32_t>(b);
    }
    for (std::size_t b = 0x80; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        single_[b] = roundTripChar(converter, std::string_view(&byte, 1));
    }
    // Only double-byte pages get the 65536-entry pair table; for 1252 and 1251 pair_ stays empty,
    // and decode and the encode_ loop below both test for that.
    if (converter.maxCharBytes() > 1) {
        pair_.assign(65536, kNoChar);
        for (std::size_t lead = 0x80; lead < 256; ++lead) {
            // A byte that is a character by itself never leads a pair, so its row stays kNoChar.
            if (single_[lead] != kNoChar) {
                continue;
            }
            for (std::size_t trail = 0; trail < 256; ++trail) {
                const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                pair_[lead * 256 + trail] = roundTripChar(converter, std::string_view(two, 2));
            }
        }
    }
    // emplace never overwrites, so a character found both as a single byte and as a pair encodes
    // to the byte, and among pairs to the lowest code.
    for (std::size_t b = 0; b < 256; ++b) {
        if (single_[b] != kNoChar) {
            encode_.emplace(single_[b], static_cast<std::uint16_t>(b));
        }
    }
    for (std::size_t code = 0; code < pair_.size(); ++code) {
        if (pair_[code] != kNoChar) {
            encode_.emplace(pair_[code], static_cast<std::uint16_t>(code));
        }
    }
}

bool CodePageCodec::isSupported(int codePage) {
    for (int supported : kLanguageCodePages) {
        if (supported == codePage) {
            return true;
        }
    }
    return false;
}

const CodePageCodec& CodePageCodec::forCodePage(int codePage) {
    switch (codePage) {
        case 932: {
            static const CodePageCodec codec(932);
            return codec;
        }
        case 949: {
            static const CodePageCodec codec(949);
            return codec;
        }
        case 950: {
            static const CodePageCodec codec(950);
            return codec;
        }
        case 1252: {
            static const CodePageCodec codec(1252);
            return codec;
        }
        case 1251: {
            static const CodePageCodec codec(1251);
            return codec;
        }
        default: {
            // 936 is also the fallback for any unsupported number, so forCodePage(936) and
            // forCodePage(1) return the same object.
            static const CodePageCodec codec(936);
            return codec;
        }
    }
}

const CodePageCodec& CodePageCodec::forLanguage(Language language) {
    return forCodePage(codePageOf(language));
}

template <typename F>
void CodePageCodec::decode(std::string_view bytes, F&& f) const {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char32_t c = single_[b];
        if (c != kNoChar) {
            f(c, false, std::size_t{1});
            ++i;
            continue;
        }
        // If the lead is the last byte, or the pair is no character, only the lead is escaped; the
        // trail is read again on the next turn as its own piece.
        if (!pair_.empty() && i + 1 < n) {
            const auto trail = static_cast<unsigned char>(bytes[i + 1]);
            c = pair_[std::size_t{b} * 256 + trail];
            if (c != kNoChar) {
                f(c, false, std::size_t{2});
                i += 2;
                continue;
            }
        }
        // Escapes fall in U+DC80..U+DCFF, because bytes below 0x80 are always characters;
        // encodeLossless turns exactly that range back into bytes.
        f(static_cast<char32_t>(kEscapeBase + b), true, std::size_t{1});
        ++i;
    }
}

std::u16string CodePageCodec::decodeLossless(std::string_view bytes) const {
    std::u16string out;
    out.reserve(bytes.size());
    // Escapes pass through as lone low surrogates, which keeps the round trip exact.
    decode(bytes, [&out](char32_t c, bool, std::size_t) { appendUtf16(out, c); });
    return out;
}

std::string CodePageCodec::toUtf8(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size() * 2);
    // An escaped byte becomes U+FFFD here, so this output, like toUtf16's, cannot be turned back
    // into the same bytes.
    decode(bytes, [&out](char32_t c, bool escape, std::size_t) {
        utf8::append(out, escape ? utf8::kReplacement : c);
    });
    return out;
}

std::u16string CodePageCodec::toUtf16(std::string_view bytes) const {
    std::u16string out;
    out.reserve(bytes.size());
    decode(bytes, [&out](char32_t c, bool escape, std::size_t) {
        appendUtf16(out, escape ? utf8::kReplacement : c);
    });
    return out;
}

std::vector<std::size_t> CodePageCodec::characterStarts(std::string_view bytes) const {
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    // Adds up the byte counts from decode; e.g. a one-byte character followed by a two-byte one
    // gives 0, 1 and 3, and an empty string gives just 0.
    decode(bytes, [&](char32_t, bool, std::size_t length) {
        starts.push_back(at);
        at += length;
    });
    starts.push_back(at);
    return starts;
}

std::optional<std::string> CodePageCodec::encodeLossless(std::u16string_view text,
                                                         char32_t* unconvertible) const {
    std::string out;
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = text[i++];
        // A lead surrogate followed by a trail is joined into one code point; any other unit is
        // taken by itself.
        if (U16_IS_LEAD(c) && i < text.size() && U16_IS_TRAIL(text[i])) {
            c = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(c, text[i]));
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out.push_back(static_cast<char>(c - kEscapeBase));
            continue;
        }
        // Any other lone surrogate is kept out of the lookup and fails like an unmappable
        // character; conversion stops at the first failure.
        const auto it = U_IS_SURROGATE(c) ? encode_.end() : encode_.find(c);
        if (it == encode_.end()) {
            if (unconvertible != nullptr) {
                *unconvertible = c;
            }
            return std::nullopt;
        }
        appendCode(out, it->second);
    }
    return out;
}

std::optional<std::string> CodePageCodec::fromUtf8(std::string_view text,
                                                   std::string* unconvertible) const {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // Unlike encodeLossless, no byte escapes are taken back here; every code point must be
        // found in encode_.
        const char32_t c = utf8::next(text, at);
        const auto it = encode_.find(c);
        if (it == encode_.end()) {
            if (unconvertible != nullptr) {
                // Cleared first so the out-parameter holds only the failing character, as UTF-8.
                unconvertible->clear();
                utf8::append(*unconvertible, c);
            }
            return std::nullopt;
        }
        appendCode(out, it->second);
    }
    return out;
}

}  // namespace varnel
