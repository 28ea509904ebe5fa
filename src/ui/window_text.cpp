/*
 * Holds one process-wide set of window texts, read from a program folder, and the language
 * windowText answers in. setWindowTextLanguage reads the folder again only when it differs from
 * the last one or nothing was read; otherwise it only switches the language.
 */
#include "window_text.h"

#include "language/window_texts.h"

namespace {

struct Loaded {
    std::filesystem::path folder;
    varnel::WindowTexts texts;
    varnel::Language language = varnel::Language::English;
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

}  // namespace

void setWindowTextLanguage(const std::filesystem::path& programFolder, varnel::Language language) {
    Loaded& state = loaded();
    if (state.folder != programFolder || state.texts.keys().empty()) {
        state.folder = programFolder;
        state.texts = varnel::WindowTexts::read(programFolder);
    }
    state.language = language;
}

varnel::Language windowTextLanguage() {
    return loaded().language;
}

QString windowText(std::string_view key) {
    const Loaded& state = loaded();
    return QString::fromStdString(state.texts.text(key, state.language));
}
