#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct UConverter;

namespace varnel {

// One character set of ICU, opened by its ICU name.  The Windows tables must be opened by the
// names "windows-932", "windows-936", "windows-949", "windows-950", "windows-1251" and
// "windows-1252": "CP949" and "CP950" open IBM tables that differ in thousands of places.
// A converter keeps state between calls, so one object serves one thread.
class IcuConverter {
  public:
    // Throws std::runtime_error when ICU has no such converter.
    explicit IcuConverter(std::string name);
    ~IcuConverter();
    IcuConverter(const IcuConverter&) = delete;
    IcuConverter& operator=(const IcuConverter&) = delete;

    const std::string& name() const { return name_; }
    // The most bytes one character takes (1 for single-byte sets).
    int maxCharBytes() const;

    // The one character that exactly these bytes stand for, also where the table maps it only
    // one way; nothing when the bytes are no character, or more or less than one.
    std::optional<char32_t> decodeOne(std::string_view bytes);

    // The bytes of one character; nothing when the set cannot hold it.
    std::optional<std::string> encodeOne(char32_t c);

  private:
    struct Closer {
        void operator()(UConverter* converter) const;
    };
    std::string name_;
    std::unique_ptr<UConverter, Closer> converter_;
};

}  // namespace varnel
