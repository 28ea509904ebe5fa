#pragma once

#include <QString>
#include <filesystem>
#include <string>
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

// The text of "key.one", "key.few" or "key.many" as the window's language counts `count`, with
// the count for its "%1".
QString countedText(std::string_view key, int count);

// A document's name as the title and the save dialog show it: the path as it is, the untitled
// document's name ("untitle.bge", which the program keeps for it) in the window's language.
QString shownDocumentName(const std::string& documentName);

// The filter of the dialogs that open a picture, in the window's language.
QString pictureDialogFilter();

// A menu caption as a tool tip or a name: without its accelerator mark, "(&F)" and "&" go, "&&"
// stays one "&".
QString plainCaption(const QString& caption);
