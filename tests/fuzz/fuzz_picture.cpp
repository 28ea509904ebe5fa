// The picture reader over fuzzed picture files.  The input is a whole file in any format the reader
// knows (PNG, BMP, GIF, JPEG, PBM/PGM/PPM, XBM, XPM, ICO, SVG); its header may claim any size.
// Whatever the bytes, the reader must give either a reason or at most the 16 rows a slot shows, no
// wider than a slot takes, with one colour for each pixel; the slot picture made from them is the
// picture's width by 16 rows; the same bytes read twice give the same result.  Sizes are looked at
// before anything is decoded, so the memory a read takes stays small however large the picture
// claims to be: with the sanitizer's allocator, the bytes held at once while a picture is read
// never reach 64 MiB (the program's own data and a whole read of 16 MiB at most fit well below).

#include <QBuffer>
#include <QByteArray>
#include <QLoggingCategory>
#include <algorithm>
#include <atomic>

#include "encoder/message_size.h"
#include "fuzz_check.h"
#include "imageio/picture_file.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNEL_FUZZ_HEAP_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VARNEL_FUZZ_HEAP_HOOKS 1
#endif

#if defined(VARNEL_FUZZ_HEAP_HOOKS)
// The sanitizer's allocator interface (GCC ships the functions without this header).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                  std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

using namespace varnel;

namespace {

constexpr long long kMostHeldBytes = 64LL << 20;

#if defined(VARNEL_FUZZ_HEAP_HOOKS)
// The bytes the heap holds, and the most it held since the last reset.
std::atomic<long long> held{0};
std::atomic<long long> most{0};

void onMalloc(const volatile void*, std::size_t size) {
    const long long now = held += static_cast<long long>(size);
    long long seen = most.load();
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
}

void onFree(const volatile void* pointer) {
    held -=
        static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}

// The most bytes held while f ran, above what was held when it began.
template <class F>
long long mostHeldDuring(F&& f) {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    (void)installed;
    const long long before = held.load();
    most = before;
    f();
    return most.load() - before;
}
#else
template <class F>
long long mostHeldDuring(F&& f) {
    f();
    return 0;
}
#endif

DecodedPicture read(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodePicture(buffer, QStringLiteral("fuzzed"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The readers' warnings about what they refuse are the fuzzer's daily bread.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
        return true;
    }();
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    DecodedPicture first;
    const long long heldBytes = mostHeldDuring([&] { first = read(bytes); });
    FUZZ_CHECK(heldBytes < kMostHeldBytes);
    if (!first.error.empty()) {
        FUZZ_CHECK(first.picture.rgb.empty());
    } else {
        const RgbPicture& p = first.picture;
        FUZZ_CHECK(p.width >= 0 && p.width <= kMaxPictureColumns);
        FUZZ_CHECK(p.height >= 0 && p.height <= 16);
        FUZZ_CHECK(p.rgb.size() ==
                   static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
        FUZZ_CHECK(
            std::all_of(p.rgb.begin(), p.rgb.end(), [](std::uint32_t c) { return c <= 0xFFFFFF; }));
        const PictureLoadResult slot = slotPictureFromRgb(p);
        FUZZ_CHECK(slot.error.empty());
        FUZZ_CHECK(slot.picture.width() == p.width && slot.picture.height() == 16);
    }

    const DecodedPicture second = read(bytes);
    FUZZ_CHECK(second.error == first.error);
    FUZZ_CHECK(second.picture.width == first.picture.width &&
               second.picture.height == first.picture.height &&
               second.picture.rgb == first.picture.rgb);
    return 0;
}
