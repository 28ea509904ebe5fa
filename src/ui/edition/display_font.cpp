#include "edition/display_font.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <iostream>
#include <optional>

#include "codec/windows_char_set.h"
#include "document/badge_document.h"
#include "language/display_font.h"
#include "shared/window_text.h"

namespace {

QFontDatabase::WritingSystem qtWritingSystem(varnel::WritingSystem ws) {
    switch (ws) {
        case varnel::WritingSystem::Latin:
            return QFontDatabase::Latin;
        case varnel::WritingSystem::Greek:
            return QFontDatabase::Greek;
        case varnel::WritingSystem::Cyrillic:
            return QFontDatabase::Cyrillic;
        case varnel::WritingSystem::Hebrew:
            return QFontDatabase::Hebrew;
        case varnel::WritingSystem::Arabic:
            return QFontDatabase::Arabic;
        case varnel::WritingSystem::Thai:
            return QFontDatabase::Thai;
        case varnel::WritingSystem::Vietnamese:
            return QFontDatabase::Vietnamese;
        case varnel::WritingSystem::Japanese:
            return QFontDatabase::Japanese;
        case varnel::WritingSystem::Korean:
            return QFontDatabase::Korean;
        case varnel::WritingSystem::SimplifiedChinese:
            return QFontDatabase::SimplifiedChinese;
        case varnel::WritingSystem::TraditionalChinese:
            return QFontDatabase::TraditionalChinese;
        case varnel::WritingSystem::Symbol:
            return QFontDatabase::Symbol;
        case varnel::WritingSystem::Any:
            break;
    }
    return QFontDatabase::Any;
}

// An installed family that covers the character set's script, for faces that are missing.
std::optional<QString> familyForCharSet(std::uint8_t charSet) {
    std::optional<varnel::CharSetInfo> info = varnel::charSetInfo(charSet);
    if (!info || info->writingSystem == varnel::WritingSystem::Any) {
        return std::nullopt;
    }
    const QStringList families = QFontDatabase::families(qtWritingSystem(info->writingSystem));
    for (const QString& family : families) {
        if (family.contains(QLatin1String("Sans"))) {
            return family;
        }
    }
    if (families.isEmpty()) {
        return std::nullopt;
    }
    return families.first();
}

// A new font from a display-font record.  Negative heights are character heights in pixels,
// positive ones cell heights (character plus internal leading); 0 keeps the default size.  A
// height no font can have is kept within the sizes one can.
QFont fontFromRecord(const varnel::DisplayFont& record, const QString& face) {
    QFont font;
    if (!face.isEmpty()) {
        QStringList families{face};
        if (std::optional<QString> fallback = familyForCharSet(record.charSet)) {
            families << *fallback;
        }
        font.setFamily(face);
        font.setFamilies(families);
    }
    const int pixels = varnel::displayFontPixels(record.height);
    if (record.height < 0) {
        font.setPixelSize(pixels);
    } else if (record.height > 0) {
        QFont probe = font;
        probe.setPixelSize(pixels);
        const int cell = std::max(1, QFontMetrics(probe).height());
        font.setPixelSize(std::clamp(pixels * pixels / cell, varnel::kSmallestFontPixels,
                                     varnel::kLargestFontPixels));
    }
    return font;
}

int characterPixels(const QFont& font, const QWidget* on) {
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return std::max(1, qRound(font.pointSizeF() * on->logicalDpiY() / 72.0));
}

}  // namespace

DisplayFont::DisplayFont(std::filesystem::path programFolder, const BadgeDocument& document,
                         varnel::UserPrompt& prompt, QWidget* window)
    : QObject(window),
      programFolder_(std::move(programFolder)),
      document_(document),
      prompt_(prompt),
      window_(window) {}

void DisplayFont::load(bool startupMode) {
    const varnel::Language edition = document_.edition();
    std::optional<varnel::DisplayFont> record =
        varnel::readDisplayFontFile(programFolder_, edition);
    if (!record) {
        return;
    }
    if (!varnel::displayFontHeightFits(record->height)) {
        // A damaged file: the user learns which one, and the font gets a size it can have.
        prompt_.message(windowText("font.damaged")
                            .arg(QString::fromStdString(
                                     varnel::displayFontReadPath(programFolder_, edition).string()),
                                 QString::number(record->height),
                                 QString::number(varnel::displayFontPixels(record->height)))
                            .toStdString());
    }
    const QString face = QString::fromStdU16String(varnel::faceNameText(*record, edition));
    emit recordShown(face, record->height, record->charSet);
    if (!startupMode || !record->faceName.empty()) {
        apply(fontFromRecord(*record, face));
    }
}

void DisplayFont::loadAtStart() {
    load(true);
    connect(&document_, &BadgeDocument::editionChanged, this, [this] { load(false); });
}

void DisplayFont::apply(const QFont& font) {
    font_ = font;
    emit fontChanged(font_);
    // Captions in another font take another room.
    emit fontApplied();
}

void DisplayFont::choose() {
    if (dialog_ == nullptr) {
        dialog_ = new QFontDialog(window_);
        dialog_->setObjectName(QStringLiteral("FontDialog1"));
    }
    // It opens on the font the message fields show now.
    dialog_->setCurrentFont(font_);
    if (dialog_->exec() != QDialog::Accepted) {
        return;
    }
    const QFont chosen = dialog_->selectedFont();
    apply(chosen);

    const varnel::Language edition = document_.edition();
    const std::optional<varnel::DisplayFont> record = varnel::displayFontFor(
        chosen.family().toStdU16String(), characterPixels(chosen, window_), edition);
    if (!record) {
        // The font applies for this run; a name the code page cannot hold is not stored.
        prompt_.message(windowText("font.unstorable").arg(chosen.family()).toStdString());
        return;
    }
    const varnel::Error written = varnel::writeDisplayFontFile(programFolder_, edition, *record);
    if (!written.ok()) {
        // The font applies for this run; that it was not stored goes to the error stream.
        std::cerr << "varnel: " << written.explanation << "\n";
    }
    emit recordShown(QString::fromStdU16String(varnel::faceNameText(*record, edition)),
                     record->height, record->charSet);
}
