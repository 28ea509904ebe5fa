#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

#include "common/language.h"

// The window's own texts (tooltips, added menus and messages) in the window's language, read
// from the text files of the program folder.  Whoever sets the window's language calls
// setWindowTextLanguage; the files are read again only when the folder changes.
void setWindowTextLanguage(const std::filesystem::path& programFolder, varnel::Language language);
varnel::Language windowTextLanguage();

// The text of `key` in the window's language (English where that language lacks it; the key
// itself before any language is set or when no file has it).
QString windowText(std::string_view key);

// A menu caption as a tool tip or a name: without its accelerator mark, "(&F)" and "&" go, "&&"
// stays one "&".
QString plainCaption(const QString& caption);
