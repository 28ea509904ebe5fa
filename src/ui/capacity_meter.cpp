/*
 * Shows three small labels filled from measureCapacity: the cells all messages take against the
 * device's capacity, the header bytes of the message under the caret, and one warning. refresh
 * measures the project again on each call. show changes a label's text, colour or tooltip only
 * when it differs.
 */
#include "capacity_meter.h"

#include <QLabel>
#include <QVBoxLayout>

#include "encoder/device_image.h"
#include "encoder/message_size.h"
#include "preview_texts.h"

namespace {

// Red marks a limit passed; amber marks a message that stops early.
const QString kRed = QStringLiteral("#c00000");
const QString kAmber = QStringLiteral("#b06000");

QLabel* meterLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    return label;
}

}  // namespace

CapacityMeter::CapacityMeter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CapacityMeter"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    cells_ = meterLabel(this, "MeterCells");
    header_ = meterLabel(this, "MeterHeader");
    warning_ = meterLabel(this, "MeterWarning");
    layout->addWidget(cells_);
    layout->addWidget(header_);
    layout->addWidget(warning_);
    layout->addStretch();
}

void CapacityMeter::show(QLabel* label, const QString& text, const QString& colour,
                         const QString& tip) {
    // A refresh that changes nothing leaves the label untouched.
    if (label->text() != text) {
        label->setText(text);
    }
    // An empty colour clears the style sheet, so the label returns to its default colour.
    const QString style = colour.isEmpty() ? QString() : QStringLiteral("color: %1").arg(colour);
    if (label->styleSheet() != style) {
        label->setStyleSheet(style);
    }
    if (label->toolTip() != tip) {
        label->setToolTip(tip);
    }
}

void CapacityMeter::refresh(const varnel::BadgeProject& project, varnel::Language language,
                            int caretSlot) {
    report_ = varnel::measureCapacity(project, language);
    const bool overflow = report_.cells > varnel::DeviceImage::kCellCapacity;
    show(cells_,
         QStringLiteral("Cells %1 / %2").arg(report_.cells).arg(varnel::DeviceImage::kCellCapacity),
         overflow ? kRed : QString(),
         QStringLiteral("Bitmap cells the messages take of the badge's %1")
             .arg(varnel::DeviceImage::kCellCapacity));

    // A caret outside slots 1 to kTextSlotCount, such as 0, blanks the header line.
    if (caretSlot >= 1 && caretSlot <= varnel::kTextSlotCount) {
        const varnel::MessageCapacity m = varnel::measureSlot(project, caretSlot, language);
        show(header_,
             QStringLiteral("Message %1: %2 / %3")
                 .arg(caretSlot)
                 .arg(m.entryBytes)
                 .arg(varnel::kMaxEntryBytes),
             m.tooLong ? kRed : QString(),
             QStringLiteral("Header bytes message %1 takes of its %2")
                 .arg(caretSlot)
                 .arg(varnel::kMaxEntryBytes));
    } else {
        show(header_, QString(), QString(), QString());
    }

    // A refusal outranks stop warnings. Its short text depends on whether the refusal equals
    // kDoesNotFitText, and the full refusal goes into the tooltip.
    if (!report_.fits()) {
        const QString text = report_.refusal == varnel::kDoesNotFitText
                                 ? QStringLiteral("Message %1 does not fit")
                                 : QStringLiteral("Message %1 is too long");
        show(warning_, text.arg(report_.refusedSlot), kRed,
             QString::fromStdString(report_.refusal));
        return;
    }
    // Only the first message with a stop position is reported.
    for (const varnel::MessageCapacity& m : report_.messages) {
        if (m.stopsAt >= 0) {
            show(warning_,
                 QStringLiteral("Message %1 stops at %2")
                     .arg(m.slot)
                     .arg(stopCharacter(project, m, language)),
                 kAmber, stopExplanation(project, m, language));
            return;
        }
    }
    // With no refusal and no stop, the warning line is blanked.
    show(warning_, QString(), QString(), QString());
}
