#include "edition/edition_controller.h"

#include <QStringList>

#include "document/badge_document.h"
#include "documents/program_settings.h"
#include "preview/preview_texts.h"
#include "project/edition_change.h"
#include "shared/window_text.h"

EditionController::EditionController(BadgeDocument& document, ProgramSettings& settings,
                                     varnel::UserPrompt& prompt, QObject* parent)
    : QObject(parent), document_(document), settings_(settings), prompt_(prompt) {}

void EditionController::choose(varnel::Language to) {
    const varnel::Language from = document_.edition();
    if (from != to && !changeTexts(from, to)) {
        return;
    }
    // The edition last chosen is the one new documents start in.
    settings_.setNewDocumentEdition(to);
    settings_.save();
}

bool EditionController::changeTexts(varnel::Language from, varnel::Language to) {
    const varnel::BadgeProject& project = document_.project();
    const QString stepName = windowText("edition.step");
    if (!varnel::textsBeyondAscii(project)) {
        // Plain ASCII reads the same in every edition: nothing is asked and the document stays
        // as modified as it was; undo still finds the edition of the steps before.
        document_.changeEdition(from, to, nullptr, stepName, true);
        return true;
    }
    const QString question = windowText("edition.ask").arg(editionName(from), editionName(to));
    const int answer = prompt_.choose(
        question.toStdString(),
        {windowText("edition.convert").toStdString(), windowText("edition.keep").toStdString()});
    if (answer == 1) {
        document_.changeEdition(from, to, nullptr, stepName);
        return true;
    }
    if (answer != 0) {
        return false;
    }
    const varnel::EditionChange change =
        varnel::changeEdition(project, from, to, varnel::EditionChoice::Convert);
    document_.changeEdition(from, to, &change.conversion.project, stepName);
    if (!change.conversion.dropped.empty()) {
        prompt_.message(windowText("edition.dropped")
                            .arg(editionName(to), QString::fromStdString(varnel::droppedList(
                                                      change.conversion.dropped)))
                            .toStdString());
    }
    if (!change.conversion.shortened.empty()) {
        QStringList numbers;
        for (int slot : change.conversion.shortened) {
            numbers << QString::number(slot);
        }
        prompt_.message(
            windowText("edition.shortened").arg(numbers.join(QStringLiteral(", "))).toStdString());
    }
    return true;
}
