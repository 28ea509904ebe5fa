#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/user_prompt.h"

class BadgeDocument;
class StatusPanels;
class QWidget;

// The pictures of slots 7 and 8: "Load" reads a picture file into a slot (what the load did
// without a word, it says in the status bar), "Del" empties the slot.
class PicturesController : public QObject {
  public:
    PicturesController(BadgeDocument& document, StatusPanels& status, varnel::UserPrompt& prompt,
                       QWidget* window);

    // Scripted use: answers in place of the picture dialog (nothing: cancelled).
    void setPictureDialog(std::function<std::optional<std::string>()> open) {
        openDialog_ = std::move(open);
    }

    // The folder pictures were last read from in this window, shared with the studios' Import.
    void sharePictureFolder(std::shared_ptr<QString> folder) { lastFolder_ = std::move(folder); }

    void load(int slot);
    void remove(int slot);

  private:
    BadgeDocument& document_;
    StatusPanels& status_;
    varnel::UserPrompt& prompt_;
    QWidget* window_;
    std::function<std::optional<std::string>()> openDialog_;
    std::shared_ptr<QString> lastFolder_;
};
