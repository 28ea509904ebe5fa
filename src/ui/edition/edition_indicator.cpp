/*
 * Puts a tool button at the right of the status bar that names the document's edition and drops a
 * menu with one checkable entry per language in kAllLanguages, grouped so that one entry at a time
 * is ticked. A pick only emits picked; the tick and the button's text always come back from the
 * document through showEdition, which also runs on the document's editionChanged and
 * projectReplaced. applyTexts renames entries and tips in the window's language.
 */
#include "edition/edition_indicator.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include "document/badge_document.h"
#include "language/language_id.h"
#include "preview/preview_texts.h"
#include "shared/window_text.h"

EditionIndicator::EditionIndicator(QStatusBar* bar, const BadgeDocument& document)
    : QObject(bar), document_(document) {
    button_ = new QToolButton(bar);
    button_->setObjectName(QStringLiteral("EditionIndicator"));
    button_->setAutoRaise(true);
    button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button_->setPopupMode(QToolButton::InstantPopup);
    // No taller than the bar's panels: the status bar keeps its height.
    button_->setMaximumHeight(bar->fontMetrics().height() + 4);
    menu_ = new QMenu(button_);
    auto* group = new QActionGroup(menu_);
    for (varnel::Language each : varnel::kAllLanguages) {
        QAction* item = menu_->addAction(editionName(each));
        item->setCheckable(true);
        // The language index kept on each entry is what showEdition matches against and what
        // applyTexts turns back into a name.
        item->setData(varnel::languageIndex(each));
        group->addAction(item);
        // The group ticks the clicked entry by itself; showEdition afterwards sets the ticks back
        // from the document, so a change that did not happen leaves the old edition ticked.
        connect(item, &QAction::triggered, this, [this, each] {
            emit picked(each);
            showEdition();
        });
    }
    button_->setMenu(menu_);
    bar->addPermanentWidget(button_);
    connect(&document_, &BadgeDocument::editionChanged, this, [this] { showEdition(); });
    connect(&document_, &BadgeDocument::projectReplaced, this, [this] { showEdition(); });
    showEdition();
}

void EditionIndicator::showEdition() {
    const varnel::Language edition = document_.edition();
    button_->setText(editionName(edition));
    button_->setAccessibleName(windowText("edition.indicator").arg(editionName(edition)));
    // Ticks by index: only the entry whose stored index equals the document's edition is checked.
    for (QAction* item : menu_->actions()) {
        item->setChecked(item->data().toInt() == varnel::languageIndex(edition));
    }
}

void EditionIndicator::applyTexts() {
    const QString hint = windowText("edition.indicator.hint");
    button_->setToolTip(hint);
    button_->setStatusTip(hint);
    for (QAction* item : menu_->actions()) {
        // languageOrFallback turns the stored int back into a language to name the entry anew.
        item->setText(editionName(varnel::languageOrFallback(item->data().toInt())));
    }
    showEdition();
}

void EditionIndicator::setLocked(bool locked) {
    // Disabling the button also keeps its menu from opening, so no edition can be picked here
    // while locked.
    button_->setEnabled(!locked);
}
