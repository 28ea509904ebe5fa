// varnel-cli make: writes a badge document from command-line values.

#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_args.h"
#include "cli_language.h"
#include "cli_verbs.h"
#include "codec/code_page_codec.h"
#include "codec/utf8.h"
#include "common/program_folder.h"
#include "common/standard_output.h"
#include "encoder/run_letters_file.h"
#include "exit_status.h"
#include "files/document_file.h"
#include "imageio/picture_file.h"
#include "language/language_id.h"
#include "picturemaker/image_import.h"
#include "picturemaker/text_picture.h"
#include "project/badge_characters.h"
#include "project/badge_project.h"
#include "project/badge_runs.h"
#include "project/edition_change.h"
#include "project/slot_rules.h"

namespace varnel::cli {
namespace {

constexpr const char* kUsage =
    "make OUT.bge|- [--lang jp|kr|cn|tr|en|ru] [--text N TEXT]... [--picture 7|8 IMAGE]... "
    "[--picture-text 7|8 TEXT [--font FAMILY] [--bold] [--rows 16|12|11]]... "
    "[--picture-file 7|8 IMAGE [--threshold 1..255] [--invert] [--dither]]... "
    "[--speed N 1-5]... [--action N A-E]... [--enable MASK] [--run SEQ]";

ExitStatus fail(const std::string& what) {
    std::cerr << "varnel-cli make: " << what << "\n";
    return ExitStatus::NotDone;
}

std::string codePointOf(const std::string& character) {
    std::size_t at = 0;
    return character.empty() ? std::string() : utf8::codePointName(utf8::next(character, at));
}

// The character that begins at byte `at` of a text in the code page.
std::string_view characterAt(const CodePageCodec& codec, std::string_view text, std::size_t at) {
    for (std::size_t start : codec.characterStarts(text.substr(at))) {
        if (start > 0) {
            return text.substr(at, start);
        }
    }
    return text.substr(at);
}

// The picture of slot 7 or 8 from an image file (decoded by the image library, with the colour
// rule of the picture load), or an error text.
std::optional<std::string> loadPicture(BadgeProject& project, int slot, const std::string& file) {
    PictureLoadResult loaded = loadSlotPictureFile(QString::fromStdString(file));
    if (!loaded.error.empty()) {
        return loaded.error;
    }
    project.setPicture(slot, std::move(loaded.picture));
    return std::nullopt;
}

// Text is laid out with the fonts of the system, which needs Qt's GUI side; no window is opened.
// Pictures are read with it started too: a drawing may hold text.
std::unique_ptr<QGuiApplication> startFonts() {
    if (QGuiApplication::instance() != nullptr) {
        return nullptr;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt's notes about the session it starts in mean nothing to a command-line user.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::cerr << message.toStdString() << "\n";
        }
    });
    static int argc = 1;
    static char name[] = "varnel-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Why make writes nothing: the command line's fault (status 2), or an input file that could not
// be read as written (status 1).
struct Refusal {
    std::string what;
    ExitStatus status = ExitStatus::NotDone;
};

// The pictures written from text and imported from images: --picture-text and --picture-file.
// Nothing is written after a refusal.
std::optional<Refusal> makePictures(CliArgs& args, BadgeProject& project,
                                    std::vector<std::string>& given) {
    const std::optional<std::string> font = args.takeOne("--font");
    const bool bold = args.takeFlag("--bold");
    const std::optional<std::string> rowsText = args.takeOne("--rows");
    int rows = 16;
    if (rowsText) {
        if (*rowsText != "16" && *rowsText != "12" && *rowsText != "11") {
            return Refusal{"--rows takes 16 (all), 12 (rows 2 to 13) or 11 (rows 2 to 12), not '" +
                           *rowsText + "'"};
        }
        rows = static_cast<int>(*parseNumber(*rowsText, 11, 16));
    }
    std::optional<std::string> thresholdText = args.takeOne("--threshold");
    picture::ImportSettings import;
    import.invert = args.takeFlag("--invert");
    import.dither = args.takeFlag("--dither");
    if (thresholdText) {
        const auto threshold = parseNumber(*thresholdText, 1, 255);
        if (!threshold) {
            return Refusal{"--threshold takes a grey level 1 to 255, not '" + *thresholdText + "'"};
        }
        import.threshold = static_cast<int>(*threshold);
    }
    bool anyText = false;
    while (auto v = args.take("--picture-text", 2)) {
        anyText = true;
        const auto slot = parseNumber((*v)[0], 7, 8);
        if (!slot) {
            return Refusal{"--picture-text: the slot must be 7 or 8, not '" + (*v)[0] + "'"};
        }
        if (!args.once(given, "--picture " + std::to_string(*slot))) {
            return Refusal{args.error()};
        }
        picture::TextPictureOptions options;
        options.family = font ? QString::fromStdString(*font) : QString();
        options.bold = bold;
        options.rows = rows;
        picture::TextPicture made = picture::textPicture(QString::fromStdString((*v)[1]), options);
        if (!made.error.empty()) {
            return Refusal{"--picture-text " + (*v)[0] + ": " + made.error};
        }
        if (!made.picture.hasColumns()) {
            return Refusal{"--picture-text " + (*v)[0] + ": the text draws nothing"};
        }
        project.setPicture(static_cast<int>(*slot), std::move(made.picture));
    }
    if ((font || bold || rowsText) && !anyText) {
        return Refusal{"--font, --bold and --rows go with --picture-text"};
    }
    bool anyFile = false;
    while (auto v = args.take("--picture-file", 2)) {
        anyFile = true;
        const auto slot = parseNumber((*v)[0], 7, 8);
        if (!slot) {
            return Refusal{"--picture-file: the slot must be 7 or 8, not '" + (*v)[0] + "'"};
        }
        if (!args.once(given, "--picture " + std::to_string(*slot))) {
            return Refusal{args.error()};
        }
        const picture::ScaledImage scaled =
            picture::readImageForImport(QString::fromStdString((*v)[1]));
        if (!scaled.error.empty()) {
            // An input that could not be read, as a document that could not.
            return Refusal{"--picture-file " + (*v)[0] + ": " + scaled.error, ExitStatus::Failed};
        }
        project.setPicture(static_cast<int>(*slot), picture::importPicture(scaled.grey, import));
    }
    if ((thresholdText || import.invert || import.dither) && !anyFile) {
        return Refusal{"--threshold, --invert and --dither go with --picture-file"};
    }
    return std::nullopt;
}

ExitStatus runMake(const std::vector<std::string>& argv) {
    CliArgs args(argv);
    Language language = Language::English;
    const std::optional<std::string> lang = args.takeOne("--lang");
    if (lang) {
        auto id = parseLanguage(*lang);
        if (!id) {
            return fail("unknown language '" + *lang + "' (jp kr cn tr en ru)");
        }
        language = *id;
    }
    const LanguageInfo& info = languageInfo(language);
    const CodePageCodec& codec = CodePageCodec::forLanguage(language);

    // Qt's GUI side is started before any picture is read or written: a drawing may hold text,
    // and text is laid out with the fonts, which abort the program when it is not started.
    std::unique_ptr<QGuiApplication> app;
    for (const std::string& arg : argv) {
        if (!app && (arg == "--picture" || arg == "--picture-file" || arg == "--picture-text")) {
            app = startFonts();
        }
    }

    BadgeProject project;
    std::vector<std::string> given;
    // Runs of English and Russian text are measured with the letters the encoder sets them with.
    std::optional<RunLetters> letters;
    while (auto v = args.take("--text", 2)) {
        auto slot = parseNumber((*v)[0], 1, kTextSlotCount);
        if (!slot) {
            return fail("--text: the slot must be 1 to 6, not '" + (*v)[0] + "'");
        }
        if (!args.once(given, "--text " + std::to_string(*slot))) {
            return fail(args.error());
        }
        std::string bad;
        auto bytes = codec.fromUtf8((*v)[1], &bad);
        if (!bytes) {
            return fail("--text " + (*v)[0] + ": the character '" + bad + "' (" + codePointOf(bad) +
                        ") cannot be written in code page " + std::to_string(codec.codePage()) +
                        " (" + std::string(info.suffix) + ")");
        }
        if (const std::optional<std::size_t> at = firstCharacterNotShown(*bytes, language)) {
            const std::string character =
                codec.toUtf8(characterAt(codec, std::string_view(*bytes), *at));
            return fail("--text " + (*v)[0] + ": the badge cannot show the character '" +
                        character + "' (" + codePointOf(character) + ") under " +
                        std::string(info.suffix) + " (code page " +
                        std::to_string(codec.codePage()) + ")");
        }
        if (bytes->size() > kMaxTypedTextBytes) {
            return fail("--text " + (*v)[0] + ": " + std::to_string(bytes->size()) +
                        " bytes; a message holds at most " + std::to_string(kMaxTypedTextBytes));
        }
        if (!letters) {
            letters = readRunLetters(runningProgramFolder());
        }
        if (const int header = headerEntryBytes(*bytes, language, *letters);
            header > kMaxHeaderEntryBytes) {
            return fail("--text " + (*v)[0] + ": too long for the badge: the message needs " +
                        std::to_string(header) + " header bytes and a message holds " +
                        std::to_string(kMaxHeaderEntryBytes));
        }
        project.text(static_cast<int>(*slot)) = *bytes;
    }
    while (auto v = args.take("--picture", 2)) {
        auto slot = parseNumber((*v)[0], 7, 8);
        if (!slot) {
            return fail("--picture: the slot must be 7 or 8, not '" + (*v)[0] + "'");
        }
        if (!args.once(given, "--picture " + std::to_string(*slot))) {
            return fail(args.error());
        }
        if (auto error = loadPicture(project, static_cast<int>(*slot), (*v)[1])) {
            // An input that could not be read, as a document that could not.
            std::cerr << "varnel-cli make: --picture " << (*v)[0] << ": " << *error << "\n";
            return ExitStatus::Failed;
        }
    }
    if (auto refused = makePictures(args, project, given)) {
        std::cerr << "varnel-cli make: " << refused->what << "\n";
        return refused->status;
    }
    for (const char* option : {"--speed", "--action"}) {
        const bool speed = std::string(option) == "--speed";
        while (auto v = args.take(option, 2)) {
            auto slot = parseNumber((*v)[0], 1, kSlotCount);
            // As the window shows them: speeds 1 to 5, actions A to E.
            auto value = speed ? speedFromShown((*v)[1]) : actionFromShown((*v)[1]);
            if (!slot || !value) {
                return fail(std::string(option) + " takes a slot 1 to 8 and " +
                            (speed ? "a speed 1 to 5" : "an action A to E") +
                            " as the window shows them, not '" + (*v)[0] + " " + (*v)[1] + "'");
            }
            if (!args.once(given, std::string(option) + " " + std::to_string(*slot))) {
                return fail(args.error());
            }
            auto& field = speed ? project.speeds : project.actions;
            field[static_cast<std::size_t>(*slot - 1)] = *value;
        }
    }
    if (auto m = args.takeOne("--enable")) {
        auto mask = parseNumber(*m, 0, 255);
        if (!mask) {
            return fail("--enable takes a mask 0 to 255 (0x00 to 0xFF), not '" + *m + "'");
        }
        project.enableMask = static_cast<std::uint8_t>(*mask);
    }
    if (auto r = args.takeOne("--run")) {
        if (r->size() > kMaxRunSequenceChars) {
            return fail("--run holds at most 8 characters");
        }
        project.runSequence = *r;
    }
    auto rest = args.positional();
    if (!args.error().empty()) {
        return fail(args.error() + "\nusage: varnel-cli " + kUsage);
    }
    if (rest.size() != 1) {
        return fail(std::string("one output file is needed\nusage: varnel-cli ") + kUsage);
    }
    // The document records the edition its texts were written in: the one given, or English
    // when texts beyond ASCII were written in its code page without one.  Plain ASCII reads the
    // same in every edition, so without --lang it opens in whichever the editor has.
    if (lang || textsBeyondAscii(project)) {
        project.edition = language;
    }
    const Error written = writeOutput(rest[0], documentBytes(project));
    if (!written.ok()) {
        std::cerr << "varnel-cli make: " << written.explanation << "\n";
        return ExitStatus::Failed;
    }
    return ExitStatus::Done;
}

const VerbRegistration registration("make", {kUsage, runMake});

}  // namespace
}  // namespace varnel::cli
