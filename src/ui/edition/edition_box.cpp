/*
 * A combo box listing the editions in kAllLanguages order shows the document's edition and reports
 * a person's pick through picked. It never changes the document itself. It reshows on
 * editionChanged and projectReplaced. Its event filter stops the wheel and keys from changing the
 * choice without the list open.
 */
#include "edition/edition_box.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "document/badge_document.h"
#include "language/language_id.h"
#include "preview/preview_texts.h"
#include "shared/window_text.h"

EditionBox::EditionBox(QWidget* band, const BadgeDocument& document)
    : QObject(band), document_(document) {
    group_ = new QGroupBox(QStringLiteral("Windows Version "), band);
    group_->setObjectName(QStringLiteral("Language"));
    group_->setGeometry(6, 0, 150, 52);
    box_ = new QComboBox(group_);
    box_->setObjectName(QStringLiteral("LangBox"));
    box_->setGeometry(10, 20, 130, 22);
    // Items go in kAllLanguages order, so an item's index must equal languageIndex of its
    // language. showEdition and applyTexts both rely on this.
    for (varnel::Language language : varnel::kAllLanguages) {
        const std::string_view item = varnel::languageInfo(language).langBoxItem;
        box_->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
    }
    box_->installEventFilter(this);
    // Runs on a pick in the box, not when showEdition sets the index.
    connect(box_, qOverload<int>(&QComboBox::activated), this, [this] { pickShown(); });
    connect(&document_, &BadgeDocument::editionChanged, this, [this] { showEdition(); });
    connect(&document_, &BadgeDocument::projectReplaced, this, [this] { showEdition(); });
    showEdition();
}

bool EditionBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) {
        return false;
    }
    // The wheel over the box is swallowed, so scrolling past it never changes the edition.
    if (event->type() == QEvent::Wheel) {
        return true;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        // Keys that would step the closed box to another item open the list instead, so a change
        // needs an explicit pick.
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            box_->showPopup();
            return true;
        default:
            break;
    }
    // A printable, non-space character without Ctrl or Alt also opens the list instead of jumping
    // to a matching item. Typing "J" opens it, while Space and shortcut combinations pass on.
    if (!key->text().isEmpty() && key->text().at(0).isPrint() && !key->text().at(0).isSpace() &&
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        box_->showPopup();
        return true;
    }
    return false;
}

void EditionBox::showEdition() {
    const int index = varnel::languageIndex(document_.edition());
    // Set only when it differs, with the box's signals blocked meanwhile, so showing the edition
    // is never taken for a pick.
    if (box_->currentIndex() != index) {
        const QSignalBlocker quiet(box_);
        box_->setCurrentIndex(index);
    }
}

void EditionBox::pickShown() {
    emit picked(varnel::languageOrFallback(box_->currentIndex()));
    // Whatever became of the pick, the box shows the edition the texts are in now.
    showEdition();
}

void EditionBox::applyTexts() {
    // The group's English title keeps its closing blank.
    group_->setTitle(windowTextLanguage() == varnel::Language::English
                         ? QStringLiteral("Windows Version ")
                         : windowText("main.windows-version"));
    // trimmed() drops the English title's closing blank from the accessible name.
    box_->setAccessibleName(group_->title().trimmed());
    // The editions by the names the rest of the window gives them ("Japanese XP" in English).
    for (varnel::Language language : varnel::kAllLanguages) {
        // Placed by languageIndex, so each name lands on its own language's item.
        box_->setItemText(varnel::languageIndex(language), editionName(language));
    }
}

void EditionBox::setLocked(bool locked) {
    // A disabled box takes no picks, so no picked signal comes while locked.
    box_->setEnabled(!locked);
}
