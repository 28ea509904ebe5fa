/*
 * Reads and writes the parameter file through file_, keeping the port index and the stored edition
 * in memory in between. setWindowLanguage moves the stored edition along with the window's
 * language only when the two matched.
 */
#include "documents/program_settings.h"

#include <QFile>
#include <iostream>

#include "shared/window_text.h"

void ProgramSettings::read(varnel::UserPrompt& prompt) {
    const varnel::StoredParameters found = file_.read(prompt);
    if (found.portIndex) {
        portIndex_ = *found.portIndex;
    }
    if (found.language) {
        stored_ = *found.language;
    }
}

bool ProgramSettings::setWindowLanguage(varnel::Language language) {
    // Taken before windowLanguage_ changes. With stored_ and the window both English, a switch to
    // French sets stored_ to French and returns true. With stored_ German, nothing moves and it
    // returns false.
    const bool followed = stored_ && *stored_ == windowLanguage_;
    windowLanguage_ = language;
    if (followed && *stored_ != language) {
        stored_ = language;
        return true;
    }
    return false;
}

void ProgramSettings::save() {
    const varnel::Error written = file_.save(stored_, portIndex_);
    if (!written.ok()) {
        // Written without a box; a failure goes to the error stream.
        std::cerr << "varnel: " << written.explanation << "\n";
    }
}

void tellSettingsFolderProblem(const varnel::SettingsFolder& settings, varnel::UserPrompt& prompt) {
    const std::string problem = settings.problem();
    if (!problem.empty()) {
        prompt.message(windowText("prompt.settings-unusable")
                           .arg(QFile::decodeName(QByteArray::fromStdString(problem)))
                           .toStdString());
    }
}
