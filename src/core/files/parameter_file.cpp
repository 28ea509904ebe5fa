#include "files/parameter_file.h"

#include <array>
#include <system_error>
#include <utility>

#include "common/port_names.h"
#include "files/document_file.h"

namespace varnel {

namespace {

constexpr std::array<std::uint8_t, kLanguageCount> kLanguageBytes = {0x08, 0x04, 0x02,
                                                                     0x01, 0x10, 0x20};
constexpr std::size_t kLanguageOffset = 15;
// The layout is 23 bytes; nothing after that is read.
constexpr std::size_t kParameterFileSize = 23;

}  // namespace

std::uint8_t languageByteOf(std::optional<Language> language) {
    if (!language) {
        return 0;
    }
    return kLanguageBytes[static_cast<std::size_t>(languageIndex(*language))];
}

std::optional<Language> languageOfByte(std::uint8_t byte) {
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
    firstRun_ = false;
    auto bytes = readWholeFile(readPath(), kParameterFileSize);
    if (!bytes) {
        firstRun_ = true;
        return {};
    }
    return parseParameters(*bytes, prompt);
}

StoredParameters parseParameters(const ByteVector& bytes, UserPrompt& prompt) {
    StoredParameters found;
    ByteReader in(bytes);
    in.seek(kLanguageOffset);
    auto language = in.u8();
    auto port = in.i32();
    if (port) {
        found.portIndex = (*port >= 0 && *port < kPortBoxItemCount) ? *port : 0;
    }
    auto end = in.u8();
    if (!end || *end != 'E') {
        prompt.message(kEndNotFound);
        return found;
    }
    found.language = languageOfByte(*language);
    return found;
}

WriteResult ParameterFile::save(std::optional<Language> language, int portIndex) {
    firstRun_ = false;
    return writeFileSafely(writePath(), parameterBytes(language, portIndex));
}

}  // namespace varnel
