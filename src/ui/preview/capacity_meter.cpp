/*
 * Three small stacked labels: bitmap cells used of DeviceImage::kCellCapacity, header bytes of the
 * message with the caret, and one warning. refresh measures the whole project, keeps the report,
 * fills the labels through show, which sets a property only when it differs, then joins the shown
 * lines into the accessible description. The warning shows at most one thing, first match wins: a
 * refusal in red, a message the badge stops early in amber, slots the run sequence leaves out in
 * amber, else nothing.
 */
#include "preview/capacity_meter.h"

#include <QLabel>
#include <QVBoxLayout>

#include "encoder/device_image.h"
#include "encoder/message_size.h"
#include "preview/preview_texts.h"
#include "project/run_sequence.h"
#include "shared/window_text.h"

namespace {

const QString kRed = QStringLiteral("#c00000");
const QString kAmber = QStringLiteral("#b06000");

QLabel* meterLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    // Nine tenths of the usual font size, so three lines fit in little room.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    return label;
}

// Red once the message is full (or over), amber as it nears full: where the person looks while
// typing, before a key is refused.
// A message is full at 251 header bytes or at the 250 bytes a field takes, whichever comes first.
QString headerColour(const varnel::MessageCapacity& m, std::size_t textBytes) {
    // Integer arithmetic: for a limit of 251 this is 2259 / 10 = 225, so amber from 225 bytes on.
    constexpr int kNearlyFull = varnel::kMaxEntryBytes * 9 / 10;
    // Any one of three makes red: the measure's tooLong flag, the header at its limit, or the
    // typed text at its own byte limit.
    if (m.tooLong || m.entryBytes >= varnel::kMaxEntryBytes ||
        textBytes >= varnel::kMaxTypedTextBytes) {
        return kRed;
    }
    // An empty colour makes show clear the style sheet, leaving the label's normal colour.
    return m.entryBytes >= kNearlyFull ? kAmber : QString();
}

}  // namespace

CapacityMeter::CapacityMeter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CapacityMeter"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    cells_ = meterLabel(this, "MeterCells");
    header_ = meterLabel(this, "MeterHeader");
    warning_ = meterLabel(this, "MeterWarning");
    // The warning takes what room is left, on two lines where one is too short for it.
    warning_->setWordWrap(true);
    warning_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The first two lines keep one line's height; the warning gets the stretch and may wrap.
    for (QLabel* line : {cells_, header_}) {
        line->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    layout->addWidget(cells_);
    layout->addWidget(header_);
    layout->addWidget(warning_, 1);
}

void CapacityMeter::show(QLabel* label, const QString& text, const QString& colour,
                         const QString& tip) {
    // refresh runs on every keystroke, so text, style sheet and tip are each set only when they
    // change.
    if (label->text() != text) {
        label->setText(text);
    }
    const QString style = colour.isEmpty() ? QString() : QStringLiteral("color: %1").arg(colour);
    if (label->styleSheet() != style) {
        label->setStyleSheet(style);
    }
    if (label->toolTip() != tip) {
        label->setToolTip(tip);
    }
}

void CapacityMeter::refresh(const varnel::BadgeProject& project, varnel::Language language,
                            const varnel::RunLetters& letters, int caretSlot) {
    report_ = varnel::measureCapacity(project, language, letters);
    // Over only when cells exceed the capacity; exactly full stays uncoloured.
    const bool overflow = report_.cells > varnel::DeviceImage::kCellCapacity;
    show(cells_,
         windowText("meter.cells").arg(report_.cells).arg(varnel::DeviceImage::kCellCapacity),
         overflow ? kRed : QString(),
         windowText("meter.cells.tip").arg(varnel::DeviceImage::kCellCapacity));

    // Any caretSlot outside 1..kTextSlotCount, such as 0, blanks the header line.
    if (caretSlot >= 1 && caretSlot <= varnel::kTextSlotCount) {
        const varnel::MessageCapacity m =
            varnel::measureSlot(project, caretSlot, language, letters);
        show(
            header_,
            windowText("meter.header").arg(caretSlot).arg(m.entryBytes).arg(varnel::kMaxEntryBytes),
            headerColour(m, project.text(caretSlot).size()),
            windowText("meter.header.tip").arg(caretSlot).arg(varnel::kMaxEntryBytes));
    } else {
        show(header_, QString(), QString(), QString());
    }
    showWarning(project, language);

    // What a screen reader says of the meter: every line it shows.
    if (accessibleName() != windowText("meter.name")) {
        setAccessibleName(windowText("meter.name"));
    }
    QStringList lines;
    // Empty lines are skipped: with the header blank, the description reads "cells; warning".
    for (const QLabel* label : {cells_, header_, warning_}) {
        if (!label->text().isEmpty()) {
            lines << label->text();
        }
    }
    const QString description = lines.join(QStringLiteral("; "));
    if (accessibleDescription() != description) {
        setAccessibleDescription(description);
    }
}

void CapacityMeter::showWarning(const varnel::BadgeProject& project, varnel::Language language) {
    // A refusal wins over every other warning; its kind picks the text, and refusalText gives the
    // tip.
    if (!report_.fits()) {
        const QString text = report_.refusal == varnel::kDoesNotFitText
                                 ? windowText("meter.nofit")
                                 : windowText("meter.toolong");
        show(warning_, text.arg(report_.refusedSlot), kRed, refusalText(report_));
        return;
    }
    for (const varnel::MessageCapacity& m : report_.messages) {
        // A stopsAt of zero or more marks a message the badge does not show to its end; the first
        // such in the report is named.
        if (m.stopsAt >= 0) {
            show(warning_,
                 windowText("meter.stops").arg(m.slot).arg(stopCharacter(project, m, language)),
                 kAmber, stopExplanation(project, m, language));
            return;
        }
    }
    // A slot that is on and holds something, but that the run sequence never reaches.
    const std::vector<int> left = varnel::slotsLeftOutOfRun(project);
    if (!left.empty()) {
        QStringList numbers;
        for (int slot : left) {
            numbers << QString::number(slot);
        }
        const QString list = numbers.join(QStringLiteral(", "));
        // The count of left-out slots picks the plural form of the tip's key, for one slot or
        // several.
        const std::string form(
            varnel::pluralForm(static_cast<int>(left.size()), windowTextLanguage()));
        show(warning_, windowText("meter.leftout").arg(list), kAmber,
             windowText("meter.leftout.tip." + form)
                 .arg(list, QString::fromStdString(varnel::cleanRunSequence(project.runSequence))));
        return;
    }
    // Nothing to warn of: the warning line, its colour and tip are cleared.
    show(warning_, QString(), QString(), QString());
}
