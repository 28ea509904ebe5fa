#include "shared/button_pictures.h"

#include <QTimer>

#include "common/safe_save.h"
#include "resources/stored_pictures.h"

ButtonPictures::ButtonPictures(const varnel::SettingsFolder& settings, varnel::UserPrompt& prompt,
                               QObject* parent)
    : QObject(parent), settings_(settings), prompt_(prompt) {}

QIcon ButtonPictures::picture(const std::string& fileName) {
    const std::filesystem::path path = settings_.readPath(fileName);
    const varnel::ui::ButtonPictureFiles::Picture read = files_.read(path);
    if (read.icon.isNull() && read.missing) {
        // One of the program's own that could not be written where it belongs (a settings
        // folder that cannot take files, told at start): the program's copy serves.
        if (carried_.empty()) {
            for (const auto& stored : varnel::ui::storedButtonPictures()) {
                carried_[stored.fileName] = varnel::ui::ButtonPictureFiles::iconOf(stored.bytes);
            }
        }
        if (const auto own = carried_.find(fileName); own != carried_.end()) {
            return own->second;
        }
    }
    if (read.icon.isNull() && unreadable_.insert(fileName).second) {
        if (reports_.empty()) {
            QTimer::singleShot(0, this, [this] { reportUnreadable(); });
        }
        reports_.push_back(path.string() + ": " + read.reason.toStdString());
    }
    return read.icon;
}

void ButtonPictures::reportUnreadable() {
    if (reports_.empty()) {
        return;
    }
    std::string text = reports_.size() == 1 ? "Cannot read the button picture "
                                            : "Cannot read the button pictures\n";
    for (const std::string& report : reports_) {
        text += report + "\n";
    }
    reports_.clear();
    text.pop_back();
    prompt_.message(text);
}

void ButtonPictures::writeStoredPictures() {
    for (const auto& stored : varnel::ui::storedButtonPictures()) {
        if (settings_.holds(stored.fileName)) {
            continue;  // never overwrite what is there
        }
        // Written as every settings file is: whole or not at all, never into a FIFO.
        varnel::writeSettingsFile(settings_.writePath(stored.fileName), stored.bytes);
    }
}
