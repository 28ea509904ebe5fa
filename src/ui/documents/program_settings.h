#pragma once

#include <optional>

#include "common/language.h"
#include "common/user_prompt.h"
#include "files/parameter_file.h"
#include "files/settings_folder.h"

// The parameter file ("setup.ini") as the window keeps it: the port Send goes to and the
// edition new documents start in, read at start and written whenever either is chosen.
// New documents start in the edition of the window's language unless the person chose another
// one for them; a stored edition equal to the window's language follows the window when its
// language changes.  Changing the open document's edition changes none of this.
class ProgramSettings {
  public:
    explicit ProgramSettings(const varnel::SettingsFolder& settings) : file_(settings) {}

    // Reads the file; a missing one makes this the first start.
    void read(varnel::UserPrompt& prompt);
    // Writes the file; a failure goes to the error stream.
    void save();
    bool firstRun() const { return file_.firstRun(); }

    // The port box's item: 0 the automatic scan, 1 to 10 that port.
    int portIndex() const { return portIndex_; }
    void setPortIndex(int index) { portIndex_ = index; }
    // The edition new documents start in.
    varnel::Language newDocumentEdition() const { return stored_.value_or(windowLanguage_); }
    // True while new documents start in the window's language.
    bool newDocumentsFollowWindow() const { return !stored_ || *stored_ == windowLanguage_; }
    // The person chose the edition of new documents; nothing for "the window's language".
    void setNewDocumentEdition(std::optional<varnel::Language> edition) {
        stored_ = edition.value_or(windowLanguage_);
    }
    // The edition the file named, if any: at start, before the window's language is known.
    std::optional<varnel::Language> storedEdition() const { return stored_; }

    // The window's language as the start found it.
    void startWithWindowLanguage(varnel::Language language) { windowLanguage_ = language; }
    // The window's language whenever it changes; true when the edition of new
    // documents followed it and has changed with it (and wants saving).
    bool setWindowLanguage(varnel::Language language);

  private:
    varnel::ParameterFile file_;
    int portIndex_ = 0;
    std::optional<varnel::Language> stored_;
    varnel::Language windowLanguage_ = varnel::Language::English;
};

// Tells the person once, in the window's language, why the settings folder cannot keep their
// files (settings.problem()); nothing when it can.
void tellSettingsFolderProblem(const varnel::SettingsFolder& settings, varnel::UserPrompt& prompt);
