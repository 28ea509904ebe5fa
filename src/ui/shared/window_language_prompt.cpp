/*
 * Passes every box through a translating step before handing it to the wrapped prompt. The first
 * said tries the picture readers' refusals, turning a match into its own sentence whose arguments
 * are said in turn. Otherwise it replaces each known core phrase once, then every occurrence of
 * the system's reason texts. The second said splits a document reader's finding at its first
 * newline, translating the headline and rebuilding the rest from the finding's id and words.
 */
#include "shared/window_language_prompt.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "encoder/read_font_glyph.h"
#include "files/document_commands.h"
#include "files/document_file.h"
#include "imageio/picture_refusals.h"
#include "link/link_texts.h"
#include "shared/window_text.h"

namespace {

// An English phrase of the core and the key of its window-language text.
struct Phrase {
    std::string_view english;
    const char* key;
};

// The whole questions first, then the phrases a message starts or ends with.
constexpr Phrase kPhrases[] = {
    {varnel::kSaveCurrentQuestion, "prompt.save-current"},
    {varnel::kSaveOnExitQuestion, "prompt.save-on-exit"},
    {varnel::kRecentNotFound, "prompt.recent-not-found"},
    {varnel::kFileWriteErrorSuffix, "prompt.file-write-error"},
    {varnel::kFileNotFoundSuffix, "prompt.file-not-found"},
    {varnel::kFileReadError, "prompt.file-read-error"},
    {varnel::kEndNotFound, "prompt.end-not-found"},
    {varnel::kFontFileNotFound, "prompt.font-file-not-found"},
    {varnel::link_texts::kSizeQuestion, "prompt.size-question"},
    {varnel::link_texts::kSendCannotOpen, "prompt.send-cannot-open"},
    {varnel::link_texts::kUploadCannotOpen, "prompt.upload-cannot-open"},
    {varnel::link_texts::kCannotWrite, "prompt.cannot-write"},
};

// The reasons the system gives most often for a file, as strerror words them.
struct Reason {
    int error;
    const char* key;
};

// Matched by the text strerror gives at run time, so they follow the system's own wording.
constexpr Reason kReasons[] = {
    {ENOENT, "prompt.reason.no-such-file"},    {ENOTDIR, "prompt.reason.not-a-folder"},
    {EACCES, "prompt.reason.no-permission"},   {EISDIR, "prompt.reason.is-a-folder"},
    {EROFS, "prompt.reason.read-only-system"}, {ENOSPC, "prompt.reason.disk-full"},
};

// A reason a picture cannot be read or made, in the window's language; its arguments are said
// the same way, since one may be a reason of its own (a picture inside a drawing, the system's
// word for a file).
std::optional<std::string> saidPictureRefusal(const std::string& text) {
    const std::optional<varnel::MatchedRefusal> matched = varnel::matchPictureRefusal(text);
    if (!matched) {
        return std::nullopt;
    }
    const QString own = windowText("picture.why." + matched->key);
    QString out;
    for (qsizetype i = 0; i < own.size(); ++i) {
        // A place is % with a digit from 1 to 9; %1 takes args[0], so with two arguments a %3
        // stays as written.
        const bool place =
            own[i] == u'%' && i + 1 < own.size() && own[i + 1] >= u'1' && own[i + 1] <= u'9';
        const auto arg = place ? static_cast<std::size_t>(own[i + 1].unicode() - u'1') : 0;
        if (place && arg < matched->args.size()) {
            // An argument may itself match a refusal, so it is said in full.
            out += QString::fromStdString(WindowLanguagePrompt::said(matched->args[arg]));
            ++i;
        } else {
            out += own[i];
        }
    }
    return out.toStdString();
}

}  // namespace

std::string WindowLanguagePrompt::said(const std::string& text) {
    if (windowTextLanguage() == varnel::Language::English) {
        return text;
    }
    if (std::optional<std::string> picture = saidPictureRefusal(text)) {
        return *picture;
    }
    std::string out = text;
    for (const Phrase& phrase : kPhrases) {
        // A box breaks its lines on "\n": a phrase's "\r" may have become one on the way.
        std::string english(phrase.english);
        // Only the first occurrence of each phrase is replaced.
        std::size_t at = out.find(english);
        if (at == std::string::npos) {
            // The form with \n is tried only when the phrase as written is missing.
            std::replace(english.begin(), english.end(), '\r', '\n');
            at = out.find(english);
        }
        if (at == std::string::npos) {
            continue;
        }
        // A phrase after a name ("x.bge File No Found !") stands right after it when it starts
        // with a colon, else after a blank.
        std::string own = windowText(phrase.key).toStdString();
        // A full-width colon counts as a colon too.
        const bool colon = own.starts_with(":") || own.starts_with("\uFF1A");
        // No blank goes at the very start or right after a line break.
        if (at > 0 && out[at - 1] != '\n' && !colon) {
            own.insert(0, " ");
        }
        // The length found equals the phrase's own, since \r and \n swap one for one.
        out.replace(at, english.size(), own);
    }
    for (const Reason& reason : kReasons) {
        const std::string english = std::strerror(reason.error);
        for (std::size_t at = out.find(english); at != std::string::npos;
             at = out.find(english, at)) {
            const std::string own = windowText(reason.key).toStdString();
            out.replace(at, english.size(), own);
            // Searching resumes after the inserted text, so a translation that contains the
            // English reason is not matched again.
            at += own.size();
        }
    }
    return out;
}

std::string WindowLanguagePrompt::said(const std::string& text,
                                       const varnel::ErrorMessage& message) {
    // Indexed by the finding's id; 0 has no text, so only ids 1 to 5 get a reason of their own.
    static constexpr const char* kProblems[] = {
        "",
        "prompt.document.shorter-than-header",
        "prompt.document.without-header",
        "prompt.document.ends-early",
        "prompt.document.picture-too-large",
        "prompt.document.end-mark-missing",
    };
    const std::size_t newline = text.find('\n');
    // Under English, for any other id, with no words or with no second line, only the phrases are
    // said.
    if (windowTextLanguage() == varnel::Language::English || message.id <= 0 ||
        message.id >= static_cast<int>(std::size(kProblems)) || message.words.empty() ||
        newline == std::string::npos) {
        return said(text);
    }
    QString why = windowText(kProblems[message.id]);
    // words[0] is the source; each later word fills the lowest remaining place, %1 then %2, in
    // order.
    for (std::size_t i = 1; i < message.words.size(); ++i) {
        why = why.arg(QString::fromStdString(message.words[i]));
    }
    const std::string& source = message.words.front();
    // Only the headline is said phrase by phrase; all after the newline is replaced by the source
    // and the reason, an empty source dropping its prefix.
    return said(text.substr(0, newline)) + "\n" + (source.empty() ? "" : source + ": ") +
           why.toStdString();
}

void WindowLanguagePrompt::message(const std::string& text) {
    shown_.message(said(text));
}

void WindowLanguagePrompt::explained(const std::string& text, const varnel::ErrorMessage& message) {
    shown_.message(said(text, message));
}

bool WindowLanguagePrompt::confirm(const std::string& text) {
    return shown_.confirm(said(text));
}

varnel::SaveChoice WindowLanguagePrompt::askToSave(const std::string& text) {
    return shown_.askToSave(said(text));
}

bool WindowLanguagePrompt::confirmRisk(const std::string& text) {
    return shown_.confirmRisk(said(text));
}

// The question is said in the window's language; the answers go on as given.
int WindowLanguagePrompt::choose(const std::string& text, const std::vector<std::string>& answers) {
    return shown_.choose(said(text), answers);
}
