#pragma once

#include <QObject>
#include <filesystem>

#include "common/language.h"
#include "common/user_prompt.h"
#include "files/settings_folder.h"
#include "window_language/window_captions.h"

// The language of the window (menus, labels, messages): the person's own, stored per user and
// kept whatever edition a document's texts are held in.  Choosing one stores it and tells every
// view, which then says its own texts in it; once all have, the window fits itself to them.
class WindowLanguage : public QObject {
    Q_OBJECT

  public:
    WindowLanguage(std::filesystem::path programFolder, const varnel::SettingsFolder& settings,
                   varnel::UserPrompt& prompt, QObject* parent);

    varnel::Language language() const { return language_; }
    const WindowCaptions& captions() const { return captions_; }

    // The stored language, or `fallback` (the parameter file's edition) when none is stored.
    void readStored(varnel::Language fallback);
    // The window's texts are read in the language from now on, before any view shows them
    // (the messages of the start speak it already).
    void prepare();
    // The person chose a language (the Language menu): it is stored and every view says its
    // texts in it.
    void choose(varnel::Language language);
    // The language chosen at a first start, stored; the views say their texts in it when the
    // window first shows.
    void remember(varnel::Language language);
    // Every view says its texts in the window's language.  A language whose caption file is
    // missing is told; the window goes on in its own English captions.
    void apply();
    // The title's line is read again, the other captions stay.
    void applyTitle();

  signals:
    // Each view says its texts now.
    void changed();
    // Every view has: the window fits itself to the new texts, once.
    void applied();
    // The title's text was read again.
    void titleChanged();

  private:
    void store();

    std::filesystem::path programFolder_;
    const varnel::SettingsFolder& settings_;
    varnel::UserPrompt& prompt_;
    varnel::Language language_ = varnel::Language::English;
    WindowCaptions captions_;
};
