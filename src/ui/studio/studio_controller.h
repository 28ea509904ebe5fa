#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

class BadgeDocument;
class StudioWindow;
class QWidget;

// The picture studio of slots 7 and 8: opens one for a slot (or brings the one open for it to
// the front), lets its strokes and commands reach the document as a group of steps that Take
// keeps and Cancel takes back, and keeps it waiting while a transfer runs.  "Image Editor"
// starts the first outside painter found, and the studio when there is none.
class StudioController : public QObject {
    Q_OBJECT

  public:
    StudioController(BadgeDocument& document, QWidget* window);

    void open(int slot);
    // The studio open for a slot, nullptr when none is.
    StudioWindow* studio(int slot) const;
    // The slot the studio was last opened for.
    int lastSlot() const { return lastSlot_; }

    // The outside image editors, tried in this order.
    void setImageEditorPrograms(QStringList programs) { programs_ = std::move(programs); }
    void startImageEditor();

    // While a transfer runs no studio opens, and the open ones wait.
    void setLocked(bool locked);

    // The folder pictures were last read from, shared with the slots' Load.
    std::shared_ptr<QString> pictureFolder() const { return importFolder_; }

  signals:
    void lockedChanged(bool locked);

  private:
    BadgeDocument& document_;
    QWidget* window_;
    std::array<QPointer<StudioWindow>, 2> studios_;  // slots 7 and 8
    int lastSlot_ = 7;
    // The folder a picture was last read from, by Import or by Load (empty: none yet).
    std::shared_ptr<QString> importFolder_ = std::make_shared<QString>();
    bool locked_ = false;
    QStringList programs_{QStringLiteral("pinta"),   QStringLiteral("kolourpaint"),
                          QStringLiteral("drawing"), QStringLiteral("mtpaint"),
                          QStringLiteral("gimp"),    QStringLiteral("krita")};
};
