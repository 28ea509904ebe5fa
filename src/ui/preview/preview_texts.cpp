/*
 * Builds the sentences about a project's capacity and its preview strips from window_text keys.
 * The stop helpers look at the byte where a message's capacity entry says the badge stops and name
 * it either as a zero byte or as the character the edition's code page decodes it to;
 * stopExplanation nests stopCharacter and editionName into one sentence. The strip helpers name
 * speed and action through the caller's SettingNames when given, else by the header's raw
 * characters, and stripDescription tells a text message by its text and a picture by its count of
 * lit LEDs.
 */
#include "preview/preview_texts.h"

#include <bit>

#include "codec/code_page_codec.h"
#include "encoder/message_size.h"
#include "preview/strip_text.h"
#include "project/slot_rules.h"
#include "shared/window_text.h"

namespace {

bool stopsAtZero(const varnel::BadgeProject& project, const varnel::MessageCapacity& m) {
    const std::string& text = project.text(m.slot);
    // A negative stopsAt, or one past the end of the text, counts as no zero byte.
    return m.stopsAt >= 0 && static_cast<std::size_t>(m.stopsAt) < text.size() &&
           text[static_cast<std::size_t>(m.stopsAt)] == '\0';
}

// editionName indexes this by languageIndex(), so each key must sit at its edition's index.
constexpr const char* kEditionKeys[varnel::kLanguageCount] = {
    "preview.edition.japanese",    "preview.edition.korean",  "preview.edition.chinese",
    "preview.edition.traditional", "preview.edition.english", "preview.edition.russian"};

}  // namespace

QString stopCharacter(const varnel::BadgeProject& project, const varnel::MessageCapacity& m,
                      varnel::Language language) {
    const std::string& text = project.text(m.slot);
    // No stop, or a stop outside the text, gives an empty string.
    if (m.stopsAt < 0 || static_cast<std::size_t>(m.stopsAt) >= text.size()) {
        return QString();
    }
    if (stopsAtZero(project, m)) {
        return windowText("preview.stop.zero");
    }
    // Only the one byte at stopsAt is decoded, through the code page of the edition the texts are
    // held in.
    const std::u16string c = varnel::CodePageCodec::forLanguage(language).toUtf16(
        text.substr(static_cast<std::size_t>(m.stopsAt), 1));
    return windowText("preview.stop.quoted").arg(QString::fromStdU16String(c));
}

QString stopExplanation(const varnel::BadgeProject& project, const varnel::MessageCapacity& m,
                        varnel::Language language) {
    // A zero byte explains itself; any other stop is put down to the edition the texts are in.
    const QString why = stopsAtZero(project, m)
                            ? windowText("preview.stop.zeroends")
                            : windowText("preview.stop.edition").arg(editionName(language));
    return windowText("preview.stop.explain")
        .arg(m.slot)
        .arg(stopCharacter(project, m, language), why);
}

QString refusalText(const varnel::CapacityReport& report) {
    if (report.fits()) {
        return QString();
    }
    // Any refusal other than the texts not fitting is told as one message too long, naming
    // refusedSlot.
    if (report.refusal == varnel::kDoesNotFitText) {
        return windowText("preview.refusal.fit");
    }
    return windowText("preview.refusal.long").arg(report.refusedSlot);
}

QString editionName(varnel::Language edition) {
    return windowText(kEditionKeys[varnel::languageIndex(edition)]);
}

QString stripSpeed(const varnel::MessageStrip& strip, const SettingNames& names) {
    // The header byte is turned back into the speed the menus know before it is named.
    return names.speed ? names.speed(varnel::speedOfHeaderByte(strip.speed))
                       : QString::fromStdString(varnel::headerCharacter(strip.speed));
}

QString stripAction(const varnel::MessageStrip& strip, const SettingNames& names) {
    return names.action ? names.action(varnel::actionOfHeaderByte(strip.action))
                        : QString::fromStdString(varnel::headerCharacter(strip.action));
}

QString stripDescription(const varnel::BadgeProject& project, const varnel::MessageStrip& strip,
                         varnel::Language language, const SettingNames& names) {
    const QString speed = stripSpeed(strip, names);
    const QString action = stripAction(strip, names);
    // slot is a digit character: '3' - '0' gives 3. Slots 1 to kTextSlotCount are described by
    // their text; any other slot as a picture.
    const int slot = strip.slot - '0';
    if (slot >= 1 && slot <= varnel::kTextSlotCount) {
        const std::u16string text =
            varnel::CodePageCodec::forLanguage(language).toUtf16(project.text(slot));
        return windowText("preview.display.text")
            .arg(QString::fromStdU16String(text), speed, action)
            .arg(countedText("preview.columns", strip.width()));
    }
    // Each set bit of a column counts as one lit LED, so columns 0x0003 and 0x0100 give 3.
    int lit = 0;
    for (std::uint16_t column : strip.columns) {
        lit += std::popcount(column);
    }
    return windowText("preview.display.picture")
        .arg(windowText("preview.display.lit").arg(lit), speed, action)
        .arg(countedText("preview.columns", strip.width()));
}
