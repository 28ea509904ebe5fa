#include "shared/button_pictures.h"

#include <QFile>
#include <QTimer>

#include "resources/stored_pictures.h"

ButtonPictures::ButtonPictures(const varnel::SettingsFolder& settings, varnel::UserPrompt& prompt,
                               QObject* parent)
    : QObject(parent), settings_(settings), prompt_(prompt) {}

QIcon ButtonPictures::picture(const std::string& fileName) {
    const std::filesystem::path path = settings_.readPath(fileName);
    const varnel::ui::ButtonPictureFiles::Picture read = files_.read(path);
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
        QFile file(QString::fromStdString(settings_.writePath(stored.fileName).string()));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(reinterpret_cast<const char*>(stored.bytes.data()),
                       static_cast<qint64>(stored.bytes.size()));
        }
    }
}
