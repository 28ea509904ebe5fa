#include "edition/edition_controller.h"

#include <QStringList>
#include <algorithm>

#include "document/badge_document.h"
#include "preview/preview_texts.h"
#include "project/edition_change.h"
#include "shared/window_text.h"

EditionController::EditionController(BadgeDocument& document, varnel::UserPrompt& prompt,
                                     QObject* parent)
    : QObject(parent), document_(document), prompt_(prompt) {}

void EditionController::choose(varnel::Language to) {
    // The open document's edition, and nothing else: the edition of new documents is chosen
    // where it says so.  The edition already shown is no change.
    const varnel::Language from = document_.edition();
    if (from != to) {
        changeTexts(from, to);
    }
}

namespace {

QString utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString counted(const char* key, int count) {
    return windowText(std::string(key) + "." +
                      std::string(varnel::pluralForm(count, windowTextLanguage())))
        .arg(count);
}

}  // namespace

QString conversionSummary(const varnel::EditionConversion& conversion) {
    QStringList lines;
    for (const varnel::MessageLoss& loss : conversion.losses) {
        QStringList lost;
        for (const varnel::DroppedCharacter& d : conversion.dropped) {
            if (std::find(d.messages.begin(), d.messages.end(), loss.slot) != d.messages.end()) {
                lost << utf8(varnel::droppedList({d}));
            }
        }
        // A long list is shortened: the count says how many go.
        constexpr qsizetype kShownCharacters = 20;
        if (lost.size() > kShownCharacters) {
            lost.resize(kShownCharacters);
            lost << QStringLiteral("…");
        }
        QString line = windowText("edition.summary.message").arg(loss.slot);
        if (loss.dropped > 0) {
            line += QLatin1Char(' ') +
                    counted("edition.summary.drops", loss.dropped).arg(lost.join(QLatin1Char(' ')));
        }
        if (loss.cut > 0) {
            line += QLatin1Char(' ') + counted("edition.summary.cuts", loss.cut);
        }
        lines << line;
    }
    QStringList pairs;
    for (const varnel::ReplacedCharacter& r : conversion.replaced) {
        pairs << utf8(r.from) + QStringLiteral(" → ") + utf8(r.to);
    }
    if (!pairs.isEmpty()) {
        lines << windowText("edition.summary.replaced").arg(pairs.join(QStringLiteral(", ")));
    }
    if (conversion.losses.empty()) {
        lines << windowText("edition.summary.nothing-lost");
    }
    return lines.join(QLatin1Char('\n'));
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
    // What converting would do, worked out first, so the question can say it.
    const varnel::EditionChange change =
        varnel::changeEdition(project, from, to, varnel::EditionChoice::Convert);
    const QString question =
        windowText("edition.ask")
            .arg(editionName(from), editionName(to), conversionSummary(change.conversion));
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
    document_.changeEdition(from, to, &change.conversion.project, stepName);
    return true;
}
