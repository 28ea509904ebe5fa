#pragma once

#include "common/language.h"
#include "common/user_prompt.h"
#include "files/parameter_file.h"
#include "files/settings_folder.h"

// The parameter file ("setup.ini") as the window keeps it: the port Send goes to and the
// edition new documents start in, read at start and written whenever either is chosen.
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
    varnel::Language newDocumentEdition() const { return newDocumentEdition_; }
    void setNewDocumentEdition(varnel::Language edition) { newDocumentEdition_ = edition; }

  private:
    varnel::ParameterFile file_;
    int portIndex_ = 0;
    varnel::Language newDocumentEdition_ = varnel::Language::Japanese;
};

// Tells the person once, in the window's language, why the settings folder cannot keep their
// files (settings.problem()); nothing when it can.
void tellSettingsFolderProblem(const varnel::SettingsFolder& settings, varnel::UserPrompt& prompt);
