#pragma once

#include "common/byte_vector.h"

#include <QIcon>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <map>

namespace varnel::ui {

// The button pictures of the program folder, decoded once: a handful of files stand on many
// buttons, which are shown again at every refresh.  A file is read again when it has changed
// (another time, size or file), so a picture replaced while the program runs is seen at the
// next refresh.
class ButtonPictureFiles {
  public:
    struct Picture {
        QIcon icon;            // null when the file could not be read
        QString reason;        // why not, when it could not
        bool missing = false;  // nothing is there
    };

    Picture read(const std::filesystem::path& path);
    // The picture of a file's bytes (null when they are none).
    static QIcon iconOf(const ByteVector& bytes);

  private:
    struct Stamp {
        std::int64_t seconds = 0;
        std::int64_t nanoseconds = 0;
        std::int64_t size = 0;
        std::uint64_t file = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Kept {
        Stamp stamp;
        QIcon icon;
    };
    std::map<std::filesystem::path, Kept> kept_;
};

}  // namespace varnel::ui
