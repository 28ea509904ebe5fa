#include "codec/close_equivalent.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>

namespace varnel {

namespace {

std::u16string toU16(const icu::UnicodeString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.getBuffer()),
                          static_cast<std::size_t>(text.length()));
}

// The transliterator is made once; ICU's transliterators are not safe to share between threads
// while they run, so each use holds the lock.
icu::Transliterator* latinAscii(std::unique_lock<std::mutex>& lock) {
    static std::mutex mutex;
    static std::unique_ptr<icu::Transliterator> made;
    static bool tried = false;
    // The lock goes back through the caller's unique_lock, so it stays held through the caller's
    // transliterate call and is released only when that lock leaves scope.
    lock = std::unique_lock<std::mutex>(mutex);
    // tried keeps a failed createInstance from being repeated; after a failure every call gets
    // null and the Latin step is skipped.
    if (!tried) {
        tried = true;
        UErrorCode status = U_ZERO_ERROR;
        made.reset(icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            made.reset();
        }
    }
    return made.get();
}

void addIfNew(std::vector<std::u16string>& found, const icu::UnicodeString& candidate,
              std::u16string_view original) {
    std::u16string text = toU16(candidate);
    if (text.empty() || text == original) {
        return;
    }
    for (const std::u16string& known : found) {
        if (known == text) {
            return;
        }
    }
    found.push_back(std::move(text));
}

}  // namespace

std::vector<std::u16string> closeEquivalents(std::u16string_view character) {
    std::vector<std::u16string> found;
    // A read-only alias over the caller's units, so character must outlive original.
    const icu::UnicodeString original(false, character.data(),
                                      static_cast<int32_t>(character.size()));
    UErrorCode status = U_ZERO_ERROR;
    if (const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
        U_SUCCESS(status)) {
        addIfNew(found, nfkc->normalize(original, status), character);
    }
    // Reset because ICU calls return at once when handed a failure code.
    status = U_ZERO_ERROR;
    if (const icu::Normalizer2* nfd = icu::Normalizer2::getNFKDInstance(status);
        U_SUCCESS(status)) {
        const icu::UnicodeString decomposed = nfd->normalize(original, status);
        icu::UnicodeString bare;
        // Steps by code point, so a surrogate pair is checked and kept as one; e.g. "é" decomposes
        // to e plus U+0301 and leaves "e".
        for (int32_t i = 0; i < decomposed.length();) {
            const UChar32 c = decomposed.char32At(i);
            if (u_charType(c) != U_NON_SPACING_MARK) {
                bare.append(c);
            }
            i += U16_LENGTH(c);
        }
        // Left out when no mark was removed, so the NFKD form alone is never offered.
        if (bare.length() > 0 && bare != decomposed) {
            addIfNew(found, bare, character);
        }
    }
    std::unique_lock<std::mutex> lock;
    if (icu::Transliterator* latin = latinAscii(lock)) {
        icu::UnicodeString spelled(original);
        latin->transliterate(spelled);
        addIfNew(found, spelled, character);
    }
    return found;
}

}  // namespace varnel
