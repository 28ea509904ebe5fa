// The edition of the texts (the "Windows Version" box): it belongs to the document, and a change
// of it asks what becomes of texts beyond ASCII.

#include <QComboBox>
#include <QSignalBlocker>
#include <string>
#include <vector>

#include "preview_texts.h"
#include "project/edition_change.h"
#include "rows/message_rows.h"
#include "tform1.h"
#include "window_text.h"

void TForm1::editionBoxChanged() {
    // The box reports its new index before the handler of the user's pick runs; the texts
    // follow at once however the box was set.
    editionBefore_ = document_.language();
    editionChangePending_ = true;
    document_.setLanguage(currentLanguage());
}

void TForm1::followDocumentEdition() {
    // Undo and redo of an edition change put the edition back: the box and the font follow.
    if (document_.language() == currentLanguage()) {
        return;
    }
    {
        const QSignalBlocker quiet(LangBox);
        LangBox->setCurrentIndex(varnel::languageIndex(document_.language()));
    }
    editionChangePending_ = false;
    LoadDisplayFont(false);
    for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
        rows_->showText(slot);
    }
}

void TForm1::LangBoxChange() {
    const varnel::Language to = currentLanguage();
    const varnel::Language from = editionChangePending_ ? editionBefore_ : to;
    editionChangePending_ = false;
    if (from != to && !changeTextsEdition(from, to)) {
        return;
    }
    // The edition last chosen is the one new documents start in.
    newDocumentEdition_ = to;
    SavePara();
    LoadDisplayFont(false);
    for (int slot = 1; slot <= varnel::kTextSlotCount; ++slot) {
        rows_->showText(slot);
    }
}

bool TForm1::changeTextsEdition(varnel::Language from, varnel::Language to) {
    varnel::EditionChoice choice = varnel::EditionChoice::Convert;
    const bool asked = varnel::textsBeyondAscii(project());
    if (asked) {
        const QString question = windowText("edition.ask").arg(editionName(from), editionName(to));
        const int answer =
            prompt_->choose(question.toStdString(), {windowText("edition.convert").toStdString(),
                                                     windowText("edition.keep").toStdString()});
        choice = answer == 0   ? varnel::EditionChoice::Convert
                 : answer == 1 ? varnel::EditionChoice::KeepBytes
                               : varnel::EditionChoice::Cancel;
    }
    if (choice == varnel::EditionChoice::Cancel) {
        // The box shows the edition the texts are still in.
        {
            const QSignalBlocker quiet(LangBox);
            LangBox->setCurrentIndex(varnel::languageIndex(from));
        }
        document_.setLanguage(from);
        return false;
    }
    if (!asked) {
        // Plain ASCII reads the same in every edition: nothing is asked and the document stays
        // as modified as it was; undo still finds the edition of the steps before.
        document_.changeEdition(from, to, nullptr, windowText("edition.step"), true);
        return true;
    }
    if (choice == varnel::EditionChoice::KeepBytes) {
        document_.changeEdition(from, to, nullptr, windowText("edition.step"));
        return true;
    }
    const varnel::EditionChange change = varnel::changeEdition(project(), from, to, choice);
    document_.changeEdition(from, to, &change.conversion.project, windowText("edition.step"));
    if (!change.conversion.dropped.empty()) {
        prompt_->message(windowText("edition.dropped")
                             .arg(editionName(to), QString::fromStdString(varnel::droppedList(
                                                       change.conversion.dropped)))
                             .toStdString());
    }
    if (!change.conversion.shortened.empty()) {
        QStringList numbers;
        for (int slot : change.conversion.shortened) {
            numbers << QString::number(slot);
        }
        prompt_->message(
            windowText("edition.shortened").arg(numbers.join(QStringLiteral(", "))).toStdString());
    }
    return true;
}

void TForm1::showDocumentEdition() {
    std::optional<varnel::Language> edition = project().edition;
    if (!edition && newDocumentPending_) {
        edition = newDocumentEdition_;
    }
    newDocumentPending_ = false;
    if (!edition || *edition == currentLanguage()) {
        return;
    }
    // Set by the document, not by the user: nothing is asked and the parameter file stays.
    LangBox->setCurrentIndex(varnel::languageIndex(*edition));
    editionChangePending_ = false;
    LoadDisplayFont(false);
}
