/*
 * Builds the "Run Sequence:" label and its line edit under the rows, and keeps the edit showing
 * the document's run sequence whenever that changes or the project is replaced. caretBefore_
 * follows every caret move, and textEdited and focus-out are passed on as edited and left for the
 * controller.
 */
#include "rows/run_sequence_field.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "document/badge_document.h"
#include "rows/row_places.h"
#include "shared/captioned_controls.h"
#include "shared/window_text.h"
#include "window_language/window_captions.h"

using namespace row_places;

RunSequenceField::RunSequenceField(QWidget* central, const BadgeDocument& document,
                                   const WindowCaptions& captions)
    : QObject(central), document_(document), captions_(captions) {
    // One pitch below the top of row 8, plus 10: rowTop(8) = 22 + 7 × 24 = 190, so top is 224, the
    // label at 236 and the field at 234.
    const int top = rowTop(8) + kRowPitch + 10;
    label_ = varnel::ui::makeLabel(central, "Label12", QStringLiteral("Run Sequence:"), 150,
                                   top + 12, 96);
    field_ = new QLineEdit(central);
    field_->setObjectName(QStringLiteral("EditRunSeq"));
    field_->setGeometry(250, top + 10, 90, 22);
    // A document can bring a longer run sequence, which shows whole; typing is held to eight
    // characters by the project's rules.
    field_->setMaxLength(255);
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::cursorPositionChanged, this,
            [this](int, int now) { caretBefore_ = now; });
    connect(field_, &QLineEdit::textEdited, this, [this] { emit edited(); });
    connect(&document_, &BadgeDocument::runSequenceChanged, this, [this] { showRunSequence(); });
    connect(&document_, &BadgeDocument::projectReplaced, this, [this] { showRunSequence(); });
}

void RunSequenceField::showRunSequence() {
    const std::string& run = document_.project().runSequence;
    // Latin-1 here matches the toLatin1 the text goes through on its way into the document.
    const QString text = QString::fromLatin1(run.data(), static_cast<qsizetype>(run.size()));
    // An equal text is left alone; the blocker keeps the caret handler from recording the moves
    // setText makes.
    if (text != field_->text()) {
        const int cursor = field_->cursorPosition();
        QSignalBlocker block(field_);
        field_->setText(text);
        // The caret keeps its place, clipped to the new length: a caret at 6 in a text now 4 long
        // goes to 4.
        field_->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    }
}

void RunSequenceField::applyTexts() {
    label_->setText(captions_.caption("Label12"));
    field_->setAccessibleName(windowText("main.a11y.run"));
}

void RunSequenceField::applyFont(const QFont& font) {
    label_->setFont(font);
}

void RunSequenceField::setLocked(bool locked) {
    field_->setEnabled(!locked);
}

bool RunSequenceField::eventFilter(QObject* watched, QEvent* e) {
    // Only the field's focus-out counts; the event is always passed on.
    if (watched == field_ && e->type() == QEvent::FocusOut) {
        emit left();
    }
    return QObject::eventFilter(watched, e);
}
