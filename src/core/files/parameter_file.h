#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/byte_vector.h"
#include "common/error.h"
#include "common/language.h"
#include "common/user_prompt.h"
#include "files/settings_folder.h"

namespace varnel {

// "setup.ini" in the settings folder: a 15-byte header, the chosen Windows edition as one bit,
// the port item index (signed 32-bit) and "END"; 23 bytes.
inline constexpr const char* kParameterFileName = "setup.ini";

// The language byte of a language; 0 when none is chosen.
std::uint8_t languageByteOf(std::optional<Language> language);
// The language of a language byte; nothing for any byte outside the table.
std::optional<Language> languageOfByte(std::uint8_t byte);

ByteVector parameterBytes(std::optional<Language> language, int portIndex);

// What a read found; a value is absent when the file did not give it.
struct StoredParameters {
    std::optional<int> portIndex;  // always an item of the port box, 0..10
    std::optional<Language> language;
};

// The reader behind ParameterFile::read, on the file's bytes: the port from bytes 16 to 19 (kept
// in range), the language only when byte 20 is 'E'; otherwise " End of File not found! " and on
// a line of its own the source and what was found instead.
StoredParameters parseParameters(const ByteVector& bytes, UserPrompt& prompt,
                                 const std::filesystem::path& source = {});

class ParameterFile {
  public:
    explicit ParameterFile(const std::filesystem::path& programFolder);
    explicit ParameterFile(SettingsFolder settings);

    // The file a read reads and the one a save writes (the same one for a portable folder).
    std::filesystem::path readPath() const;
    std::filesystem::path writePath() const;

    // Reads the file.  A missing or unreadable file sets the first-run flag and gives nothing
    // (an unreadable one shows " File Read Error! " with its path and the system's reason); a
    // file without its end mark gives the port only and shows " End of File not found! " with
    // its path and what was found instead.
    // Only the bytes the layout can hold are read, however large the file is.
    StoredParameters read(UserPrompt& prompt);

    // Writes the file and clears the first-run flag.
    Error save(std::optional<Language> language, int portIndex);

    bool firstRun() const { return firstRun_; }

  private:
    SettingsFolder settings_;
    bool firstRun_ = false;
};

}  // namespace varnel
