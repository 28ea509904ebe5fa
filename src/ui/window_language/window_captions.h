#pragma once

#include <QString>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "common/language.h"
#include "language/ui_text_file.h"

// The numbered captions of a language's UI-text file (mjp.dat ... mru.dat) as the window shows
// them: the title, the captions of the menus and controls by their names, and the editor's own
// messages from the lines after the captions.  Each view asks for its own controls' captions.
class WindowCaptions {
  public:
    // The window's own English captions, until a language's are loaded.
    WindowCaptions();

    // Reads the captions of a language; false when its file is missing, and the window goes on
    // in its own English captions.
    bool load(const std::filesystem::path& programFolder, varnel::Language language);
    // Reads the title line alone (the captions stay as they are); false when the file is
    // missing.
    bool loadTitle(const std::filesystem::path& programFolder, varnel::Language language);

    // The first line, which the title shows before the document's name.
    const QString& title() const { return title_; }
    // The caption of a menu, item or control by its name; a null string for a name that has no
    // line.
    QString caption(std::string_view control) const;
    // One of the editor's own messages, "%1" replaced by arg.
    QString message(varnel::UiMessage message, const QString& arg = QString()) const;

  private:
    QString title_;
    std::map<std::string, QString, std::less<>> captions_;
    std::array<QString, varnel::kUiMessages.size()> messages_;
};
