#pragma once

#include <optional>

#include "common/error.h"
#include "common/language.h"
#include "files/settings_folder.h"

namespace varnel {

// The language of the window (menus, labels, messages) is the person's own choice, kept in the
// settings folder apart from the edition the texts of a document are held in.  The file holds
// the language's suffix ("jp", "en"...) on one line.
inline constexpr const char* kWindowLanguageFile = "window-language";

// The stored language; nothing when none was stored yet or the file says no language (the
// window then takes the edition of the parameter file, as before the choice was kept apart).
std::optional<Language> readWindowLanguage(const SettingsFolder& settings);

Error writeWindowLanguage(const SettingsFolder& settings, Language language);

}  // namespace varnel
