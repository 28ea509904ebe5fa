/*
 * Reads and writes the 23-byte record that holds the chosen language and the port item index.
 * parameterBytes lays it out as a 15-byte text header, one language byte taken from
 * kLanguageBytes, the port as a signed 32-bit value and "END", and parseParameters reads it back
 * by seeking past the header. ParameterFile finds the file through SettingsFolder, so it reads the
 * user's copy when there is one and writes to the write folder. It also keeps a first-run flag:
 * read and save clear it, and read sets it again only when no readable file exists.
 */
#include "files/parameter_file.h"

#include <array>
#include <system_error>
#include <utility>

#include "common/byte_reader.h"
#include "common/port_names.h"
#include "common/safe_save.h"
#include "common/whole_file.h"
#include "files/document_file.h"

namespace varnel {

namespace {

// The byte of a language is the entry at its languageIndex. languageOfByte searches this table, so
// the entries must stay distinct for each byte to lead back to one language.
constexpr std::array<std::uint8_t, kLanguageCount> kLanguageBytes = {0x08, 0x04, 0x02,
                                                                     0x01, 0x10, 0x20};
// The header "  badge40      " is 15 bytes long, so the language is byte 15, the port is bytes 16
// to 19 and the end mark starts at byte 20.
constexpr std::size_t kLanguageOffset = 15;
// The layout is 23 bytes; nothing after that is read.
constexpr std::size_t kParameterFileSize = 23;

}  // namespace

std::uint8_t languageByteOf(std::optional<Language> language) {
    if (!language) {
        // No table entry is zero, so a record written without a language reads back without one.
        return 0;
    }
    return kLanguageBytes[static_cast<std::size_t>(languageIndex(*language))];
}

std::optional<Language> languageOfByte(std::uint8_t byte) {
    // This is a linear search over every language: 0, or any byte not in the table, gives nothing.
    for (Language language : kAllLanguages) {
        if (languageByteOf(language) == byte) {
            return language;
        }
    }
    return std::nullopt;
}

ByteVector parameterBytes(std::optional<Language> language, int portIndex) {
    ByteVector out;
    appendBytes(out, "  badge40      ");
    appendU8(out, languageByteOf(language));
    appendI32(out, portIndex);
    appendBytes(out, "END");
    return out;
}

ParameterFile::ParameterFile(const std::filesystem::path& programFolder)
    : ParameterFile(SettingsFolder::forProgram(programFolder)) {}

ParameterFile::ParameterFile(SettingsFolder settings) : settings_(std::move(settings)) {}

std::filesystem::path ParameterFile::readPath() const {
    return settings_.readPath(kParameterFileName);
}

std::filesystem::path ParameterFile::writePath() const {
    return settings_.writePath(kParameterFileName);
}

StoredParameters ParameterFile::read(UserPrompt& prompt) {
    // The flag is cleared first and set again only on the failure path below, so it reflects the
    // most recent read.
    firstRun_ = false;
    const std::filesystem::path path = readPath();
    // The size cap means an oversized file gives only its first 23 bytes, which is all the layout
    // uses.
    auto bytes = readWholeFile(path, kParameterFileSize);
    if (!bytes) {
        // A file that is there but cannot be read counts as none; the user learns why.
        if (const std::string why = unreadableReason(path); !why.empty()) {
            prompt.message(std::string(kFileReadError) + "\n" + path.string() + ": " + why);
        }
        // A missing file and an unreadable one both end here, so the caller keeps its own defaults
        // for both values.
        firstRun_ = true;
        return {};
    }
    return parseParameters(*bytes, prompt, path);
}

StoredParameters parseParameters(const ByteVector& bytes, UserPrompt& prompt,
                                 const std::filesystem::path& source) {
    StoredParameters found;
    ByteReader in(bytes);
    in.seek(kLanguageOffset);
    auto language = in.u8();
    auto port = in.i32();
    if (port) {
        // An out-of-range port becomes 0 rather than staying absent: a stored 11 or -1 reads back
        // as 0.
        found.portIndex = (*port >= 0 && *port < kPortBoxItemCount) ? *port : 0;
    }
    // The offset is taken before the read so that the message can name where the end mark belongs,
    // which is byte 20 in a full file.
    const std::size_t endAt = in.position();
    auto end = in.u8();
    // Only the 'E' is checked, so whenever byte 20 is 'E' the language is accepted.
    if (!end || *end != 'E') {
        // Examples: byte 20 is 0x41 in a full file, which gives "byte 20 is …"; or a 10-byte file,
        // which gives "the file ends after 10 bytes".
        const std::string why = end ? "byte " + std::to_string(endAt) + " is " + hexByte(*end) +
                                          ", where the end mark \"END\" belongs"
                                    : "the file ends after " + std::to_string(bytes.size()) +
                                          " bytes, before its end mark";
        prompt.message(std::string(kEndNotFound) + "\n" +
                       (source.empty() ? why : source.string() + ": " + why));
        return found;
    }
    // The language is taken only once the end mark is confirmed, so a cut-short file keeps its
    // port but loses its language.
    found.language = languageOfByte(*language);
    return found;
}

Error ParameterFile::save(std::optional<Language> language, int portIndex) {
    // The flag is cleared before the write, so a failed write still clears it; the write's Error
    // goes back to the caller.
    firstRun_ = false;
    return writeSettingsFile(writePath(), parameterBytes(language, portIndex));
}

}  // namespace varnel
