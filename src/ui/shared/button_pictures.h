#pragma once

#include <QIcon>
#include <QObject>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/user_prompt.h"
#include "files/settings_folder.h"
#include "resources/button_picture_files.h"

// The button pictures of the program folder (speeds, actions, the Send outcome) for every view
// that shows one.  A picture that cannot be read leaves its button without one and is told once
// per run; the pictures that fail together (at start, all of them) are told in one box, once the
// window is up.  One of the seven the program carries that is missing (its settings folder could
// not take it) shows the program's own copy.
class ButtonPictures : public QObject {
  public:
    ButtonPictures(const varnel::SettingsFolder& settings, varnel::UserPrompt& prompt,
                   QObject* parent);

    QIcon picture(const std::string& fileName);

    // The seven pictures the program carries, written where they are missing; a file that is
    // there is never overwritten, and one that cannot be written is passed over.
    void writeStoredPictures();

  private:
    void reportUnreadable();

    const varnel::SettingsFolder& settings_;
    varnel::UserPrompt& prompt_;
    varnel::ui::ButtonPictureFiles files_;
    std::set<std::string> unreadable_;
    std::map<std::string, QIcon> carried_;
    std::vector<std::string> reports_;
};
