/*
 * Holds one language's window title, control captions and editor messages, read from that
 * language's UI-text file, or from the built-in texts when the file is absent. The constructor
 * fills the title and captions from the built-in captions as Latin-1. load replaces all three and
 * decodes each line through one CaptionReader; loadTitle replaces only the title. A caption lookup
 * for an unknown name gives a null string, and an empty message falls back to the built-in one.
 */
#include "window_language/window_captions.h"

#include "codec/code_page_codec.h"
#include "codec/windows_char_set.h"
#include "language/display_font.h"
#include "language/language_id.h"

namespace {

// Reads a language's captions in their code page: the one its display font's character set
// names, else the language's own.  The code page is only looked up for a caption beyond ASCII.
class CaptionReader {
  public:
    CaptionReader(const std::filesystem::path& folder, varnel::Language language)
        : folder_(folder), language_(language) {}

    // ASCII-only bytes are taken as they are, without the font file; the first caption beyond
    // ASCII reads the display font and fixes the codec that every later caption of this reader
    // uses.
    QString operator()(const std::string& bytes) {
        if (varnel::isAsciiOnly(bytes)) {
            return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        }
        if (codec_ == nullptr) {
            std::optional<varnel::DisplayFont> font =
                varnel::readDisplayFontFile(folder_, language_);
            codec_ = &varnel::CodePageCodec::forCodePage(
                font ? varnel::codePageForCharSet(font->charSet, language_)
                     : varnel::codePageOf(language_));
        }
        return QString::fromStdString(codec_->toUtf8(bytes));
    }

  private:
    // A reference, so the reader must not outlive the path it was built with; in load and
    // loadTitle that path is the caller's argument, alive for the whole call.
    const std::filesystem::path& folder_;
    varnel::Language language_;
    const varnel::CodePageCodec* codec_ = nullptr;
};

// Message enumerators start at TextLimit, so subtracting it puts the first message in slot 0 of
// messages_; a value below TextLimit wraps around and fails the bounds check of at().
std::size_t messageIndex(varnel::UiMessage message) {
    return static_cast<std::size_t>(message) -
           static_cast<std::size_t>(varnel::UiMessage::TextLimit);
}

}  // namespace

WindowCaptions::WindowCaptions() {
    for (const varnel::UiTextLine& entry : varnel::appliedUiTextLines()) {
        const QString text = QString::fromLatin1(
            entry.builtInCaption.data(), static_cast<qsizetype>(entry.builtInCaption.size()));
        if (entry.place == varnel::UiTextPlace::Title) {
            title_ = text;
        } else {
            captions_.emplace(std::string(entry.control), text);
        }
    }
}

bool WindowCaptions::load(const std::filesystem::path& programFolder, varnel::Language language) {
    const std::optional<varnel::UiTexts> read = varnel::readUiTextFile(programFolder, language);
    const varnel::UiTexts texts = read ? *read : varnel::builtInUiTexts();
    CaptionReader decoded(programFolder, language);
    // Cleared first because emplace keeps an existing key, so without this the previous language's
    // captions would stay.
    captions_.clear();
    for (const varnel::UiTextLine& entry : varnel::appliedUiTextLines()) {
        const QString text = decoded(texts[static_cast<std::size_t>(entry.line)]);
        if (entry.place == varnel::UiTextPlace::Title) {
            title_ = text;
        } else {
            captions_.emplace(std::string(entry.control), text);
        }
    }
    for (varnel::UiMessage message : varnel::kUiMessages) {
        // Without a file each message stays empty, so message() shows the built-in UTF-8 text
        // instead of built-in bytes decoded in this language's code page.
        messages_.at(messageIndex(message)) =
            read ? decoded(varnel::uiMessage(texts, message)) : QString();
    }
    return read.has_value();
}

bool WindowCaptions::loadTitle(const std::filesystem::path& programFolder,
                               varnel::Language language) {
    const std::optional<varnel::UiTexts> read = varnel::readUiTextFile(programFolder, language);
    const varnel::UiTexts texts = read ? *read : varnel::builtInUiTexts();
    CaptionReader decoded(programFolder, language);
    for (const varnel::UiTextLine& entry : varnel::appliedUiTextLines()) {
        if (entry.place == varnel::UiTextPlace::Title) {
            title_ = decoded(texts[static_cast<std::size_t>(entry.line)]);
        }
    }
    return read.has_value();
}

QString WindowCaptions::caption(std::string_view control) const {
    const auto found = captions_.find(control);
    return found == captions_.end() ? QString() : found->second;
}

QString WindowCaptions::message(varnel::UiMessage message, const QString& arg) const {
    QString text = messages_.at(messageIndex(message));
    if (text.isEmpty()) {
        const std::string_view builtIn = varnel::builtInUiMessage(message);
        text = QString::fromUtf8(builtIn.data(), static_cast<qsizetype>(builtIn.size()));
    }
    // A null arg leaves "%1" as it is; otherwise every "%1" is replaced, e.g. "%1 File No Found !"
    // with arg "/d/a.bge" gives "/d/a.bge File No Found !".
    return arg.isNull() ? text : text.replace(QStringLiteral("%1"), arg);
}
