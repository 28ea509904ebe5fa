/*
 * Keeps the window's language, stores it in the settings folder and turns it into texts. prepare
 * points the shared window texts at the language; apply loads the captions and then emits changed
 * followed by applied; applyTitle reloads the title alone. The constructor selects this program
 * folder's texts in whatever language they already held, so windowText answers before any stored
 * language is read.
 */
#include "window_language/window_language.h"

#include <iostream>

#include "language/language_id.h"
#include "language/window_language.h"
#include "shared/window_text.h"

WindowLanguage::WindowLanguage(std::filesystem::path programFolder,
                               const varnel::SettingsFolder& settings, varnel::UserPrompt& prompt,
                               QObject* parent)
    : QObject(parent),
      programFolder_(std::move(programFolder)),
      settings_(settings),
      prompt_(prompt) {
    // The controls are captioned from this program folder's texts from the start.
    setWindowTextLanguage(programFolder_, windowTextLanguage());
}

void WindowLanguage::readStored(varnel::Language fallback) {
    language_ = varnel::readWindowLanguage(settings_).value_or(fallback);
}

void WindowLanguage::prepare() {
    setWindowTextLanguage(programFolder_, language_);
}

void WindowLanguage::choose(varnel::Language language) {
    remember(language);
    apply();
}

void WindowLanguage::remember(varnel::Language language) {
    language_ = language;
    store();
}

void WindowLanguage::apply() {
    prepare();
    // A missing caption file is told by its file name, yet changed and applied still go out, so
    // the views show the English captions the load fell back to.
    if (!captions_.load(programFolder_, language_)) {
        prompt_.message(std::string(varnel::languageInfo(language_).uiTextFile));
    }
    emit changed();
    emit applied();
}

void WindowLanguage::applyTitle() {
    prepare();
    captions_.loadTitle(programFolder_, language_);
    emit titleChanged();
}

void WindowLanguage::store() {
    const varnel::Error written = varnel::writeWindowLanguage(settings_, language_);
    if (!written.ok()) {
        // Written without a box, as the parameter file is; a failure goes to the error stream.
        std::cerr << "varnel: " << written.explanation << "\n";
    }
}
