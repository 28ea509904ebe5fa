/*
 * Builds the words that tell where a message stops showing on the badge. stopsAtZero tells whether
 * the byte at the capacity's stop position is a zero byte. stopCharacter names that byte, and
 * stopExplanation wraps it in a sentence with the reason.
 */
#include "preview_texts.h"

#include "codec/code_page_codec.h"
#include "language/language_id.h"

namespace {

// False when stopsAt is negative or past the text's end, as for a message that fits whole.
bool stopsAtZero(const varnel::BadgeProject& project, const varnel::MessageCapacity& m) {
    const std::string& text = project.text(m.slot);
    return m.stopsAt >= 0 && static_cast<std::size_t>(m.stopsAt) < text.size() &&
           text[static_cast<std::size_t>(m.stopsAt)] == '\0';
}

}  // namespace

QString stopCharacter(const varnel::BadgeProject& project, const varnel::MessageCapacity& m,
                      varnel::Language language) {
    const std::string& text = project.text(m.slot);
    // A negative or out-of-range stop means nothing is cut off, and the empty string is returned.
    if (m.stopsAt < 0 || static_cast<std::size_t>(m.stopsAt) >= text.size()) {
        return QString();
    }
    if (stopsAtZero(project, m)) {
        return QStringLiteral("a zero byte");
    }
    const std::u16string c = varnel::CodePageCodec::forLanguage(language).toUtf16(
        text.substr(static_cast<std::size_t>(m.stopsAt), 1));
    return QStringLiteral("\u201C%1\u201D").arg(QString::fromStdU16String(c));
}

QString stopExplanation(const varnel::BadgeProject& project, const varnel::MessageCapacity& m,
                        varnel::Language language) {
    const std::string_view edition = varnel::languageInfo(language).langBoxItem;
    // A non-zero byte is blamed on the language's language-box item.
    const QString why =
        stopsAtZero(project, m)
            ? QStringLiteral("a zero byte ends a message")
            : QStringLiteral("%1 cannot show it")
                  .arg(QString::fromLatin1(edition.data(), static_cast<qsizetype>(edition.size())));
    return QStringLiteral("The badge shows nothing of message %1 from %2 on: %3.")
        .arg(m.slot)
        .arg(stopCharacter(project, m, language), why);
}
