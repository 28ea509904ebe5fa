/*
 * Owns one ICU converter handle through a unique_ptr whose deleter calls ucnv_close, and converts
 * one character at a time in either direction. The constructor sets stop callbacks and turns
 * fallbacks off, so a byte sequence or code point with no mapping fails instead of giving a
 * substitute. decodeOne and encodeOne reset the state of their direction before each conversion,
 * so nothing left from a previous call carries over.
 */
#include "codec/icu_converter.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <stdexcept>

namespace varnel {

void IcuConverter::Closer::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

IcuConverter::IcuConverter(std::string name) : name_(std::move(name)) {
    UErrorCode error = U_ZERO_ERROR;
    converter_.reset(ucnv_open(name_.c_str(), &error));
    if (U_FAILURE(error) || !converter_) {
        throw std::runtime_error("ICU has no converter " + name_);
    }
    // Stop at anything that is no character, in both directions; no substitutes, no fallbacks.
    ucnv_setToUCallBack(converter_.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &error);
    ucnv_setFromUCallBack(converter_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &error);
    ucnv_setFallback(converter_.get(), false);
    // One check covers all three setup calls: ICU functions return at once when handed a failure
    // code, so the first failure is the one kept.
    if (U_FAILURE(error)) {
        throw std::runtime_error("cannot set up the converter " + name_);
    }
}

IcuConverter::~IcuConverter() = default;

int IcuConverter::maxCharBytes() const {
    return ucnv_getMaxCharSize(converter_.get());
}

std::optional<char32_t> IcuConverter::decodeOne(std::string_view bytes) {
    // Longer input is refused up front; eight bytes in and eight units out bound the buffers used
    // below.
    if (bytes.empty() || bytes.size() > 8) {
        return std::nullopt;
    }
    UErrorCode error = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter_.get());
    UChar units[8];
    const int32_t length = ucnv_toUChars(converter_.get(), units, 8, bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &error);
    if (U_FAILURE(error) || length <= 0) {
        return std::nullopt;
    }
    // Exactly one character: one unit that is no surrogate, or one surrogate pair.
    const auto first = static_cast<char32_t>(units[0]);
    // A lone surrogate unit, or more units than one character takes, gives nothing.
    if (length == 1 && !U16_IS_SURROGATE(units[0])) {
        return first;
    }
    if (length == 2 && U16_IS_LEAD(units[0]) && U16_IS_TRAIL(units[1])) {
        // e.g. units 0xD83D, 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((first - 0xD800) << 10) + (static_cast<char32_t>(units[1]) - 0xDC00);
    }
    return std::nullopt;
}

std::optional<std::string> IcuConverter::encodeOne(char32_t c) {
    if (c > 0x10FFFF || U_IS_SURROGATE(c)) {
        return std::nullopt;
    }
    UChar units[2];
    int32_t length = 0;
    UBool failed = false;
    // Writes one unit for a code point below 0x10000, two for a supplementary one.
    U16_APPEND(units, length, 2, static_cast<UChar32>(c), failed);
    if (failed) {
        return std::nullopt;
    }
    char bytes[8];
    UErrorCode error = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter_.get());
    const int32_t n = ucnv_fromUChars(converter_.get(), bytes, 8, units, length, &error);
    if (U_FAILURE(error) || n <= 0) {
        return std::nullopt;
    }
    return std::string(bytes, static_cast<std::size_t>(n));
}

}  // namespace varnel
