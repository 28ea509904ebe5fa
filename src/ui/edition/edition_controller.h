#pragma once

#include <QObject>

#include "common/language.h"
#include "common/user_prompt.h"

class BadgeDocument;
class ProgramSettings;

// A change of the edition the document's texts are held in ("Windows Version"): texts of plain
// ASCII read the same in every edition and change without a word; any other text asks whether
// to convert it, keep its bytes, or leave the edition as it was.  The edition last chosen is
// the one new documents start in.
class EditionController : public QObject {
  public:
    EditionController(BadgeDocument& document, ProgramSettings& settings,
                      varnel::UserPrompt& prompt, QObject* parent);

    // The person picked an edition.
    void choose(varnel::Language to);

  private:
    // Carries out a change of edition; false when it was cancelled.
    bool changeTexts(varnel::Language from, varnel::Language to);

    BadgeDocument& document_;
    ProgramSettings& settings_;
    varnel::UserPrompt& prompt_;
};
