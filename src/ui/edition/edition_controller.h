#pragma once

#include <QObject>
#include <QString>

#include "common/language.h"
#include "common/user_prompt.h"
#include "project/edition_change.h"

class BadgeDocument;

// A change of the edition the document's texts are held in ("Windows Version"): texts of plain
// ASCII read the same in every edition and change without a word; any other text asks whether
// to convert it, keep its bytes, or leave the edition as it was.
class EditionController : public QObject {
  public:
    EditionController(BadgeDocument& document, varnel::UserPrompt& prompt, QObject* parent);

    // The person picked an edition.
    void choose(varnel::Language to);

  private:
    // Carries out a change of edition; false when it was cancelled.
    bool changeTexts(varnel::Language from, varnel::Language to);

    BadgeDocument& document_;
    varnel::UserPrompt& prompt_;
};

// What a conversion would do, one line a message that loses characters, one a character written
// as its close equivalent, or a line that says nothing is lost; in the window's language.
QString conversionSummary(const varnel::EditionConversion& conversion);
