#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <filesystem>

#include "common/user_prompt.h"

class BadgeDocument;
class QFontDialog;
class QWidget;

// The display font of the edition the document's texts are held in (fontjp.dat ... fontru.dat):
// the font the message fields and the captions that show the edition's script are drawn in.
// Each view that shows such texts takes the font when it changes; then the window fits itself.
class DisplayFont : public QObject {
    Q_OBJECT

  public:
    DisplayFont(std::filesystem::path programFolder, const BadgeDocument& document,
                varnel::UserPrompt& prompt, QWidget* window);

    // The font the views show now (the toolkit's until one was applied).
    const QFont& font() const { return font_; }

    // Reads the edition's display-font file and shows its record; applies its font unless, at
    // start, it names no face.  A missing file changes nothing.
    void load(bool startupMode);
    // The first load at start: from then on the font follows the document's edition.
    void loadAtStart();
    // Every view that shows the edition's script takes the font.
    void apply(const QFont& font);
    // "Display Font": the font dialog, opening on the font shown now; the chosen font applies
    // at once and is stored in the edition's file where its code page can name it.
    void choose();

  signals:
    // The record of the edition's file: its face name, height and character set.
    void recordShown(const QString& face, int height, int charSet);
    void fontChanged(const QFont& font);
    // Every view took the font: the window fits itself to it, once.
    void fontApplied();

  private:
    std::filesystem::path programFolder_;
    const BadgeDocument& document_;
    varnel::UserPrompt& prompt_;
    QWidget* window_;
    QFontDialog* dialog_ = nullptr;  // made when first needed
    QFont font_;
};
